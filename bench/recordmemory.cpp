#include "bench/recordmemory.h"

namespace kt {

namespace {
QString hexByte(int b) {
    return QStringLiteral(" %1").arg(b, 2, 16, QChar(u'0')).toUpper();
}

int bcd(int n) {
    return (n / 10) * 16 + n % 10;
}
} // namespace

// The record memory as the all-pages download leaves it, minute records from 2024-05-17 00:00 on, the
// bytes after the last record erased (FF).
QString fullMemory() {
    QString text;
    text.reserve(kMemoryBytes * 3);
    for (int r = 0; r < kRecords; ++r) {
        const int minutes = r;
        const int temperature = (r * 7) % 2000 - 300; // -3.00 .. 16.99 °C: negative words too
        const int moisture = 2000 + (r * 13) % 4000;
        const int tWord = temperature < 0 ? 65536 + temperature : temperature;
        const int bytes[12] = {0x5B,
                               0x5D,
                               0x24,
                               0x05,
                               bcd(17 + minutes / 1440),
                               bcd(minutes / 60 % 24),
                               bcd(minutes % 60),
                               0x00,
                               tWord >> 8,
                               tWord & 0xFF,
                               moisture >> 8,
                               moisture & 0xFF};
        for (const int b : bytes)
            text += hexByte(b);
    }
    for (int b = kRecords * 12; b < kMemoryBytes; ++b)
        text += hexByte(0xFF);
    return text;
}

} // namespace kt
