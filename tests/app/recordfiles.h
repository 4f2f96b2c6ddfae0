#pragma once

#include "tests/support/recorderpeer.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace kt {

// What the download tests compare: the entries of the program's log files and the simulator's memory.

// The entries of page.txt or data.txt: a double quote, the text, a double quote, CR LF; nothing when the
// file holds anything else (a broken entry).
inline std::optional<QStringList> quotedEntries(const QByteArray& content) {
    static const QRegularExpression entry(QStringLiteral("\\G\"([^\"]*)\"\\r\\n"));
    QStringList entries;
    const QString text = QString::fromUtf8(content);
    qsizetype at = 0;
    for (auto m = entry.match(text, at); m.hasMatch() && m.capturedStart() == at; m = entry.match(text, at)) {
        entries << m.captured(1);
        at = m.capturedEnd();
    }
    if (at != text.size())
        return std::nullopt;
    return entries;
}

// The stored records of the simulator, 12 bytes each, as one piece of memory.
inline QByteArray memoryOf(RecorderPeer& sim) {
    QByteArray memory;
    for (const QString& hex : sim.dump())
        memory += QByteArray::fromHex(hex.toLatin1());
    return memory;
}

} // namespace kt
