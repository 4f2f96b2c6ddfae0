/*
 * Parses the operator's station text, checking whole number and range before the cast narrows it
 * to a byte.
 */
#include "link/station.h"

#include "model/numbertext.h"

#include <cmath>

namespace kt {

Station Station::fromText(const QString& text) {
    const auto v = parseNumber(text);
    if (!v || *v != std::floor(*v) || *v < 1 || *v > 250)
        return {std::nullopt, text};
    return of(std::uint8_t(*v));
}

} // namespace kt
