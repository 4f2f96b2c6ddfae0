#include "archive/archivesettings.h"
#include "cli/archivetarget.h"
#include "cli/clilog.h"
#include "cli/recorderreads.h"
#include "cli/subcommandoptions.h"
#include "cli/subcommands.h"
#include "device/clockfields.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <cstdlib>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};
// "写时钟" sends its four register writes 1 s apart (each waits 500 ms for its reply, then 500 ms more) and
// the coil that makes the recorder take the new time after the last of them: the time written must be the
// time at which the coil goes out. Then it reads the clock back, as the window's "写时钟" does.
constexpr qsizetype kClockWriteExchanges = 6;
constexpr qsizetype kCoilExchange = 4;

bool beyond(const ClockReading& clock, int maxOffsetSeconds) {
    return !clock.time.isValid() || std::llabs(clock.offsetSeconds()) > maxOffsetSeconds;
}

// Writes this computer's time so that the recorder takes it on the whole second it names. *written is the
// time sent once a request went out.
StepResult writeClock(RecorderSession& session, QDateTime* written) {
    const ClockSync sync = clockSyncFor(QDateTime::currentDateTime());
    const QDateTime& target = sync.target;
    const auto bytes = clockBytesFor(target);
    if (!bytes)
        return {ExitStatus::Failure, Texts::tr("本机时间 %1 不在 2000 到 2099 年之间，时钟未写入")
                                         .arg(target.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))};
    if (!session.pause(int(sync.pauseMs)))
        return {ExitStatus::Failure, Texts::tr("已中止")};
    const QList<Exchange> exchanges = session.run([&] {
        Link& link = session.link();
        const auto scope = link.beginCommand(Texts::tr("写时钟"));
        if (!scope)
            return;
        DeviceService device = session.device();
        device.setClock(*bytes);
        // A port lost during the write leaves nothing to read back.
        if (link.port().isOpen())
            device.clock();
    });
    if (!exchanges.isEmpty())
        *written = target;
    if (session.portLost())
        return {
            ExitStatus::PortNotOpened,
            Texts::tr("串口 %1 已断开：%2").arg(session.connection().portLabel(), session.portLostReason())};
    if (exchanges.size() != kClockWriteExchanges)
        return {ExitStatus::Failure, Texts::tr("“写时钟”未完成：发出 %1 个请求，应为 %2 个")
                                         .arg(exchanges.size())
                                         .arg(kClockWriteExchanges)};
    for (qsizetype i = 0; i < exchanges.size(); ++i) {
        if (!exchanges[i].complete())
            return {ExitStatus::NoAnswer, Texts::tr("记录仪无应答：“写时钟”第 %1 个请求%2（%3）")
                                              .arg(i + 1)
                                              .arg(exchanges[i].problem(), session.lineDescription())};
    }
    qCInfo(lcCli) << "clock coil sent" << target.msecsTo(exchanges.at(kCoilExchange).sentAt)
                  << "ms after the time written";
    return {};
}

QJsonValue offsetJson(const ClockReading& clock) {
    return clock.time.isValid() ? QJsonValue(qint64(clock.offsetSeconds())) : QJsonValue();
}

QString offsetLine(const ClockReading& clock) {
    return clock.time.isValid() ? offsetText(clock.offsetSeconds()) : Texts::tr("未知");
}

// The "写时钟" entry of a write that went out: the clock as read before, the time written, how the write
// ended and the clock read back.
StepResult recordClockWrite(Archive& archive, const QString& recorder, const ClockReading& before,
                            const QDateTime& written, const StepResult& outcome, const ClockReading& after) {
    QString newValue =
        QStringLiteral("%1；%2").arg(written.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                     outcome.ok() ? QStringLiteral("全部请求已确认") : outcome.reason);
    if (after.readAt.isValid())
        newValue += QStringLiteral("；读回：%1（%2）").arg(after.text(), offsetLine(after));
    const ArchiveAuditAppend entry =
        archive.appendAudit({audit::kClockWrite,
                             recorder,
                             QStringLiteral("%1（%2）").arg(before.text(), offsetLine(before)),
                             newValue,
                             {}});
    if (!entry.ok)
        return {ExitStatus::Failure, Texts::tr("时钟已写入，但未能记入审计记录：%1").arg(entry.error)};
    return {};
}
} // namespace

