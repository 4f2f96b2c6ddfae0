/*
 * Builds request frames and closes each with its CRC. The single-register and coil writes go
 * through readFrame, because they too are six bytes plus a CRC; the multi-register write lays out
 * its own buffer.
 */
#include "link/frames.h"

#include "link/crc16.h"

namespace kt {

QByteArray readFrame(std::uint8_t station, std::uint8_t function, std::uint8_t b2, std::uint8_t b3,
                     std::uint8_t b4, std::uint8_t b5) {
    QByteArray frame;
    frame.reserve(8);
    for (const std::uint8_t b : {station, function, b2, b3, b4, b5})
        frame.append(char(b));
    appendCrc(frame);
    return frame;
}

QByteArray writeRegisterFrame(std::uint8_t station, std::uint8_t addressHigh, std::uint8_t addressLow,
                              std::uint8_t valueHigh, std::uint8_t valueLow) {
    return readFrame(station, 0x06, addressHigh, addressLow, valueHigh, valueLow);
}

QByteArray writeCoilFrame(std::uint8_t station, std::uint8_t addressHigh, std::uint8_t addressLow, bool on) {
    return readFrame(station, 0x05, addressHigh, addressLow, on ? 0xFF : 0x00, 0x00);
}

QByteArray writeRegistersFrame(std::uint8_t station, int startRegister, int regCount,
                               const QByteArray& dataBytes) {
    QByteArray frame(9 + 2 * regCount, '\0');
    frame[0] = char(station);
    frame[1] = char(0x10);
    frame[2] = char(startRegister / 256);
    frame[3] = char(startRegister % 256);
    frame[4] = char(regCount / 256);
    frame[5] = char(regCount % 256);
    frame[6] = char(2 * regCount);
    // Missing data bytes stay zero and surplus ones are ignored, so the length depends on regCount
    // alone.
    for (int i = 0; i < 2 * regCount && i < dataBytes.size(); ++i)
        frame[7 + i] = dataBytes[i];
    // The two CRC places are cut off first, because appendCrc covers everything in the frame and
    // adds its bytes at the end. With regCount 2, 13 bytes shrink to 11 and grow back to 13.
    frame.truncate(7 + 2 * regCount);
    appendCrc(frame);
    return frame;
}

} // namespace kt
