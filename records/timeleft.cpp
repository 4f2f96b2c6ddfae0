/*
 * Scales the elapsed time by the ratio of open to finished pieces and words the result in seconds,
 * minutes or hours.
 */
#include "records/timeleft.h"

#include <QCoreApplication>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::TimeLeft)
};
} // namespace

QString timeLeftText(std::int64_t done, std::int64_t total, std::int64_t elapsedMs) {
    if (done <= 0 || elapsedMs <= 0 || total <= done)
        return {};
    // Whole seconds, rounded up: "0 秒" would read as finished.
    const std::int64_t leftMs = (elapsedMs * (total - done) + done - 1) / done;
    // With 3 of 10 pieces done in 10000 ms, leftMs is 23334 and this gives 24.
    const std::int64_t seconds = (leftMs + 999) / 1000;
    if (seconds < 60)
        return Texts::tr("剩余约 %1 秒").arg(seconds);
    if (seconds < 3600)
        return Texts::tr("剩余约 %1 分 %2 秒").arg(seconds / 60).arg(seconds % 60);
    return Texts::tr("剩余约 %1 小时 %2 分").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

} // namespace kt
