#pragma once

#include <QString>

#include <cstdint>

namespace kt {

// The time a download still needs at its pace so far, for the progress strip: "剩余约 40 秒",
// "剩余约 12 分 5 秒", "剩余约 2 小时 3 分". Empty before the first piece is done and once nothing is left.
// done and total count pieces (blocks, records); elapsedMs is the time the done pieces took.
QString timeLeftText(std::int64_t done, std::int64_t total, std::int64_t elapsedMs);

} // namespace kt
