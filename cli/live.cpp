/*
 * Polls a recorder's two channels at a steady interval and prints one line or JSON object per
 * reading. runLive sends each request through the session, channelsOf turns a valid reply into
 * captioned values, and printReading shows either those or the problem. Misses are counted in a
 * row and against the good readings, and these two counts decide when the run ends as unanswered.
 */
#include "cli/subcommandoptions.h"
#include "cli/subcommands.h"
#include "device/deviceservice.h"
#include "link/recordercodec.h"
#include "link/registermap.h"
#include "model/measurementtypes.h"
#include "model/numbertext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};
// Readings missed one after the other before the tool takes the recorder for gone.
constexpr int kMissesInARow = 3;
// The live request: the two channels' registers from the first.
constexpr std::uint16_t kFirstRegister = 0;
// Both the size of the request and the number of channels decoded. The codes array in channelsOf
// has an entry for each, so the two must change together.
constexpr std::uint8_t kChannelRegisters = 2;

struct Channel {
    QString caption;
    QString text; // as the window's value field shows it; empty when the channel has no type
    QString unit;
    std::int32_t raw = 0;
};

// The channels of a valid reply to the live request of two registers, each by its measurement type.
QList<Channel> channelsOf(const Connection& connection, const QByteArray& reply) {
    const double codes[] = {connection.sensor1Type, double(connection.sensor2Type)};
    QList<Channel> channels;
    for (int k = 0; k < kChannelRegisters; ++k) {
        Channel c;
        // The data follows three bytes of a Modbus reply (address, function, byte count): channel
        // 0 is the word at byte 3, channel 1 the word at byte 5. The reply must therefore be a
        // complete one.
        c.raw = signedReading(wordAt(reply, 3 + 2 * qsizetype(k)));
        if (const auto type = measurementType(codes[k])) {
            c.caption = type->caption;
            c.text = formatQuotient(c.raw, type->divisor);
            c.unit = type->unit;
        } else {
            // A type code that is not known leaves text and unit empty, and the raw value is shown
            // instead.
            c.caption = Texts::tr("通道%1").arg(k + 1);
        }
        channels << c;
    }
    return channels;
}

// An empty problem means a good reading; otherwise channels is ignored and only the reason is
// printed.
void printReading(Output& out, const QDateTime& at, const QList<Channel>& channels, const QString& problem) {
    const QString time = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (out.json()) {
        QJsonObject o{{"time", at.toString(Qt::ISODate)}, {"ok", problem.isEmpty()}};
        if (!problem.isEmpty()) {
            o.insert("reason", problem);
        } else {
            QJsonArray list;
            for (const Channel& c : channels) {
                // Parsed back from the shown text, so the JSON number agrees with the window's
                // rounding; a text that is no number gives null.
                const auto value = parseNumber(c.text);
                list.append(QJsonObject{{"caption", c.caption.trimmed()},
                                        {"value", value ? QJsonValue(*value) : QJsonValue()},
                                        {"text", c.text},
                                        {"unit", c.unit.trimmed()},
                                        {"raw", c.raw}});
            }
            o.insert("channels", list);
        }
        out.object(o);
        return;
    }
    if (!problem.isEmpty()) {
        out.line(Texts::tr("%1 无读数：%2").arg(time, problem));
        return;
    }
    QStringList columns{time};
    for (const Channel& c : channels) {
        const QString unit = c.unit.trimmed();
        const QString value = c.text.isEmpty() ? Texts::tr("原始值 %1").arg(c.raw) : c.text;
        // The JSON keeps the types' own texts; the line speaks the tool's language.
        const QString caption = shownCaption(c.caption).trimmed();
        columns << (unit.isEmpty() ? QStringLiteral("%1 %2").arg(caption, value)
                                   : QStringLiteral("%1 %2 %3").arg(caption, value, shownUnit(unit)));
    }
    out.line(columns.join(QStringLiteral("  ")));
}
} // namespace

