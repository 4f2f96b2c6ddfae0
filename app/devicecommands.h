#pragma once

#include "app/deviceclock.h"
#include "app/livereading.h"
#include "app/recordinginterval.h"

namespace kt {

class MainModel;
class Link;
class RecorderState;
struct ChannelSetup;
struct ProgramEnvironment;

// The commands of live reading, device clock and recording interval, attached to the window model by control
// name.
class DeviceCommands {
public:
    // The live readings are shown by the channels' divisors; the clock and the interval go to the recorder
    // state's station.
    DeviceCommands(MainModel& model, Link& link, const ProgramEnvironment& env, const ChannelSetup& channels,
                   const RecorderState& recorder);
    // Attaches every command to the model (MainModel::setCommand) and the cyclic reading to Timer2.
    void wire();

    LiveReading& liveReading() { return m_live; }
    DeviceClock& deviceClock() { return m_clock; }
    RecordingInterval& recordingInterval() { return m_interval; }

private:
    LiveReading m_live;
    DeviceClock m_clock;
    RecordingInterval m_interval;
};

} // namespace kt
