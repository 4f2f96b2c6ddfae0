#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace kt {

// Byte text: two upper-case hexadecimal digits, "00" to "FF".
QString FormatHex(std::uint8_t bb);

// Frame text: each byte as a space and its byte text (" 02 03 08"); empty for no bytes.
QString ShowHex(QByteArrayView inx);

// Data text of a reply frame: the bytes after the byte count and before the CRC, each as a space and
// its byte text. Empty for a frame of fewer than 6 bytes.
QString ShowModbusDateHex(QByteArrayView inx);

// The bytes of a byte text as the downloads write it: byte texts ("5B", upper case) each after one space, the
// first one after any number of spaces, none after the last. Nothing for any other text, an empty one
// included.
std::optional<QByteArray> bytesOfHexText(QStringView text);

// Request text: each byte as its byte text and a space ("02 03 00 1C 00 04 85 FC ").
QString requestTextOf(QByteArrayView frame);

} // namespace kt
