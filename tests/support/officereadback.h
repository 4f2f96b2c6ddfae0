#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <utility>

namespace kt {

// Files read back by LibreOffice headless, a reader that shares nothing with the program's writers.

using Sheet = QList<QStringList>;

// CSV rows of a comma-separated, double-quoted text.
inline Sheet parseCsv(const QString& text) {
    Sheet rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << std::exchange(cell, {});
        } else if (c == u'\n') {
            row << std::exchange(cell, {});
            rows << std::exchange(row, {});
        } else if (c != u'\r') {
            cell += c;
        }
    }
    if (!cell.isEmpty() || !row.isEmpty())
        rows << (row << cell);
    return rows;
}

// The first sheet as LibreOffice shows it (asShown) or as the cells hold it, through a fresh profile.
// inFilter names the import filter for files it should not guess ("CSV:44,34,76,1": comma, double quote,
// UTF-8, from line 1).
inline Sheet readBackWithOffice(const QString& workbook, bool asShown = true, const QString& inFilter = {}) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        qWarning("soffice (libreoffice-calc-nogui) is not installed");
        return {};
    }
    QTemporaryDir profile;
    QTemporaryDir out;
    const QString filter = QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,%1")
                               .arg(asShown ? QStringLiteral("true") : QStringLiteral("false"));
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{QStringLiteral("-env:UserInstallation=") +
                              QUrl::fromLocalFile(profile.path()).toString(),
                          QStringLiteral("--headless")};
    if (!inFilter.isEmpty())
        arguments << QStringLiteral("--infilter=") + inFilter;
    arguments << QStringLiteral("--convert-to") << filter << QStringLiteral("--outdir") << out.path()
              << workbook;
    office.start(soffice, arguments);
    if (!office.waitForFinished(120000)) {
        office.kill();
        qWarning("soffice did not finish");
        return {};
    }
    QFile csv(out.filePath(QFileInfo(workbook).completeBaseName() + QStringLiteral(".csv")));
    if (!csv.open(QIODevice::ReadOnly)) {
        qWarning("soffice wrote no CSV: %s", office.readAll().constData());
        return {};
    }
    return parseCsv(QString::fromUtf8(csv.readAll()));
}

} // namespace kt
