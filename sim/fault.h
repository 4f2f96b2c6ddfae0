#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kt {

// A fault of the line or of the recorder, applied to every reply until it is changed.
struct Fault {
    enum class Kind { None, Silent, Short, Late, BadCrc, Exception, WrongStation, Noise };
    Kind kind = Kind::None;
    int count = 0;   // short: bytes sent; late: bytes sent at once
    int delayMs = 0; // late: delay of the rest
    int code = 0;    // exception: the exception code

    // "none", "silent", "short N", "late N MS", "badcrc", "exception CODE", "wrongstation", "noise".
    static std::optional<Fault> parse(const QString& text, QString* why);
    QString text() const;
};

// Faults scripted for the record memory: the next `times` reads (function 04) at one byte address get
// their own fault instead of the recorder's; then that address answers normally again.
class ScriptedFaults {
public:
    void add(int address, int times, const Fault& fault);
    // The fault for the next read at the address, counting it; nothing when none is scripted.
    std::optional<Fault> take(int address);

private:
    struct Entry {
        int address;
        int times;
        Fault fault;
    };
    QList<Entry> m_entries;
};

// A piece of a reply: bytes put on the line delayMs after the request was taken.
struct ReplyPart {
    int delayMs = 0;
    QByteArray bytes;
    friend bool operator==(const ReplyPart&, const ReplyPart&) = default;
};

// The bytes junk noise puts before and after a reply.
QByteArray noiseBefore();
QByteArray noiseAfter();

// What the line makes of a reply under the fault. An exception fault is not a line fault: the recorder
// builds that reply itself (see Recorder), so here it passes the reply unchanged.
QList<ReplyPart> applyLineFault(const Fault& fault, const QByteArray& reply);

} // namespace kt
