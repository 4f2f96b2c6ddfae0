#include "records/itemline.h"

#include "link/registermap.h"
#include "model/numbertext.h"

#include <QStringList>

#include <optional>

namespace kt {

namespace {
// An item line reads the two channel words of a record.
constexpr qsizetype kRecordBytes = recordBytes(2);

std::optional<std::int64_t> hexWord(const QString& word) {
    if (word.isEmpty() || word.size() > 8)
        return std::nullopt;
    for (const QChar c : word) {
        if (!c.isDigit() && !(c >= u'A' && c <= u'F') && !(c >= u'a' && c <= u'f'))
            return std::nullopt;
    }
    bool ok = false;
    const auto v = word.toLongLong(&ok, 16);
    return ok ? std::optional<std::int64_t>(v) : std::nullopt;
}
} // namespace

QString DoneData(const QString& recordText) {
    if (recordText.isEmpty())
        return {};
    // The text begins with a space, so word 0 is empty and the bytes are words 1 onward.
    const QStringList words = recordText.split(u' ');
    if (words.size() - 1 < kRecordBytes || words.at(1) != u"5B" || words.at(2) != u"5D")
        return {};

    static constexpr const char16_t* kUnits[] = {u"年", u"月", u"日", u"时", u"分", u"秒："};
    QString line;
    for (qsizetype i = 0; i < 6; ++i)
        line += words.at(3 + i) + QString::fromUtf16(kUnits[i]);
    for (qsizetype i = 9; i <= 13 && i + 1 < words.size(); i += 2) {
        const auto high = hexWord(words.at(i));
        const auto low = hexWord(words.at(i + 1));
        if (!high || !low)
            break;
        line += formatHundredths(*high * 256 + *low);
        line += QStringLiteral("  ");
    }
    return line;
}

} // namespace kt
