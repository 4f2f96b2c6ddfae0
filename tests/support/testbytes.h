#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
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

// The frame with its CRC-16 (polynomial 0xA001 reflected, from 0xFFFF, low byte first), worked out here
// apart from the program's: tst_crcframes checks the program's against published frames.
inline QByteArray withCrc(QByteArray frame) {
    std::uint16_t crc = 0xFFFF;
    for (const char c : frame) {
        crc ^= std::uint8_t(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
    }
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

// The bytes as a reply text shows them, worked out here: " 02 03 08", a space before each upper-case pair.
inline QString shownHex(const QByteArray& bytes) {
    return bytes.isEmpty() ? QString() : u' ' + QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// The bytes as a request text shows them: "02 03 00 1C ", a space after each pair.
inline QString requestHex(const QByteArray& bytes) {
    return bytes.isEmpty() ? QString() : QString::fromLatin1(bytes.toHex(' ').toUpper()) + u' ';
}

} // namespace kt
