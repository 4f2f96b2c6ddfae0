/*
 * Builds fixed texts of the channel profiles and of a report's stated content and hashes them with
 * SHA-256. The report text carries the digests of the records and profiles, not their contents, so
 * both must be filled in before reportContentDigest is called; a change in either digest then
 * changes the report's.
 */
#include "records/reportdigest.h"

#include <QCryptographicHash>
#include <QJsonDocument>

namespace kt {

namespace {
QByteArray sha256Hex(const QByteArray& text) {
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
}

// The shortest text that reads back as the same double, so that no difference between two values
// is rounded away.
QByteArray numberText(double v) {
    return QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
}

// "-" keeps a missing limit apart from a limit of 0.
QByteArray limitText(const std::optional<double>& v) {
    return v ? numberText(*v) : QByteArray("-");
}

QByteArray dateText(const QDate& d) {
    return d.isValid() ? d.toString(Qt::ISODate).toLatin1() : QByteArray("-");
}

// A free text on one line: a backslash as "\\", a line feed as "\n", a semicolon as "\;".
QByteArray escaped(const QString& text) {
    QByteArray out;
    // Going byte by byte is sound in UTF-8, where the bytes of a longer character never equal
    // these ASCII signs. A typed backslash and n become "\\n", a real line feed "\n", so the two
    // stay distinct.
    for (const char c : text.toUtf8()) {
        if (c == '\\' || c == ';')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}
} // namespace

QByteArray profilesCanonicalText(const TableAnalysis& analysis) {
    QByteArray out = "kt3650-profiles-1\n";
    for (const ChannelAnalysis& c : analysis.channels) {
        for (const ChannelProfile& p : c.profiles) {
            // The order of the fields and of the profiles is part of the text: the same profiles
            // in another order give another digest.
            out += "channel=" + QByteArray::number(c.channel + 1);
            out += ";from=" + (p.validFrom == RecordTable::kNoTime ? QByteArray("-")
                                                                   : QByteArray::number(qint64(p.validFrom)));
            out += ";place=" + escaped(p.place);
            out += ";low=" + limitText(p.low);
            out += ";high=" + limitText(p.high);
            out += ";delay=" + QByteArray::number(p.alarmDelayMinutes);
            out += ";cumulative=" + QByteArray(p.cumulative ? "1" : "0");
            out += ";offset=" + numberText(p.calibration.offset);
            out += ";gain=" + numberText(p.calibration.gain);
            out += ";certificate=" + escaped(p.calibration.certificate);
            out += ";calibrated=" + dateText(p.calibration.calibrated);
            out += ";due=" + dateText(p.calibration.due);
            out += '\n';
        }
    }
    return out;
}

QString profilesDigest(const TableAnalysis& analysis) {
    return QString::fromLatin1(sha256Hex(profilesCanonicalText(analysis)));
}

QByteArray reportCanonicalText(const ReportStatedContent& content) {
    QByteArray out = "kt3650-report-1\n";
    out += "records=" + content.recordsDigest.toLatin1() + '\n';
    out += "profiles=" + content.profilesDigest.toLatin1() + '\n';
    // Compact JSON has no line breaks, so the figures stay on one line.
    out += "figures=" + QJsonDocument(content.figures).toJson(QJsonDocument::Compact) + '\n';
    out += "program=" + content.program.toUtf8() + ' ' + content.version.toUtf8() + '\n';
    return out;
}

QString reportContentDigest(const ReportStatedContent& content) {
    return QString::fromLatin1(sha256Hex(reportCanonicalText(content)));
}

} // namespace kt
