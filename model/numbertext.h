#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace kt {

// Numbers as the operator types them into the window's fields: decimal text, an optional sign and
// decimal point, spaces around it allowed. Anything else (letters, empty text) is not a number.
std::optional<double> parseNumber(const QString& text);

// The whole part, rounded down (towards minus infinity), when it fits the range.
std::optional<std::int64_t> wholePart(const QString& text);
std::optional<std::int64_t> wholePartOf(double value);

// Rounded to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
std::optional<std::int64_t> roundedHalfEven(const QString& text);

// "#00.00": at least two integer digits, two decimals, a leading minus sign for negative values.
// The value is given in hundredths, already rounded.
QString formatHundredths(std::int64_t hundredths);

// raw / divisor in "#00.00", rounded half away from zero on the exact quotient (divisor != 0).
QString formatQuotient(std::int64_t raw, std::int64_t divisor);

// Text without the leading and trailing spaces (only the space character, as the fields use it).
QString trimSpaces(const QString& text);

} // namespace kt
