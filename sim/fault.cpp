/*
 * Reads and writes faults as text, counts down faults scripted per address, and turns a finished
 * reply into the timed pieces a faulty line would deliver. A fault is parsed once, then kept by
 * its user and passed to applyLineFault() with each reply. An empty list of pieces means that
 * nothing is sent.
 */
#include "sim/fault.h"

#include "sim/modbuscrc.h"

#include <QStringList>

namespace kt {

namespace {
// Accepts decimal, 0x and octal numbers within min and max inclusive. An empty text gives nothing,
// which is how a missing argument is caught.
std::optional<int> number(const QString& text, int min, int max) {
    bool ok = false;
    const int v = text.toInt(&ok, 0);
    if (!ok || v < min || v > max)
        return std::nullopt;
    return v;
}
} // namespace

std::optional<Fault> Fault::parse(const QString& text, QString* why) {
    const QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
    const QString name = words.value(0).toLower();
    // The caller may pass no place for the reason; the parse then fails without one.
    const auto fail = [why](const QString& reason) -> std::optional<Fault> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // Extra words are refused rather than ignored, so "silent 3" is an error.
    const auto plain = [&](Kind kind) -> std::optional<Fault> {
        if (words.size() != 1)
            return fail(QStringLiteral("fault %1 takes no arguments").arg(name));
        Fault f;
        f.kind = kind;
        return f;
    };
    if (name == u"none")
        return plain(Kind::None);
    if (name == u"silent")
        return plain(Kind::Silent);
    if (name == u"badcrc")
        return plain(Kind::BadCrc);
    if (name == u"wrongstation")
        return plain(Kind::WrongStation);
    if (name == u"noise")
        return plain(Kind::Noise);
    if (name == u"short") {
        const auto n = number(words.value(1), 0, 1024);
        if (words.size() != 2 || !n)
            return fail(QStringLiteral("usage: fault short N (N bytes, 0 to 1024)"));
        Fault f;
        f.kind = Kind::Short;
        f.count = *n;
        return f;
    }
    if (name == u"late") {
        const auto n = number(words.value(1), 0, 1024);
        const auto ms = number(words.value(2), 0, 60000);
        if (words.size() != 3 || !n || !ms)
            return fail(QStringLiteral("usage: fault late N MS (N bytes at once, the rest MS ms later)"));
        Fault f;
        f.kind = Kind::Late;
        f.count = *n;
        f.delayMs = *ms;
        return f;
    }
    if (name == u"exception") {
        const auto code = number(words.value(1), 1, 255);
        if (words.size() != 2 || !code)
            return fail(QStringLiteral("usage: fault exception CODE (1 to 255)"));
        Fault f;
        f.kind = Kind::Exception;
        f.code = *code;
        return f;
    }
    return fail(QStringLiteral("unknown fault \"%1\"").arg(text.simplified()));
}

// Gives the form that parse() reads back, for example "late 3 200".
QString Fault::text() const {
    switch (kind) {
    case Kind::None:
        return QStringLiteral("none");
    case Kind::Silent:
        return QStringLiteral("silent");
    case Kind::Short:
        return QStringLiteral("short %1").arg(count);
    case Kind::Late:
        return QStringLiteral("late %1 %2").arg(count).arg(delayMs);
    case Kind::BadCrc:
        return QStringLiteral("badcrc");
    case Kind::Exception:
        return QStringLiteral("exception %1").arg(code);
    case Kind::WrongStation:
        return QStringLiteral("wrongstation");
    case Kind::Noise:
        return QStringLiteral("noise");
    }
    return {};
}

void ScriptedFaults::add(int address, int times, const Fault& fault) {
    // Removing the old entry first keeps one entry per address at most, so a new script replaces
    // the old count instead of adding to it. With times 0 the address is just cleared.
    m_entries.removeIf([address](const Entry& e) { return e.address == address; });
    if (times > 0)
        m_entries.append({address, times, fault});
}

std::optional<Fault> ScriptedFaults::take(int address) {
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.address != address)
            continue;
        // Copied before the entry may be removed, since e refers into the list and dangles after
        // removeAt().
        const Fault fault = e.fault;
        // An entry added with times 2 serves two reads and is gone after the second, so stored
        // counts stay above zero.
        if (--e.times == 0)
            m_entries.removeAt(i);
        return fault;
    }
    return std::nullopt;
}

QByteArray noiseBefore() {
    return QByteArray::fromHex("00FF5A");
}

QByteArray noiseAfter() {
    return QByteArray::fromHex("A500");
}

QList<ReplyPart> applyLineFault(const Fault& fault, const QByteArray& reply) {
    // A request without a reply stays unanswered under every fault; noise would otherwise send its
    // junk alone, and the cases below index into the reply.
    if (reply.isEmpty())
        return {};
    switch (fault.kind) {
    case Fault::Kind::Silent:
        return {};
    case Fault::Kind::Short:
        // No piece at all, rather than one without bytes. A count beyond the reply's length sends
        // it whole.
        if (fault.count == 0)
            return {};
        return {ReplyPart{0, reply.left(fault.count)}};
    // With "late 3 200" an 8-byte reply becomes 3 bytes at once and 5 bytes 200 ms later. A count
    // of 0 delays everything, and a count of 8 or more delays nothing.
    case Fault::Kind::Late: {
        QList<ReplyPart> parts;
        if (fault.count > 0)
            parts << ReplyPart{0, reply.left(fault.count)};
        if (fault.count < reply.size())
            parts << ReplyPart{fault.delayMs, reply.mid(fault.count)};
        return parts;
    }
    case Fault::Kind::BadCrc: {
        QByteArray bad = reply;
        // Flipping every bit of both CRC bytes makes sure that they differ from the right ones.
        bad[bad.size() - 1] = char(~bad[bad.size() - 1]);
        bad[bad.size() - 2] = char(~bad[bad.size() - 2]);
        return {ReplyPart{0, bad}};
    }
    case Fault::Kind::WrongStation: {
        // The old CRC is cut off and a new one computed after the change, so the frame is valid in
        // all but its station. This takes a reply of at least 3 bytes.
        QByteArray other = reply.chopped(2);
        const int station = std::uint8_t(other[0]);
        // Station 2 becomes 3, and 247 goes round to 1 to stay within the valid stations.
        other[0] = char(station >= 247 ? 1 : station + 1);
        appendModbusCrc(other);
        return {ReplyPart{0, other}};
    }
    case Fault::Kind::Noise:
        return {ReplyPart{0, noiseBefore() + reply + noiseAfter()}};
    case Fault::Kind::None:
    case Fault::Kind::Exception:
        break;
    }
    return {ReplyPart{0, reply}};
}

} // namespace kt
