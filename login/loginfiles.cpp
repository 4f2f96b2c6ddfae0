/*
 * Reads and writes the line format shared by the login files: two quoted UTF-8 fields separated by
 * a comma. Content is split into lines, each is stripped of its terminator and parsed, and entries
 * keep their line index so that callers can refer back to the file. A malformed line is logged and
 * skipped without spoiling the rest.
 */
#include "login/loginfiles.h"

#include "login/loginlog.h"
#include "model/textfiles.h"

#include <QStringDecoder>

#include <algorithm>

namespace kt {

Q_LOGGING_CATEGORY(lcLogin, "kt.login")

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Moves pos past spaces and tabs.
void skipBlanks(QByteArrayView line, qsizetype& pos) {
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
}

// A field in double quotes starting at pos; pos ends after the closing quote.
std::optional<QByteArrayView> takeQuotedField(QByteArrayView line, qsizetype& pos) {
    if (pos >= line.size() || line[pos] != '"')
        return std::nullopt;
    const qsizetype begin = pos + 1;
    // There is no escape for a quote: the next one ends the field, which is why isWritableField()
    // refuses quotes.
    const qsizetype end = line.indexOf('"', begin);
    if (end < 0)
        return std::nullopt;
    pos = end + 1;
    // A view into the caller's line, valid only as long as those bytes are.
    return line.sliced(begin, end - begin);
}

std::optional<QString> decodeField(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    // Malformed UTF-8 rejects the field; otherwise replacement characters would pass for part of a
    // name or password.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isBlankLine(QByteArrayView line) {
    // An empty line counts as blank too, since all_of is true for an empty range.
    return std::all_of(line.begin(), line.end(), [](char c) { return isBlank(c) || c == '\r'; });
}

} // namespace

bool isWritableField(const QString& field) {
    return !field.contains(u'"') && !field.contains(u'\r') && !field.contains(u'\n');
}

std::optional<LoginEntry> parseLoginLine(QByteArrayView line) {
    qsizetype pos = 0;
    skipBlanks(line, pos);
    const auto name = takeQuotedField(line, pos);
    if (!name)
        return std::nullopt;
    skipBlanks(line, pos);
    if (pos >= line.size() || line[pos] != ',')
        return std::nullopt;
    ++pos;
    skipBlanks(line, pos);
    const auto password = takeQuotedField(line, pos);
    if (!password)
        return std::nullopt;
    skipBlanks(line, pos);
    // Anything left after the second field rejects the whole line, as in "a","b",c.
    if (pos != line.size() || name->contains('\r') || password->contains('\r'))
        return std::nullopt;
    auto nameText = decodeField(*name);
    auto passwordText = decodeField(*password);
    if (!nameText || !passwordText)
        return std::nullopt;
    return LoginEntry{std::move(*nameText), std::move(*passwordText)};
}

QByteArray formatLoginEntry(const LoginEntry& entry) {
    // The assertion is compiled out of release builds, so callers must check the fields
    // beforehand, as failedLoginsText() does for names.
    Q_ASSERT(isWritableField(entry.name) && isWritableField(entry.password));
    return '"' + entry.name.toUtf8() + "\",\"" + entry.password.toUtf8() + "\"\r\n";
}

QList<QByteArray> splitLines(const QByteArray& content) {
    QList<QByteArray> lines;
    for (const QByteArrayView line : linesWithEnds(content))
        lines.append(line.toByteArray());
    return lines;
}

QByteArrayView lineText(const QList<QByteArray>& lines, qsizetype index) {
    const QByteArrayView text = withoutTerminator(lines[index]);
    return index == 0 ? withoutByteOrderMark(text) : text;
}

QList<NumberedEntry> readLoginEntries(const QByteArray& content, const QString& fileName,
                                      qsizetype maxEntries, QList<int>* skipped) {
    QList<NumberedEntry> entries;
    const QList<QByteArray> lines = splitLines(content);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Only parsed entries count towards the limit, not blank or skipped lines; a negative
        // limit means none.
        if (maxEntries >= 0 && entries.size() >= maxEntries)
            break;
        const QByteArrayView line = lineText(lines, i);
        if (isBlankLine(line))
            continue;
        if (auto entry = parseLoginLine(line)) {
            // The stored index counts from 0 and includes blank and skipped lines; the log and the
            // skipped list count from 1.
            entries.append({i, std::move(*entry)});
            continue;
        }
        qCWarning(lcLogin).nospace().noquote()
            << fileName << " line " << i + 1 << ": not two quoted fields separated by a comma; skipped";
        if (skipped)
            skipped->append(int(i + 1));
    }
    return entries;
}

} // namespace kt
