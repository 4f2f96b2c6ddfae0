/*
 * Turns typed decimal text into numbers, and scaled integers into text with two decimals. Text
 * enters through parseNumber(), and the whole-number functions then share one range check before
 * they convert to an integer. In the other direction formatQuotient() rounds in integer arithmetic
 * and leaves the layout to formatHundredths().
 */
#include "model/numbertext.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace kt {

std::optional<double> parseNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only digits, one point and a leading sign: QLocale alone would also take "1e3", "inf" or "nan".
    bool digits = false;
    bool point = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // isDigit() also accepts the digits of other scripts, so the code point is limited to
        // ASCII as well.
        if (c.isDigit() && c.unicode() < 128)
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else if ((c == u'-' || c == u'+') && i == 0)
            continue;
        else
            return std::nullopt;
    }
    // Texts such as "-" or "." pass the character test without holding a number.
    if (!digits)
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

static std::optional<std::int64_t> toInt64(double v) {
    // 2^62 keeps every caller's arithmetic (× 256, + 1) far from overflow.
    constexpr double limit = 4.6e18;
    // Converting a double outside the integer's range is undefined, so the test comes first; its
    // negated form also turns NaN away.
    if (!(v > -limit && v < limit))
        return std::nullopt;
    return static_cast<std::int64_t>(v);
}

std::optional<std::int64_t> wholePart(const QString& text) {
    const auto v = parseNumber(text);
    if (!v)
        return std::nullopt;
    return wholePartOf(*v);
}

std::optional<std::int64_t> wholePartOf(double value) {
    return toInt64(std::floor(value));
}

std::optional<std::int64_t> roundedHalfEven(const QString& text) {
    const auto v = parseNumber(text);
    if (!v)
        return std::nullopt;
    return toInt64(std::nearbyint(*v)); // the default rounding mode is to nearest, ties to even
}

QString formatHundredths(std::int64_t hundredths) {
    const bool negative = hundredths < 0;
    // Negating in unsigned arithmetic works for the smallest int64 too, whose positive counterpart
    // does not fit in the signed type.
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - static_cast<std::uint64_t>(hundredths)
                                             : static_cast<std::uint64_t>(hundredths);
    const std::uint64_t whole = magnitude / 100;
    const std::uint64_t cents = magnitude % 100;
    QString out;
    if (negative)
        out += u'-';
    // The sign is written separately because the whole part may be 0: -5 gives "-00.05".
    out += QStringLiteral("%1.%2").arg(whole, 2, 10, QChar(u'0')).arg(cents, 2, 10, QChar(u'0'));
    return out;
}

QString formatQuotient(std::int64_t raw, std::int64_t divisor) {
    if (divisor < 0) {
        raw = -raw;
        divisor = -divisor;
    }
    const std::int64_t n = raw * 100;
    std::int64_t q = n / divisor;
    const std::int64_t r = n % divisor;
    // The sign comes from n, since q may be 0. For -5 / 1000, n is -500, q is 0 and r is -500;
    // twice 500 reaches the divisor, so q becomes -1 and the text "-00.01".
    if (2 * (r < 0 ? -r : r) >= divisor)
        q += (n < 0) ? -1 : 1;
    return formatHundredths(q);
}

QString trimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace kt
