/*
 * Computes the CRC one byte at a time from a 256-entry table built at compile time. Appending and
 * checking share crc16 and the same byte order, so a non-empty frame closed by appendCrc passes
 * hasValidCrc.
 */
#include "link/crc16.h"

#include <array>

namespace kt {

namespace {
constexpr std::array<std::uint16_t, 256> makeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned n = 0; n < 256; ++n) {
        // Eight shifts, low bit first, turn the index into its entry: index 1 ends as 0xC0C1.
        std::uint16_t r = std::uint16_t(n);
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 1) ? std::uint16_t((r >> 1) ^ 0xA001) : std::uint16_t(r >> 1);
        table[n] = r;
    }
    return table;
}
constexpr auto kTable = makeTable();
} // namespace

std::uint16_t crc16(QByteArrayView bytes) {
    std::uint16_t r = 0xFFFF;
    for (const char c : bytes)
        r = std::uint16_t((r >> 8) ^ kTable[(r ^ std::uint8_t(c)) & 0xFF]);
    return r;
}

Crc Crc16(const QByteArray& cmdstring, int j) {
    // j is an inclusive index, so j = 5 covers six bytes. A negative j covers none and leaves the
    // start value 0xFFFF.
    const qsizetype count = j < 0 ? 0 : std::min<qsizetype>(qsizetype(j) + 1, cmdstring.size());
    const std::uint16_t r = crc16(QByteArrayView(cmdstring).first(count));
    return Crc{std::uint8_t(r & 0xFF), std::uint8_t(r >> 8)};
}

void appendCrc(QByteArray& frame) {
    const std::uint16_t r = crc16(frame);
    frame.append(char(r & 0xFF));
    frame.append(char(r >> 8));
}

bool hasValidCrc(QByteArrayView frame) {
    // Two CRC bytes need at least one byte before them.
    if (frame.size() < 3)
        return false;
    const std::uint16_t r = crc16(frame.first(frame.size() - 2));
    return std::uint8_t(frame[frame.size() - 2]) == (r & 0xFF) &&
           std::uint8_t(frame[frame.size() - 1]) == (r >> 8);
}

} // namespace kt
