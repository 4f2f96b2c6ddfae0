/*
 * Works out the silent interval in microseconds for a baud rate, and reads that rate from the
 * first comma-separated field of a settings text, with a default for unusable values.
 */
#include "link/linetime.h"

namespace kt {

namespace {
constexpr int kDefaultBaud = 9600;
constexpr int kFixedAboveBaud = 19200;
constexpr std::int32_t kFixedSilenceUs = 1750;
constexpr std::int64_t kSilenceBits = 35; // 3.5 characters of 10 bits
} // namespace

std::int32_t silentIntervalUs(int baud) {
    if (baud > kFixedAboveBaud)
        return kFixedSilenceUs;
    const std::int64_t b = baud > 0 ? baud : kDefaultBaud;
    // Rounds up so the silence is not cut short: 35,000,000 / 9600 is 3645.8 and gives 3646.
    return std::int32_t((kSilenceBits * 1'000'000 + b - 1) / b);
}

int baudOfSettings(const QString& settings) {
    bool ok = false;
    const int baud = settings.section(u',', 0, 0).trimmed().toInt(&ok);
    return ok && baud > 0 ? baud : kDefaultBaud;
}

} // namespace kt
