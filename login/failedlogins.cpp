/*
 * Converts the table of failed logins to and from its file text, and works out how long the next
 * attempt must wait. Reading skips bad lines, and writing limits the number of names, so the table
 * stays usable and bounded.
 */
#include "login/failedlogins.h"

#include "login/loginfiles.h"
#include "login/loginlog.h"

#include <QDateTime>

#include <algorithm>

namespace kt {

FailedLoginTable parseFailedLogins(const QByteArray& content) {
    FailedLoginTable table;
    for (const NumberedEntry& e : readLoginEntries(content, QString::fromLatin1(kFailedLoginsFileName))) {
        // Without a comma the index is -1, and left(-1) returns the whole field; the comma test
        // below is what rejects a lone "3".
        const qsizetype comma = e.entry.password.indexOf(u',');
        bool countOk = false;
        const int count = e.entry.password.left(comma).toInt(&countOk);
        const QDateTime last = QDateTime::fromString(e.entry.password.mid(comma + 1), Qt::ISODateWithMs);
        if (comma < 0 || !countOk || count < 1 || !last.isValid()) {
            qCWarning(lcLogin).nospace().noquote() << kFailedLoginsFileName << " line " << e.lineIndex + 1
                                                   << ": not a count and a time; skipped";
            continue;
        }
        // A later line for the same name replaces the earlier one.
        table.insert(e.entry.name, {count, last.toMSecsSinceEpoch()});
    }
    return table;
}

QByteArray failedLoginsText(const FailedLoginTable& table) {
    QList<QString> names;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        // Filtered before the limit is applied, so names that cannot be written take no places
        // from others.
        if (isWritableField(it.key()) && !it.key().isEmpty())
            names.append(it.key());
    }
    if (names.size() > kMaxFailedLoginNames) {
        // Latest failures come first, so resize() drops the oldest; the second sort then restores
        // name order.
        std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
            return table.value(a).lastFailureMs > table.value(b).lastFailureMs;
        });
        names.resize(kMaxFailedLoginNames);
    }
    std::sort(names.begin(), names.end());
    QByteArray text;
    for (const QString& name : names) {
        const FailedLogins f = table.value(name);
        const QString last =
            QDateTime::fromMSecsSinceEpoch(f.lastFailureMs, Qt::UTC).toString(Qt::ISODateWithMs);
        text += formatLoginEntry({name, QStringLiteral("%1,%2").arg(f.count).arg(last)});
    }
    return text;
}

std::chrono::milliseconds delayAfterFailures(int failedInRow) {
    // One failure gives 1 s and five give 1000 << 4 = 16 s; six give 32 s, cut to 30 s. The clamp
    // also keeps the shift valid for a count of 0 or a huge one.
    const int doublings = std::clamp(failedInRow - 1, 0, 5);
    return std::min(std::chrono::milliseconds(1000LL << doublings), std::chrono::milliseconds(30'000));
}

std::chrono::milliseconds waitLeft(const FailedLogins& failures, std::chrono::milliseconds now) {
    // With the last failure capped at now, a clock set back an hour leaves the plain delay, not an
    // hour more.
    const std::chrono::milliseconds last(std::min(failures.lastFailureMs, qint64(now.count())));
    return std::max(last + delayAfterFailures(failures.count) - now, std::chrono::milliseconds(0));
}

} // namespace kt
