#include "cli/recorderreads.h"

#include "app/deviceclock.h"
#include "device/deviceservice.h"
#include "link/registermap.h"
#include "link/station.h"
#include "model/numbertext.h"

#include <QCoreApplication>

#include <functional>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};
FieldName timeField(int i) {
    return FieldArray("txtTime").at(i);
}

// One read of the device service in a command scope of its own, run until its replies are valid. The reads
// end as soon as their replies are whole; their fixed waits are only the time-outs.
StepResult readThroughService(RecorderSession& session, const QString& what,
                              const std::function<void(DeviceService&, const Station&)>& read) {
    const Station station = Station::fromText(QString::number(session.connection().station));
    return session.runChecked(
        [&] {
            const auto scope = session.link().beginCommand(what);
            if (!scope)
                return;
            DeviceService device(session.link(), station, DeviceService::Reads::EndWhenWhole);
            read(device, station);
        },
        what);
}
} // namespace

StepResult readCounters(RecorderSession& session, Counters* counters) {
    RecordCounters read;
    StepResult result =
        readThroughService(session, Texts::tr("读记录信息"),
                           [&](DeviceService& device, const Station&) { read = device.counters(); });
    if (!result.ok())
        return result;
    if (!read.records || !read.pointer)
        return {ExitStatus::NoAnswer, Texts::tr("“读记录信息”的回复未给出条数和指针")};
    // The pointer is a 16-bit register: never negative.
    const std::int64_t pointer = *read.pointer;
    *counters = {*read.records, pointer, pointer / pageBytes(RecorderSession::kChannels) + 1};
    return {};
}

StepResult readInterval(RecorderSession& session, std::optional<int>* seconds) {
    RecordingIntervalValue read;
    StepResult result =
        readThroughService(session, Texts::tr("读参数"),
                           [&](DeviceService& device, const Station&) { read = device.interval(); });
    if (!result.ok())
        return result;
    *seconds = read.seconds;
    return {};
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
    const Exchange& read = session.lastExchanges().constLast();
    clock->time = recorderTimeOf(read.reply).value_or(QDateTime());
    clock->readAt = read.sentAt;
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
