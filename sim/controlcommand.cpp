/*
 * Turns one line of text into a call on a recorder and the lines to print as the answer. The line
 * is split into words, the first word picks the command regardless of case, and each branch checks
 * its arguments before it touches the recorder. A command that fails its checks therefore changes
 * nothing and answers with a usage or reason line.
 */
#include "sim/controlcommand.h"

#include "sim/recorder.h"

namespace kt {

namespace {
QStringList error(const QString& reason) {
    return {QStringLiteral("ERR ") + reason};
}

const QStringList kOk{QStringLiteral("OK")};

QStringList dump(const Recorder& recorder) {
    QStringList lines;
    for (const QByteArray& record : recorder.storedRecords())
        lines << QStringLiteral("RECORD ") + QString::fromLatin1(record.toHex().toUpper());
    lines << QStringLiteral("END");
    return lines;
}
} // namespace

std::optional<QDateTime> parseRecorderTime(const QString& text) {
    // Runs of spaces shrink to one first, as the format allows just one between date and time. A
    // date such as February 30 comes back invalid.
    const QDateTime t = QDateTime::fromString(text.simplified(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!t.isValid())
        return std::nullopt;
    return t;
}

std::optional<int> parseWord(const QString& text) {
    bool ok = false;
    // Base 0 follows the C prefixes: "0x10" is 16 and "010" is 8.
    const int v = text.toInt(&ok, 0);
    // These bounds let callers cast to 16 bits without loss: -1 becomes 0xFFFF, the same word as
    // 65535.
    if (!ok || v < -32768 || v > 65535)
        return std::nullopt;
    return v;
}

QStringList runControlCommand(Recorder& recorder, const QString& line) {
    const QString command = line.simplified();
    const QStringList words = command.split(u' ', Qt::SkipEmptyParts);
    // value() gives an empty string for a missing word, which then fails to parse as a number, so
    // short commands end in the usage error instead of an access out of range.
    const QString name = words.value(0).toLower();
    // Keeps all arguments as one text, for those that contain spaces themselves, such as a date
    // and time.
    const QString rest = command.mid(name.size()).trimmed();

    if (name == u"fault") {
        QString why;
        const auto fault = Fault::parse(rest, &why);
        if (!fault)
            return error(why);
        recorder.setFault(*fault);
        return kOk;
    }
    if (name == u"faultat") {
        bool addressOk = false;
        bool timesOk = false;
        const int address = words.value(1).toInt(&addressOk, 0);
        const int times = words.value(2).toInt(&timesOk);
        QString why;
        // The fault is everything from the fourth word on: "faultat 0x40 2 short 5" parses "short
        // 5".
        const auto fault = Fault::parse(words.mid(3).join(u' '), &why);
        // A bad address or count is reported ahead of a bad fault. A count of 0 is accepted and
        // clears what was scripted for the address.
        if (!addressOk || !timesOk || address < 0 || address > 0xFFFF || times < 0)
            return error(QStringLiteral("usage: faultat ADDR TIMES FAULT (ADDR 0 to 65535)"));
        if (!fault)
            return error(why);
        recorder.scriptedFaults().add(address, times, *fault);
        return kOk;
    }
    if (name == u"records") {
        bool ok = false;
        const int n = rest.toInt(&ok);
        // Holds the usage text for the syntax errors; fillRecords() runs only once the syntax is
        // right and can put its own reason here.
        QString why = QStringLiteral("usage: records N");
        if (!ok || words.size() != 2 || !recorder.fillRecords(n, &why))
            return error(why);
        return kOk;
    }
    if (name == u"store") {
        if (words.size() != 1)
            return error(QStringLiteral("store takes no arguments"));
        if (!recorder.storeRecord(recorder.now()))
            return error(QStringLiteral("the record memory is full"));
        return kOk;
    }
    if (name == u"time") {
        const auto t = parseRecorderTime(rest);
        if (!t)
            return error(QStringLiteral("usage: time yyyy-MM-dd hh:mm:ss"));
        recorder.setTime(*t);
        return kOk;
    }
    if (name == u"reg") {
        bool ok = false;
        // The address is only parsed here; setRegister() decides whether it exists and gives the
        // reason when it refuses.
        const int address = words.value(1).toInt(&ok, 0);
        const auto value = parseWord(words.value(2));
        if (words.size() != 3 || !ok || !value)
            return error(QStringLiteral("usage: reg ADDR VALUE (VALUE -32768 to 65535)"));
        QString why;
        if (!recorder.setRegister(address, std::uint16_t(*value), &why))
            return error(why);
        return kOk;
    }
    if (name == u"live") {
        const auto v0 = parseWord(words.value(1));
        const auto v1 = parseWord(words.value(2));
        if (words.size() != 3 || !v0 || !v1)
            return error(QStringLiteral("usage: live V0 V1 (each -32768 to 65535)"));
        recorder.setLive(std::uint16_t(*v0), std::uint16_t(*v1));
        return kOk;
    }
    if (name == u"dump") {
        if (words.size() != 1)
            return error(QStringLiteral("dump takes no arguments"));
        return dump(recorder);
    }
    if (name.isEmpty())
        return error(QStringLiteral("empty command"));
    return error(QStringLiteral("unknown command \"%1\"").arg(name));
}

} // namespace kt