StepResult runClock(RecorderSession& session, const CliArguments& arguments, Output& out) {
    // The archive that keeps the write's audit entry is opened first: a write that cannot be recorded is not
    // made.
    std::optional<ArchiveLocation> location;
    std::optional<Archive> archive;
    QString recorder;
    if (arguments.sync) {
        if (StepResult r = archiveLocation(arguments, session.connection().programDir, &location); !r.ok())
            return r;
    }
    if (location) {
        if (StepResult r = recorderName(arguments, session.connection(), &recorder); !r.ok())
            return r;
        archive.emplace(*location);
        if (QString error; !archive->open(&error))
            return {ExitStatus::Failure, Texts::tr("无法打开档案：%1").arg(error)};
    }
    ClockReading before;
    if (StepResult r = readClock(session, &before); !r.ok())
        return r;
    const bool syncing = arguments.sync && beyond(before, arguments.maxOffsetSeconds);
    ClockReading after;
    StepResult result;
    if (syncing) {
        QDateTime written;
        result = writeClock(session, &written);
        if (result.ok())
            result = readClock(session, &after);
        // A clock read back within a second of this computer has taken the time: the read has one-second
        // steps.
        if (result.ok() && beyond(after, std::max(arguments.maxOffsetSeconds, 1)))
            result = {ExitStatus::Failure,
                      Texts::tr("时钟已写入，但读回为 %1，偏差 %2").arg(after.text(), offsetLine(after))};
        if (archive && written.isValid()) {
            if (StepResult r = recordClockWrite(*archive, recorder, before, written, result, after);
                !r.ok() && result.ok())
                result = r;
        }
        // A time the recorder took is a setting of its clock, in this computer's offset at the coil.
        if (archive && result.ok()) {
            const ArchiveWrite kept = archive->addClockSetting(
                recorder, Archive::computerSetting(written, QStringLiteral("clock --sync")));
            if (!kept.ok)
                result = {ExitStatus::Failure,
                          Texts::tr("时钟已写入，但未能记入记录仪登记：%1").arg(kept.error)};
        }
    }

    if (out.json()) {
        QJsonObject o{{"clock", before.json()},
                      {"offsetSeconds", offsetJson(before)},
                      {"synced", syncing && result.ok()}};
        if (syncing && after.readAt.isValid()) {
            o.insert("clockAfter", after.json());
            o.insert("offsetAfterSeconds", offsetJson(after));
        }
        out.object(o);
        return result;
    }
    out.line(Texts::tr("记录仪时钟：%1").arg(before.text()));
    out.line(Texts::tr("偏差：%1").arg(offsetLine(before)));
    if (syncing && after.readAt.isValid()) {
        out.line(Texts::tr("已按本机时间校准；读回时钟：%1").arg(after.text()));
        out.line(Texts::tr("校准后偏差：%1").arg(offsetLine(after)));
    } else if (arguments.sync && !syncing) {
        out.line(Texts::tr("偏差未超过 %1 秒，未校准").arg(arguments.maxOffsetSeconds));
    }
    return result;
}

namespace {
QList<QCommandLineOption> clockOptions() {
    return {
        {"sync", ArgumentTexts::tr("偏差超过 --max-offset 时，把本机时间写入记录仪并读回核对。")},
        {"max-offset", ArgumentTexts::tr("允许的偏差（秒），默认 2。"), "SECONDS", "2"},
        {"archive", ArgumentTexts::tr("校准时把“写时钟”记入该 SQLite 档案的审计记录。"), "FILE"},
        {"archive-set", ArgumentTexts::tr("校准时把“写时钟”记入 archive.set 指定档案的审计记录。")},
        {"recorder", ArgumentTexts::tr("审计记录中记录仪的名称；默认取 recorders.set 中该串口和站号的名称。"),
         "NAME"},
    };
}

QString readClockOptions(const QCommandLineParser& parser, const QStringList&, CliArguments* a) {
    a->sync = parser.isSet("sync");
    QString reason;
    qint64 v = 0;
    if (!wholeNumber(parser, "max-offset", 0, 86400, &v, &reason))
        return reason;
    a->maxOffsetSeconds = int(v);
    a->recorder = cleanRecorderName(parser.value("recorder"));
    return archiveChoice(parser, a);
}
} // namespace

const SubcommandOptions& clockSubcommand() {
    static const SubcommandOptions declared{
        CliArguments::Command::Clock,
        "clock",
        QT_TRANSLATE_NOOP("kt::CliArguments",
                          "读记录仪时钟；--sync 在偏差超过 --max-offset 秒时按本机时间校准"),
        true,
        1,
        clockOptions,
        readClockOptions};
    return declared;
}

} // namespace kt
