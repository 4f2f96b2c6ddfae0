#pragma once

namespace kt {

// The exit status of kt3650ctl. Each failure a timer or a script may want to tell apart has a code of its
// own; the README lists them.
enum class ExitStatus {
    Ok = 0,
    Failure = 1,       // anything else: a file that cannot be written, a clock that did not take
    Usage = 2,         // unknown subcommand or option, a value out of range, no port to use
    PortNotOpened = 3, // the serial device is missing, held by another program or not permitted
    NoAnswer = 4,      // the recorder gave no valid reply (none within the wait, garbled, an exception)
    CheckFailed = 5,   // the download was read but failed its check (a block missing, records missing)
    Tampered = 7,      // the audit trail's chain is broken, or a report's records differ from the archive
    Alarm = 6,         // --fail-on-alarm: a channel's readings raised an alarm against its profile
};

constexpr int exitCode(ExitStatus status) {
    return static_cast<int>(status);
}

} // namespace kt
