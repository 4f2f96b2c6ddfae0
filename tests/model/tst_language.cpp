/*
 * Checks how a language choice is stored as one line of text and how it turns into Chinese or
 * English. Lines are parsed and written in memory first, then through a file in a temporary
 * folder, where a failed read has to hand back both a usable choice and a reason. The rest feeds
 * locales, codes and environment values straight to the resolving functions, so the machine's own
 * settings play no part. In the file, locale and environment cases Chinese is the fallback, while
 * the bare parsers report an unknown value as nullopt.
 */
#include "model/language.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kt;

namespace {

TEST(LanguageSet, ReadsWhatItWritesAndTheHandWrittenForms) {
    for (const LanguageChoice choice :
         {LanguageChoice::Chinese, LanguageChoice::English, LanguageChoice::System})
        EXPECT_EQ(parseLanguageSet(languageSetLine(choice)), choice);
    EXPECT_EQ(languageSetLine(LanguageChoice::English), QByteArray("\"en\"\r\n"));
    const struct {
        QByteArray content;
        std::optional<LanguageChoice> choice;
    } cases[] = {
        {"en", LanguageChoice::English},
        {"\xEF\xBB\xBF\"zh\"\r\n", LanguageChoice::Chinese},
        {"  \" System \"  \n", LanguageChoice::System},
        {"EN\r\nzh\r\n", LanguageChoice::English},
        {"", std::nullopt},
        {"\"\"", std::nullopt},
        {"english", std::nullopt},
        {"\"en", std::nullopt},
    };
    // Spaces outside and inside the quotes are dropped and case is ignored, so "  \" System \"
    // \n" still means System. Only the first line counts: "EN\r\nzh\r\n" is English. An opening
    // quote without its partner makes the content unreadable.
    for (const auto& c : cases)
        EXPECT_EQ(parseLanguageSet(c.content), c.choice) << c.content.constData();
}

TEST(LanguageSet, MissingIsChineseUnreadableIsChineseWithAReason) {
    QTemporaryDir dir;
    QString error;
    EXPECT_EQ(readLanguageChoice(dir.path(), &error), LanguageChoice::Chinese);
    EXPECT_TRUE(error.isEmpty());

    ASSERT_TRUE(writeLanguageChoice(dir.path(), LanguageChoice::System, &error));
    EXPECT_EQ(readLanguageChoice(dir.path(), &error), LanguageChoice::System);
    EXPECT_TRUE(error.isEmpty());

    QFile file(dir.filePath(kLanguageFileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("fr\r\n");
    file.close();
    // The file opens and reads well, but "fr" names no choice. The result is the same as for a
    // missing file, and only the error tells the two apart.
    EXPECT_EQ(readLanguageChoice(dir.path(), &error), LanguageChoice::Chinese);
    EXPECT_TRUE(error.contains(kLanguageFileName)) << error.toStdString();
}

TEST(Language, FollowingTheSystemIsEnglishOnlyForAnEnglishLocale) {
    EXPECT_EQ(resolveLanguage(LanguageChoice::System, QLocale(QLocale::English, QLocale::UnitedKingdom)),
              Language::English);
    EXPECT_EQ(resolveLanguage(LanguageChoice::System, QLocale(QLocale::Chinese, QLocale::China)),
              Language::Chinese);
    EXPECT_EQ(resolveLanguage(LanguageChoice::System, QLocale(QLocale::German, QLocale::Germany)),
              Language::Chinese);
    EXPECT_EQ(resolveLanguage(LanguageChoice::Chinese, QLocale(QLocale::English)), Language::Chinese);
    EXPECT_EQ(resolveLanguage(LanguageChoice::English, QLocale(QLocale::Chinese)), Language::English);
    EXPECT_EQ(languageFromCode(QStringLiteral("en")), Language::English);
    EXPECT_EQ(languageFromCode(QStringLiteral("zh")), Language::Chinese);
    // Codes are matched exactly, unlike the text of the file, where "EN" is accepted.
    EXPECT_EQ(languageFromCode(QStringLiteral("EN")), std::nullopt);
}

TEST(Language, TheEnvironmentDecidesByTheFirstVariableSet) {
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language language;
    } cases[] = {
        {"", "", "", Language::Chinese},
        {"", "", "en_US.UTF-8", Language::English},
        {"", "", "zh_CN.UTF-8", Language::Chinese},
        {"", "en_GB.UTF-8", "zh_CN.UTF-8", Language::English},
        {"", "zh_CN.UTF-8", "en_US.UTF-8", Language::Chinese},
        {"zh_CN.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", Language::Chinese},
        {"en", "", "zh_CN.UTF-8", Language::English},
        {"", "", "C.UTF-8", Language::Chinese},
        {"", "", "de_DE.UTF-8", Language::Chinese},
        {"", "", "eo.UTF-8", Language::Chinese},
    };
    // An empty value counts as unset. With "", "en_GB.UTF-8", "zh_CN.UTF-8" the second value
    // decides and the third is not consulted. The "eo.UTF-8" row keeps a match on the first letter
    // alone from passing as English.
    for (const auto& c : cases)
        EXPECT_EQ(languageOfEnvironment(QString::fromLatin1(c.lcAll), QString::fromLatin1(c.lcMessages),
                                        QString::fromLatin1(c.lang)),
                  c.language)
            << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
}

} // namespace