StepResult runLive(RecorderSession& session, const CliArguments& arguments, Output& out) {
    int missed = 0;
    int good = 0;
    QString lastProblem;
    qint64 lastWaitMs = 0;
    QElapsedTimer clock;
    clock.start();
    // A count of 0 runs until the pause is broken off. The wait is worked out from the start, so
    // delays do not add up: at 1000 ms, reading 3 waits 600 ms if 2400 ms have passed, and 0 if
    // 3200 ms have.
    for (qint64 n = 0; arguments.count == 0 || n < arguments.count; ++n) {
        // One reading starts every interval, counted from the first; a late one starts at once.
        if (n > 0 && !session.pause(int(std::max<qint64>(0, n * arguments.intervalMs - clock.elapsed()))))
            break;
        // The scope is taken inside the run, so a scope that was refused leaves the list of
        // exchanges empty, which is reported below as no request sent.
        const QList<Exchange> exchanges = session.run([&session] {
            const auto scope = session.link().beginCommand(Texts::tr("单次"));
            if (scope)
                session.device().live(function::ReadHoldingRegisters, kFirstRegister, kChannelRegisters);
        });
        // Comes before the test for an empty list, so a lost port is not mistaken for a request
        // that was not sent.
        if (session.portLost())
            return {ExitStatus::PortNotOpened,
                    Texts::tr("串口 %1 已断开：%2")
                        .arg(session.connection().portLabel(), session.portLostReason())};
        if (exchanges.isEmpty())
            return {ExitStatus::Failure, Texts::tr("“单次”未发送请求")};
        const Exchange& e = exchanges.constLast();
        if (e.complete()) {
            // Only misses in a row count: miss, miss, good, miss leaves the counter at 1.
            missed = 0;
            ++good;
            printReading(out, e.sentAt, channelsOf(session.connection(), e.reply), {});
            continue;
        }
        lastProblem = e.problem();
        lastWaitMs = e.waitMs();
        printReading(out, e.sentAt, {}, lastProblem);
        if (++missed == kMissesInARow)
            return {
                ExitStatus::NoAnswer,
                Texts::tr("记录仪无应答：连续 %1 次读数未得到有效回复（%2，每次等待 %3 ms；最后一次：%4）")
                    .arg(QString::number(kMissesInARow), session.lineDescription(),
                         QString::number(e.waitMs()), lastProblem)};
    }
    // Covers runs too short for three misses: --count 2 with two misses ends here as NoAnswer. A
    // run stopped before its first reading has no problem to report and ends Ok.
    if (good == 0 && !lastProblem.isEmpty())
        return {ExitStatus::NoAnswer,
                Texts::tr("记录仪无应答：没有一次读数得到有效回复（%1，每次等待 %2 ms；最后一次：%3）")
                    .arg(session.lineDescription(), QString::number(lastWaitMs), lastProblem)};
    return {};
}

namespace {
QList<QCommandLineOption> liveOptions() {
    return {
        {"count", ArgumentTexts::tr("读数次数，默认 0：直到 Ctrl+C 或 SIGTERM。"), "N", "0"},
        {"interval", ArgumentTexts::tr("两次读数开始之间的毫秒数，默认 1000。"), "MS", "1000"},
        option::types(),
    };
}

QString readLiveOptions(const QCommandLineParser& parser, const QStringList&, CliArguments* a) {
    QString reason;
    qint64 v = 0;
    if (!wholeNumber(parser, "count", 0, 1000000000, &v, &reason))
        return reason;
    // The upper limit of 1000000000 fits an int, so the cast loses nothing; the same holds for the
    // interval, limited to 3600000 ms, an hour.
    a->count = int(v);
    if (!wholeNumber(parser, "interval", 0, 3600000, &v, &reason))
        return reason;
    a->intervalMs = int(v);
    typesOption(parser, a, &reason);
    return reason;
}
} // namespace

const SubcommandOptions& liveSubcommand() {
    static const SubcommandOptions declared{CliArguments::Command::Live,
                                            "live",
                                            QT_TRANSLATE_NOOP("kt::CliArguments", "实时采集，每次读数一行"),
                                            true,
                                            1,
                                            liveOptions,
                                            readLiveOptions};
    return declared;
}

} // namespace kt
