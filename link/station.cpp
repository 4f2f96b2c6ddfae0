#include "link/station.h"

#include "model/numbertext.h"

#include <cmath>

namespace kt {

Station Station::fromText(const QString& text) {
    const auto v = parseNumber(text);
    if (!v || *v != std::floor(*v) || *v < 1 || *v > 250)
        return {std::nullopt, tr("设备地址“%1”无效：应为1到250的整数，命令未发送").arg(text)};
    return of(std::uint8_t(*v));
}

} // namespace kt
