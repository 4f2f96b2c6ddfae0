#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace kt {

// A time span as systemd writes one: "30s", "5min", "1h", "1h 30min", "2d"; a bare number is seconds.
// Units: us, ms, s (sec, second, seconds), m (min, minute, minutes), h (hr, hour, hours), d (day, days),
// w (week, weeks). Nothing for an empty text, an unknown unit, a negative value or more than a year.
std::optional<std::int64_t> durationMs(const QString& text);

} // namespace kt
