#pragma once

#include <QString>

namespace kt {

// A full record memory as the all-pages download leaves it in the raw data area: 65,600 bytes, 5,466
// minute records of 12 bytes from 2024-05-17 00:00 on, the bytes after the last record erased (FF).
constexpr int kMemoryBytes = 65600;
constexpr int kRecords = kMemoryBytes / 12;

QString fullMemory();

} // namespace kt
