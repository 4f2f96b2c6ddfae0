#include "records/rawdatafiles.h"

#include <QList>
#include <QStringView>

#include <optional>

namespace kt {

namespace {

// The entries of a page.txt: every line a double quote, text without quotes, a double quote; the last line
// may be left open. Nothing when a line is not such an entry.
std::optional<QString> joinedEntries(const QString& text) {
    QString joined;
    joined.reserve(text.size());
    bool any = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (line.size() < 2 || line.front() != u'"' || line.back() != u'"')
            return std::nullopt;
        const QStringView inner = line.sliced(1, line.size() - 2);
        if (inner.contains(u'"'))
            return std::nullopt;
        joined += inner;
        any = true;
    }
    if (!any)
        return std::nullopt;
    return joined;
}
} // namespace

QString rawTextOfFile(const QByteArray& content) {
    QString text = QString::fromUtf8(content);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (auto joined = joinedEntries(text))
        return *joined;
    return text;
}

} // namespace kt
