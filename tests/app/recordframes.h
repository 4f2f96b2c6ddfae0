#pragma once

#include "tests/support/testbytes.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kt {

// Frames and texts the record tests build and compare.

// A read reply of station 2: function, byte count, the data bytes, CRC.
inline QByteArray readReply(std::uint8_t function, const QByteArray& data) {
    QByteArray frame;
    frame.append(char(2));
    frame.append(char(function));
    frame.append(char(data.size()));
    frame.append(data);
    return withCrc(frame);
}

// The page text of bytes: a space and two upper-case digits each.
inline QString pageTextOf(const QByteArray& bytes) {
    QString text;
    for (const char c : bytes)
        text += u' ' + QString::number(std::uint8_t(c), 16).rightJustified(2, u'0').toUpper();
    return text;
}

// The bytes of a page text.
inline QByteArray bytesOfPageText(const QString& text) {
    return QByteArray::fromHex(text.toLatin1().replace(' ', ""));
}

// The request frame of a record-memory read.
inline QByteArray recordRead(int address, int registers) {
    QByteArray frame;
    frame.append(char(2));
    frame.append(char(4));
    frame.append(char(address / 256));
    frame.append(char(address % 256));
    frame.append(char(0));
    frame.append(char(registers));
    return withCrc(frame);
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace kt
