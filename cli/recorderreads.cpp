#include "cli/recorderreads.h"

#include "device/clockfields.h"
#include "device/deviceservice.h"
#include "link/registermap.h"

#include <QCoreApplication>

#include <functional>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};
// One read of the device service in a command scope of its own, run until its replies are valid.
StepResult readThroughService(RecorderSession& session, const QString& what,
                              const std::function<void(DeviceService&)>& read) {
    return stepResultOf(session.runChecked(
        [&] {
            const auto scope = session.link().beginCommand(what);
            if (!scope)
                return;
            DeviceService device = session.device();
            read(device);
        },
        what));
}
} // namespace

StepResult readCounters(RecorderSession& session, Counters* counters) {
    RecordCounters read;
    StepResult result = readThroughService(session, Texts::tr("读记录信息"),
                                           [&](DeviceService& device) { read = device.counters(); });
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
    StepResult result = readThroughService(session, Texts::tr("读参数"),
                                           [&](DeviceService& device) { read = device.interval(); });
    if (!result.ok())
        return result;
    *seconds = read.seconds;
    return {};
}

StepResult readClock(RecorderSession& session, ClockReading* clock) {
    RecorderClock read;
    StepResult result = readThroughService(session, Texts::tr("读时钟"),
                                           [&](DeviceService& device) { read = device.clock(); });
    if (!result.ok())
        return result;
    clock->bytes = clockReplyBytes(read.reply);
    clock->time = read.time.value_or(QDateTime());
    // The recorder reads its clock as the request arrives, not when the wait for the reply ends.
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
    const auto hex = [this](std::size_t i) {
        return bytes.at(i) ? QString::number(*bytes.at(i), 16).toUpper() : QString();
    };
    return Texts::tr("无效（年%1 月%2 日%3 时%4 分%5 秒%6）")
        .arg(hex(6), hex(5), hex(4), hex(2), hex(1), hex(0));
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
