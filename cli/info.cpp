#include "cli/recorderreads.h"
#include "cli/subcommands.h"

#include <QJsonObject>

namespace kt {

StepResult runInfo(RecorderSession& session, const CliArguments&, Output& out) {
    Counters counters;
    if (StepResult r = readCounters(session, &counters); !r.ok())
        return r;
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
    out.line(QStringLiteral("串口：%1，%2 bit/s，站号 %3")
                 .arg(c.portLabel(), QString::number(c.baud), QString::number(c.station)));
    out.line(QStringLiteral("条数：%1").arg(counters.records));
    out.line(QStringLiteral("指针：%1").arg(counters.pointer));
    out.line(QStringLiteral("页数：%1").arg(counters.pages));
    out.line(QStringLiteral("时间间隔：%1")
                 .arg(interval ? QStringLiteral("%1 秒").arg(*interval) : QStringLiteral("无效")));
    out.line(QStringLiteral("记录仪时钟：%1").arg(clock.text()));
    out.line(QStringLiteral("偏差：%1")
                 .arg(clock.time.isValid() ? offsetText(clock.offsetSeconds()) : QStringLiteral("未知")));
    return {};
}

} // namespace kt
