#pragma once

namespace kt {

class MainModel;
struct ChannelSetup;

// Puts each live channel's caption and unit of its measurement type in the window's place and its divisor
// in the setup; a channel whose code matches no entry keeps what it shows and its divisor.
void SetChannelLabels(MainModel& model, ChannelSetup& channels);

} // namespace kt
