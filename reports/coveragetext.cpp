/*
 * Words lengths of time, and the covered and missing parts of a period, for people to read.
 * durationText() picks the unit by size and coveredText() joins two of its results, while
 * missingText() lists each gap by its start and end.
 */
#include "reports/coveragetext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <cmath>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Coverage)
};

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// One decimal, none when it is whole: "12", "1.5".
QString tenths(double value) {
    // Rounded before the test for a whole number, so 11.96 reads "12" and not "12.0".
    const double rounded = std::round(value * 10) / 10;
    return QString::number(rounded, 'f', rounded == std::floor(rounded) ? 0 : 1);
}

QDateTime recorderTime(std::int64_t t) {
    // Read as UTC, so this computer's time zone does not shift the time shown.
    return QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc());
}
} // namespace

QString durationText(std::int64_t seconds) {
    if (seconds < kHour)
        return Texts::tr("%1 分钟").arg(std::llround(double(seconds) / 60));
    // Hours go on up to two days: 129600 s reads "36 小时", 172800 s reads "2 天".
    if (seconds < 2 * kDay)
        return Texts::tr("%1 小时").arg(tenths(double(seconds) / kHour));
    return Texts::tr("%1 天").arg(tenths(double(seconds) / kDay));
}

QString coveredText(const PeriodCoverage& coverage) {
    return Texts::tr("记录覆盖 %1，共 %2")
        .arg(durationText(coverage.coveredSeconds), durationText(coverage.periodSeconds()));
}

QString missingText(const PeriodCoverage& coverage) {
    QStringList stretches;
    for (const MissingStretch& m : coverage.missing) {
        const QDateTime from = recorderTime(m.from);
        const QDateTime to = recorderTime(m.to);
        // The end repeats the year only when the gap runs into another one.
        const QString end = to.date().year() == from.date().year() ? QStringLiteral("MM-dd HH:mm")
                                                                   : QStringLiteral("yyyy-MM-dd HH:mm");
        stretches
            << Texts::tr("%1 至 %2").arg(from.toString(QStringLiteral("yyyy-MM-dd HH:mm")), to.toString(end));
    }
    if (stretches.isEmpty())
        return Texts::tr("缺 0 段");
    return Texts::tr("缺 %1 段：%2").arg(QString::number(stretches.size()), stretches.join(Texts::tr("，")));
}

} // namespace kt
