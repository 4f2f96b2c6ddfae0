#pragma once

#include "tests/support/fakeserialport.h"
#include "tests/support/virtualclock.h"
#include "tests/support/virtualrecorder.h"

namespace kt {

// A line of its own in virtual time, as a LineWorker makes its port: the fake port with its clock and the
// recorder simulator's logic on it, all on the line's thread. The link's waiter takes the clock in a job
// (link.waiter().setTimeSource(&line.clock)).
class VirtualLinePort : public FakeSerialPort {
    Q_OBJECT
public:
    using FakeSerialPort::FakeSerialPort;

    VirtualClock clock;
    VirtualRecorder recorder{*this, clock};
};

} // namespace kt
