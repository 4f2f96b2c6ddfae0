#pragma once

#include "records/coverage.h"

#include <QString>

namespace kt {

// A length of time as people read it: "40 分钟", "12 小时", "1.5 小时", "31 天", "2.5 天".
QString durationText(std::int64_t seconds);
// "记录覆盖 12 小时，共 31 天".
QString coveredText(const PeriodCoverage& coverage);
// "缺 2 段：2024-05-01 00:00 至 05-17 08:30，2024-05-17 20:30 至 05-31 23:59"; "缺 0 段".
QString missingText(const PeriodCoverage& coverage);

} // namespace kt
