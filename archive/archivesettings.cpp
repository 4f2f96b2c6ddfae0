/*
 * Turns two small text formats, the archive's connection settings and the recorder names, into
 * values and back into bytes. Both parsers cut the content with lines() and each line with
 * entryFields(), then part ways: parseArchiveSet() gives up at the first bad entry,
 * parseRecorderNames() drops a bad line and counts it. The writers produce the same quoted form,
 * so their output goes back through the same two helpers. Nothing here opens a file or keeps state
 * between calls.
 */
#include "archive/archivesettings.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <QCoreApplication>

namespace kt {

namespace {

// Lends the free functions below a tr() with the context kt::ArchiveSettings, since that struct
// has none of its own.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::ArchiveSettings)
};

// Decimal digits with an optional minus sign, as the program writes numbers.
bool isWholeNumber(const QString& text) {
    const qsizetype start = text.startsWith(u'-') ? 1 : 0;
    // Refuses an empty text and a lone minus sign. Nine digits at most keep an accepted number
    // within int: 999999999 is below 2147483647.
    if (text.size() == start || text.size() > start + 9)
        return false;
    return std::all_of(text.begin() + start, text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The fields of one entry: quoted texts (no quote inside) or bare numbers, separated by commas. Nothing
// when the line is not of that form.
std::optional<QStringList> entryFields(const QString& line) {
    QStringList fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    // Each turn starts with i on the first character of a field. For "port",5432 the closing quote
    // is at 5, i goes to the comma at 6, then to 7, and the bare number ends at 11, the line's
    // length. A comma at the very end starts one more, empty field, which is no number, so the
    // line fails.
    while (true) {
        if (i < n && line.at(i) == u'"') {
            const qsizetype close = line.indexOf(u'"', i + 1);
            if (close < 0)
                return std::nullopt;
            fields << line.mid(i + 1, close - i - 1);
            i = close + 1;
        } else {
            qsizetype end = line.indexOf(u',', i);
            if (end < 0)
                end = n;
            // Spaces around a bare number are dropped; a space before or after a quoted text makes
            // the line fail.
            const QString bare = line.mid(i, end - i).trimmed();
            if (!isWholeNumber(bare))
                return std::nullopt;
            fields << bare;
            i = end;
        }
        if (i == n)
            return fields;
        if (line.at(i) != u',')
            return std::nullopt;
        ++i;
    }
}

// A whole number from low to high; nothing for another text.
std::optional<int> numberFrom(const QString& value, int low, int high) {
    bool ok = false;
    // The value may have been a quoted text of any content, so toInt() has to report both
    // non-numbers and overflow here.
    const int number = value.toInt(&ok);
    if (!ok || number < low || number > high)
        return std::nullopt;
    return number;
}

// Accepts LF as well as CR LF. The CR has to go, or entryFields() would find it after a closing
// quote and refuse the line. Blank lines are left out, among them the empty piece after the last
// line break.
QStringList lines(const QByteArray& content) {
    QStringList result;
    for (QString line : QString::fromUtf8(content).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            result << line;
    }
    return result;
}

QByteArray entry(const QString& key, const QString& value) {
    return (u'"' + key + QStringLiteral("\",\"") + value + QStringLiteral("\"\r\n")).toUtf8();
}

QByteArray entry(const QString& key, int value) {
    return (u'"' + key + QStringLiteral("\",") + QString::number(value) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace

// Starts from the struct's defaults, so an absent entry keeps its default and empty content gives
// them all. When a key comes twice the later entry wins. On failure the settings read so far are
// dropped; *error is written only then, and may be null.
std::optional<ArchiveSettings> parseArchiveSet(const QByteArray& content, QString* error) {
    ArchiveSettings settings;
    const auto fail = [error](const QString& why) -> std::optional<ArchiveSettings> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    int lineNumber = 0;
    for (const QString& line : lines(content)) {
        ++lineNumber;
        const auto fields = entryFields(line);
        if (!fields || fields->size() != 2)
            return fail(Texts::tr("第%1行不是 \"名称\",\"值\" 的形式").arg(lineNumber));
        const QString& key = fields->at(0);
        const QString& value = fields->at(1);
        if (key == u"backend") {
            if (value == u"sqlite")
                settings.backend = ArchiveSettings::Backend::Sqlite;
            else if (value == u"postgresql")
                settings.backend = ArchiveSettings::Backend::PostgreSql;
            else
                return fail(Texts::tr("未知的档案类型 \"%1\"（可用 sqlite 或 postgresql）").arg(value));
        } else if (key == u"host") {
            settings.host = value;
        } else if (key == u"port") {
            const auto port = numberFrom(value, 1, 65535);
            if (!port)
                return fail(Texts::tr("端口 \"%1\" 不在 1 到 65535 之间").arg(value));
            settings.port = *port;
        } else if (key == u"database") {
            settings.database = value;
        } else if (key == u"user") {
            settings.user = value;
        } else if (key == u"importAfterPass") {
            settings.importAfterPass = value == u"1";
        } else if (key == u"lockWait") {
            const auto seconds = numberFrom(value, 1, 3600);
            if (!seconds)
                return fail(Texts::tr("等待时间 \"%1\" 不在 1 到 3600 秒之间").arg(value));
            settings.lockWaitSeconds = *seconds;
        } else {
            return fail(Texts::tr("未知的设置项 \"%1\"").arg(key));
        }
    }
    return settings;
}

// Host, port, database and user are written for SQLite too, so the connection survives a change of
// backend. An empty one becomes a pair of quotes, which entryFields() reads back as an empty text.
QByteArray archiveSetText(const ArchiveSettings& settings) {
    const bool pg = settings.backend == ArchiveSettings::Backend::PostgreSql;
    QByteArray text =
        entry(QStringLiteral("backend"), pg ? QStringLiteral("postgresql") : QStringLiteral("sqlite"));
    text += entry(QStringLiteral("host"), settings.host);
    text += entry(QStringLiteral("port"), settings.port);
    text += entry(QStringLiteral("database"), settings.database);
    text += entry(QStringLiteral("user"), settings.user);
    text += entry(QStringLiteral("importAfterPass"), settings.importAfterPass ? 1 : 0);
    // Written only when chosen, so that a file without it reads back as it was.
    if (settings.lockWaitSeconds != ArchiveSettings::kDefaultLockWaitSeconds)
        text += entry(QStringLiteral("lockWait"), settings.lockWaitSeconds);
    return text;
}

// A change to any of the four parts gives another key, under which an earlier password is not
// found. The single arg() call fills all places at once, so a %1 inside a user name stays as it
// is.
QString archivePasswordKey(const ArchiveSettings& settings) {
    return QStringLiteral("%1@%2:%3/%4")
        .arg(settings.user, settings.host, QString::number(settings.port), settings.database);
}

RecorderNames parseRecorderNames(const QByteArray& content, int* skipped) {
    RecorderNames names;
    int bad = 0;
    for (const QString& line : lines(content)) {
        const auto fields = entryFields(line);
        bool portOk = false;
        bool stationOk = false;
        if (fields && fields->size() == 3) {
            const RecorderKey key{fields->at(0).toInt(&portOk), fields->at(1).toInt(&stationOk)};
            const QString name = cleanRecorderName(fields->at(2));
            if (portOk && stationOk && !name.isEmpty()) {
                // A later line for the same port and station replaces the earlier name, and
                // neither counts as skipped.
                names.insert(key, name);
                continue;
            }
        }
        ++bad;
    }
    if (skipped)
        *skipped = bad;
    return names;
}

QByteArray recorderNamesText(const RecorderNames& names) {
    QList<RecorderKey> keys = names.keys();
    // QHash gives its keys in no fixed order; sorting makes equal names give equal bytes. The
    // comparison is numeric, so station 2 comes before station 10.
    std::sort(keys.begin(), keys.end(), [](const RecorderKey& a, const RecorderKey& b) {
        return a.port != b.port ? a.port < b.port : a.station < b.station;
    });
    QByteArray text;
    for (const RecorderKey& key : keys) {
        // The name goes in last: a %1 in it would otherwise be filled by a later arg().
        text += QStringLiteral("%1,%2,\"%3\"\r\n")
                    .arg(key.port)
                    .arg(key.station)
                    .arg(cleanRecorderName(names.value(key)))
                    .toUtf8();
    }
    return text;
}

QString defaultRecorderName(const RecorderKey& key) {
    return QStringLiteral("COM%1-%2号站").arg(key.port).arg(key.station);
}

// The format has no escape for a quote, so quotes are removed, while line breaks become spaces to
// keep words apart. Trimming comes last, so a break at either end leaves nothing behind.
QString cleanRecorderName(const QString& name) {
    QString clean = name;
    clean.remove(u'"');
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    return clean.trimmed();
}

} // namespace kt
