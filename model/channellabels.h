#pragma once

namespace kt {

class MainModel;

// Puts caption, unit and divisor of each live channel's measurement type in the window's place; a channel
// whose code matches no entry keeps what it shows.
void SetChannelLabels(MainModel& model);

} // namespace kt
