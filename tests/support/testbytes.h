#pragma once

#include <QByteArray>

#include <string>

namespace kt {

// Bytes written as hexadecimal pairs, spaces allowed: hexBytes("02 03 00 1C") is 4 bytes.
inline QByteArray hexBytes(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// The bytes as "02 03 08", for comparisons that print readably.
inline std::string spaced(const QByteArray& bytes) {
    return bytes.toHex(' ').toUpper().toStdString();
}

} // namespace kt
