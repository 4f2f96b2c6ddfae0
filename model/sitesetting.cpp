/*
 * Reads, checks and saves the site name as one quoted line in the program folder. writeSite()
 * checks the text before it formats and replaces the file, and parseSiteSet() takes off the quotes
 * and line end that siteSetLine() adds. Both directions trim the name.
 */
#include "model/sitesetting.h"

#include "model/textfiles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::SiteSetting)
};
} // namespace

QString parseSiteSet(const QByteArray& content) {
    const QList<QByteArrayView> lines = textLines(content);
    if (lines.isEmpty())
        return {};
    QString site = QString::fromUtf8(lines.first()).trimmed();
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    // Quotes inside the name stay.
    if (site.size() >= 2 && site.startsWith(u'"') && site.endsWith(u'"'))
        site = site.mid(1, site.size() - 2).trimmed();
    return site;
}

QByteArray siteSetLine(const QString& site) {
    return '"' + site.trimmed().toUtf8() + "\"\r\n";
}

QString siteProblem(const QString& site) {
    const QString s = site.trimmed();
    if (s.size() > kMaxSiteLength)
        return Texts::tr("场所名称最多 %1 个字").arg(kMaxSiteLength);
    // Only the first line is read back, so a line break would cut the name short. The two Unicode
    // separators are not in the control category and are tested by name.
    for (const QChar c : s) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return Texts::tr("场所名称不能含换行或控制字符");
    }
    return {};
}

QString readSite(const QString& programDir, QString* error) {
    const QString path = programDir + u'/' + kSiteFileName;
    if (!QFileInfo::exists(path))
        return {};
    // An empty file also gives empty content, so only this text tells a failed read from an empty
    // site.
    QString readError;
    const QByteArray content = readWholeFile(path, &readError);
    if (!readError.isEmpty()) {
        *error = Texts::tr("无法读取%1（%2），报告中不写场所").arg(kSiteFileName, readError);
        return {};
    }
    return parseSiteSet(content);
}

bool writeSite(const QString& programDir, const QString& site, QString* error) {
    if (const QString problem = siteProblem(site); !problem.isEmpty()) {
        *error = problem;
        return false;
    }
    return writeFileAtomically(programDir + u'/' + kSiteFileName, siteSetLine(site), error);
}

} // namespace kt
