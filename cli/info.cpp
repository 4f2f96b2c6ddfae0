/*
 * Reads a recorder's counters, record interval and clock and prints them with the connection they
 * came over. The three reads run in turn and the first failure ends the command, so nothing is
 * printed from a partial answer. What was read but is not valid is shown as null in the JSON and
 * in words in the text.
 */
#include "cli/recorderreads.h"
#include "cli/subcommandoptions.h"
#include "cli/subcommands.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};
} // namespace

StepResult runInfo(RecorderSession& session, const CliArguments&, Output& out) {
    Counters counters;
    if (StepResult r = readCounters(session, &counters); !r.ok())
        return r;
    // Can stay empty although the read succeeded; it is then shown as null or "无效" and does not
    // fail the command.
    std::optional<int> interval;
    if (StepResult r = readInterval(session, &interval); !r.ok())
        return r;
    // The clock last, so that its offset is measured as close to the end as possible.
    ClockReading clock;
    if (StepResult r = readClock(session, &clock); !r.ok())
        return r;

    const Connection& c = session.connection();
    if (out.json()) {
        out.object({
            {"port", c.portNumber > 0 ? QJsonValue(QStringLiteral("COM%1").arg(c.portNumber)) : QJsonValue()},
            {"device", c.device},
            {"baud", c.baud},
            {"station", c.station},
            {"records", qint64(counters.records)},
            {"pointer", qint64(counters.pointer)},
            {"pages", qint64(counters.pages)},
            {"intervalSeconds", interval ? QJsonValue(*interval) : QJsonValue()},
            {"clock", clock.json()},
            {"offsetSeconds",
             clock.time.isValid() ? QJsonValue(qint64(clock.offsetSeconds())) : QJsonValue()},
        });
        return {};
    }
    out.line(Texts::tr("串口：%1，%2 bit/s，站号 %3")
                 .arg(c.portLabel(), QString::number(c.baud), QString::number(c.station)));
    out.line(Texts::tr("条数：%1").arg(counters.records));
    out.line(Texts::tr("指针：%1").arg(counters.pointer));
    out.line(Texts::tr("页数：%1").arg(counters.pages));
    out.line(Texts::tr("时间间隔：%1").arg(interval ? Texts::tr("%1 秒").arg(*interval) : Texts::tr("无效")));
    out.line(Texts::tr("记录仪时钟：%1").arg(clock.text()));
    out.line(Texts::tr("偏差：%1")
                 .arg(clock.time.isValid() ? offsetText(clock.offsetSeconds()) : Texts::tr("未知")));
    return {};
}

// info takes the common options alone.
const SubcommandOptions& infoSubcommand() {
    // The two lambdas stand for an empty option list and a reader that refuses nothing.
    static const SubcommandOptions declared{
        CliArguments::Command::Info,
        "info",
        QT_TRANSLATE_NOOP("kt::CliArguments", "记录条数、指针、页数、记录间隔、记录仪时钟及其与本机的偏差"),
        true,
        1,
        [] { return QList<QCommandLineOption>(); },
        [](const QCommandLineParser&, const QStringList&, CliArguments*) { return QString(); }};
    return declared;
}

} // namespace kt
