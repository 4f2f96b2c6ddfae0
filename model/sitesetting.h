#pragma once

#include <QByteArray>
#include <QString>

namespace kt {

// The site the program serves ("华东冷链 3 号库"), shown in the header of every report. site.set, beside
// comm.set in the program folder: one line of UTF-8 text in double quotes and CR LF.
inline const QString kSiteFileName = QStringLiteral("site.set");
inline constexpr int kMaxSiteLength = 100;

// The site of a site.set's content: the first line without its byte order mark, spaces and quotes.
QString parseSiteSet(const QByteArray& content);
QByteArray siteSetLine(const QString& site);

// Why a site cannot be saved (too long, a line break or another control character); empty when it can.
QString siteProblem(const QString& site);

// The site of site.set in the folder; empty when the file is missing, and when it cannot be read (the
// reason in *error).
QString readSite(const QString& programDir, QString* error);
// Saves the site (trimmed) atomically; an empty one is saved as empty. False with *error when the site
// has a problem or the file cannot be written.
[[nodiscard]] bool writeSite(const QString& programDir, const QString& site, QString* error);

} // namespace kt
