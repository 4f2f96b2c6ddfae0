#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace kt {

// CRC-16/MODBUS computed bit by bit, apart from the program's own table-driven CRC, so that the
// recorder checks the program instead of sharing its mistakes.
std::uint16_t modbusCrc(QByteArrayView bytes);

// Appends the CRC of the whole frame, low byte first.
void appendModbusCrc(QByteArray& frame);

// Whether the frame ends in the CRC of the bytes before it.
bool endsInModbusCrc(QByteArrayView frame);

} // namespace kt
