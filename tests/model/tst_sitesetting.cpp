/*
 * Checks the site name: how its one-line file is parsed and written, which names are refused, and
 * what a failed save or read leaves behind. The first test works on values in memory, the second
 * on a real file in a temporary folder. There an empty name may mean either that no file exists or
 * that it could not be read, and only the error text separates the two.
 */
#include "model/sitesetting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kt;

namespace {

TEST(SiteSet, HandWrittenFormsAndWhatIsRefused) {
    const struct {
        QByteArray content;
        QString site;
    } cases[] = {
        {"\"华东冷链 3 号库\"\r\n", QStringLiteral("华东冷链 3 号库")},
        {"\xEF\xBB\xBF  Lab A  \n", QStringLiteral("Lab A")},
        {"\"\"\r\n", QString()},
        {"", QString()},
        {"一号库\r\n二号库\r\n", QStringLiteral("一号库")},
        {"\"quoted \"inside\"\"", QStringLiteral("quoted \"inside\"")},
    };
    // Only the outer pair of quotes is removed, so quotes inside the name survive, and a second
    // line is ignored. Unlike a language file, an empty file is valid here and means no name.
    for (const auto& c : cases)
        EXPECT_EQ(parseSiteSet(c.content), c.site) << c.content.constData();
    EXPECT_EQ(siteSetLine(QStringLiteral(" 一号库 ")), QByteArray("\"一号库\"\r\n"));

    // The limit is inclusive: a name of exactly kMaxSiteLength characters passes and one more is
    // refused.
    EXPECT_TRUE(siteProblem(QString(kMaxSiteLength, u'库')).isEmpty());
    EXPECT_FALSE(siteProblem(QString(kMaxSiteLength + 1, u'库')).isEmpty());
    EXPECT_FALSE(siteProblem(QStringLiteral("一号库\n二号库")).isEmpty());
    EXPECT_FALSE(siteProblem(QStringLiteral("a\x01z")).isEmpty());
}

TEST(SiteSet, SavedReadBackRefusedLeavesTheOldOne) {
    QTemporaryDir dir;
    QString error;
    EXPECT_TRUE(readSite(dir.path(), &error).isEmpty());
    EXPECT_TRUE(error.isEmpty());
    ASSERT_TRUE(writeSite(dir.path(), QStringLiteral("华东冷链 3 号库"), &error));
    EXPECT_EQ(readSite(dir.path(), &error), QStringLiteral("华东冷链 3 号库"));
    QFile file(dir.filePath(kSiteFileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\"华东冷链 3 号库\"\r\n"));
    file.close();

    // A line break would spread the name over two lines, and reading takes only the first. The
    // save is refused before the stored name is lost.
    EXPECT_FALSE(writeSite(dir.path(), QStringLiteral("一\r\n二"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readSite(dir.path(), &error), QStringLiteral("华东冷链 3 号库"));

    ASSERT_TRUE(file.remove());
    ASSERT_TRUE(QDir(dir.path()).mkdir(kSiteFileName)); // a folder in its place cannot be read
    error.clear();
    EXPECT_TRUE(readSite(dir.path(), &error).isEmpty());
    EXPECT_TRUE(error.contains(kSiteFileName)) << error.toStdString();
}

} // namespace
