#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <chrono>

namespace kt {

// loginfailures.set: the failed login attempts in a row per typed name, kept across starts so that a restart
// does not shorten the wait after them. One entry a line in the form of the other login files, the count and
// the UTC time of the last failure in the second field:
//   "Admin","3,2026-12-31T15:20:07.250Z"
// The file is the owner's alone (0600); a name that cannot be written as a field (a double quote, a line
// break) is not kept.
inline constexpr auto kFailedLoginsFileName = "loginfailures.set";

struct FailedLogins {
    int count = 0;
    qint64 lastFailureMs = 0; // milliseconds since the epoch, UTC
    friend bool operator==(const FailedLogins&, const FailedLogins&) = default;
};
using FailedLoginTable = QHash<QString, FailedLogins>;

// The names kept at most: those that failed last, so that a flood of typed names cannot grow the file.
inline constexpr qsizetype kMaxFailedLoginNames = 200;

// Lines that are not entries, or whose count or time cannot be read, are reported under lcLogin and
// skipped; a count below 1 is no entry.
FailedLoginTable parseFailedLogins(const QByteArray& content);
// In the order of the names; at most kMaxFailedLoginNames of the latest failures.
QByteArray failedLoginsText(const FailedLoginTable& table);

// The wait before the next attempt after failedInRow failed ones: 1 s after the first, doubling up to 30 s.
std::chrono::milliseconds delayAfterFailures(int failedInRow);
// What is left of that wait at now (milliseconds since the epoch, UTC). A last failure later than now means
// the clock was set back: the delay then runs from now, so that a wait is never longer than its delay.
std::chrono::milliseconds waitLeft(const FailedLogins& failures, std::chrono::milliseconds now);

} // namespace kt
