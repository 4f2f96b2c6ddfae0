#include "cli/recorderreads.h"

#include "model/numbertext.h"

#include <QCoreApplication>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};
QString timeField(int i) {
    return QStringLiteral("txtTime(%1)").arg(i);
}

// A field of BCD digits as decimal; nothing for digits beyond 9 (a byte that is not BCD).
std::optional<int> bcdValue(const QString& text) {
    if (text.isEmpty() || text.size() > 2)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return text.toInt();
}
} // namespace

StepResult readCounters(RecorderSession& session, Counters* counters) {
    StepResult result = session.runChecked("cmdPoint", Texts::tr("读记录信息"));
    if (!result.ok())
        return result;
    const MainModel& m = session.model();
    const auto records = wholePart(m.text("txtRecord"));
    const auto pointer = wholePart(m.text("txtRecPoint"));
    const auto pages = wholePart(m.text("txtRecPages"));
    if (!records || !pointer || !pages)
        return {ExitStatus::NoAnswer, Texts::tr("“读记录信息”的回复未给出条数和指针")};
    *counters = {*records, *pointer, *pages};
    return {};
}

StepResult readInterval(RecorderSession& session, std::optional<int>* seconds) {
    session.model().setText("txtRecInt", {});
    StepResult result = session.runChecked("cmdReadInterv", Texts::tr("读参数"));
    if (!result.ok())
        return result;
    const auto value = wholePart(session.model().text("txtRecInt"));
    *seconds = value ? std::optional<int>(int(*value)) : std::nullopt;
    return {};
}

QDateTime clockTimeOf(const std::array<QString, 7>& f) {
    const auto second = bcdValue(f[0]), minute = bcdValue(f[1]), hour = bcdValue(f[2]), day = bcdValue(f[4]),
               month = bcdValue(f[5]), year = bcdValue(f[6]);
    if (!second || !minute || !hour || !day || !month || !year)
        return {};
    const QDate date(2000 + *year, *month, *day);
    const QTime time(*hour, *minute, *second);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

StepResult readClock(RecorderSession& session, ClockReading* clock) {
    MainModel& m = session.model();
    for (int i = 0; i < 7; ++i)
        m.setText(timeField(i), {});
    StepResult result = session.runChecked("cmdTimeRead", Texts::tr("读时钟"));
    if (!result.ok())
        return result;
    for (int i = 0; i < 7; ++i)
        clock->fields[i] = m.text(timeField(i));
    clock->time = clockTimeOf(clock->fields);
    clock->readAt = session.lastExchanges().constLast().sentAt;
    return {};
}

std::int64_t ClockReading::offsetSeconds() const {
    // The recorder's clock shows whole seconds: at the request it stood somewhere within the second shown,
    // on average half-way through it.
    const qint64 ms = readAt.msecsTo(time) + 500;
    return ms >= 0 ? (ms + 500) / 1000 : -((-ms + 500) / 1000);
}

QString ClockReading::text() const {
    if (time.isValid())
        return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return Texts::tr("无效（年%1 月%2 日%3 时%4 分%5 秒%6）")
        .arg(fields[6], fields[5], fields[4], fields[2], fields[1], fields[0]);
}

QJsonValue ClockReading::json() const {
    return time.isValid() ? QJsonValue(time.toString(Qt::ISODate)) : QJsonValue();
}

QString offsetText(std::int64_t seconds) {
    if (seconds == 0)
        return Texts::tr("0 秒");
    if (seconds > 0)
        return Texts::tr("+%1 秒（记录仪快于本机）").arg(seconds);
    return Texts::tr("%1 秒（记录仪慢于本机）").arg(seconds);
}

} // namespace kt
