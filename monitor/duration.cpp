/*
 * Turns a text of number-and-unit parts into whole milliseconds by matching the parts end to end,
 * multiplying each number by its unit's factor and adding the products as doubles, until the text
 * is used up or a part is refused.
 */
#include "monitor/duration.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <utility>

namespace kt {

namespace {
constexpr double kYearMs = 366.0 * 86400.0 * 1000.0;

std::optional<double> unitMs(const QString& unit) {
    static const std::array<std::pair<const char*, double>, 20> units{{
        {"", 1000.0},         {"s", 1000.0},     {"sec", 1000.0},     {"second", 1000.0},
        {"seconds", 1000.0},  {"us", 0.001},     {"usec", 0.001},     {"ms", 1.0},
        {"msec", 1.0},        {"m", 60000.0},    {"min", 60000.0},    {"minute", 60000.0},
        {"minutes", 60000.0}, {"h", 3600000.0},  {"hr", 3600000.0},   {"hour", 3600000.0},
        {"hours", 3600000.0}, {"d", 86400000.0}, {"day", 86400000.0}, {"days", 86400000.0},
    }};
    for (const auto& [name, ms] : units) {
        if (unit == QLatin1String(name))
            return ms;
    }
    if (unit == u"w" || unit == u"week" || unit == u"weeks")
        return 7.0 * 86400000.0;
    return std::nullopt;
}
} // namespace

std::optional<std::int64_t> durationMs(const QString& text) {
    // \G ties a match to the offset it is given, so nothing between two parts can be skipped; "5s,
    // 3s" fails at the comma.
    static const QRegularExpression part(QStringLiteral("\\G\\s*([0-9]+(?:\\.[0-9]+)?)\\s*([a-z]*)\\s*"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    double total = 0;
    qsizetype at = 0;
    while (at < trimmed.size()) {
        const QRegularExpressionMatch match = part.match(trimmed, at);
        if (!match.hasMatch() || match.capturedLength() == 0)
            return std::nullopt;
        const std::optional<double> ms = unitMs(match.captured(2));
        if (!ms)
            return std::nullopt;
        // "1h 30min" adds 3,600,000 and 1,800,000 and gives 5,400,000.
        total += match.captured(1).toDouble() * *ms;
        // Checked inside the loop, so that a very long row of digits is refused before llround
        // would have to fit it into 64 bits.
        if (total > kYearMs)
            return std::nullopt;
        at = match.capturedEnd();
    }
    return std::int64_t(std::llround(total));
}

} // namespace kt
