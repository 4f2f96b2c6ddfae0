/*
 * Turns a record table into one fixed text and hashes it, so that equal records give an equal
 * digest. recordsDigest hashes exactly what recordsCanonicalText returns, so a change to the
 * wording, the separators or the rounding here changes the digest of the same records.
 */
#include "records/recorddigest.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kt {

namespace {
void appendHundredths(QByteArray& out, double value) {
    if (!RecordTable::isValue(value))
        return;
    const long long h = std::llround(value * 100.0);
    char text[32];
    // The sign is written apart, since -5 / 100 is 0 and would lose it: -0.05 gives h = -5 and the
    // text "-0.05".
    const int n = std::snprintf(text, sizeof text, "%s%lld.%02lld", h < 0 ? "-" : "", std::llabs(h) / 100,
                                std::llabs(h) % 100);
    out.append(text, n);
}
} // namespace

QByteArray recordsCanonicalText(const QString& recorder, const RecordTable& table) {
    QByteArray out;
    out.reserve(64 + qsizetype(table.rowCount()) * 32);
    out += "kt3650-records-1\nrecorder=";
    out += recorder.toUtf8();
    out += "\ntypes=";
    for (int c = 0; c < table.channelCount(); ++c) {
        if (c > 0)
            out += ',';
        out += QByteArray::number(c < table.channelTypes.size() ? table.channelTypes.at(c) : -1);
    }
    out += '\n';
    for (int row = 0; row < table.rowCount(); ++row) {
        const std::int64_t t = table.times.at(row);
        if (t == RecordTable::kNoTime)
            continue;
        // For UTC the ISO text ends in "Z"; keeping 19 characters drops it.
        out += QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()).toString(Qt::ISODate).left(19).toLatin1();
        for (int c = 0; c < table.channelCount(); ++c) {
            // The comma comes even without a value, so that later channels keep their place.
            out += ',';
            if (row < table.values.at(c).size())
                appendHundredths(out, table.values.at(c).at(row));
        }
        out += '\n';
    }
    return out;
}

QString recordsDigest(const QString& recorder, const RecordTable& table) {
    return QString::fromLatin1(
        QCryptographicHash::hash(recordsCanonicalText(recorder, table), QCryptographicHash::Sha256).toHex());
}

} // namespace kt
