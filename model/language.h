#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <optional>
#include <vector>

namespace kt {

// The interface language. Chinese is the language of the source texts; English comes from the program's
// translation. Files written for other programs (settings, page.txt, data.txt, the workbook, CSV, the
// archive) never change with it.
enum class Language { Chinese, English };

// What the operator chose in "语言 / Language": one of the two, or the system's language.
enum class LanguageChoice { Chinese, English, System };

// language.set, beside comm.set in the program folder: one quoted word and CR LF, "zh", "en" or "system".
inline const QString kLanguageFileName = QStringLiteral("language.set");

// Nothing when the content names no choice; a byte order mark, spaces and the quotes are allowed.
std::optional<LanguageChoice> parseLanguageSet(const QByteArray& content);
QByteArray languageSetLine(LanguageChoice choice);

// The choice of language.set in the folder; 中文 when the file is missing. A file that cannot be read or
// names no choice gives 中文 too, with the reason in *error.
LanguageChoice readLanguageChoice(const QString& programDir, QString* error);
[[nodiscard]] bool writeLanguageChoice(const QString& programDir, LanguageChoice choice, QString* error);

// "zh" or "en", as --lang takes them.
std::optional<Language> languageFromCode(const QString& code);

// "follow the system": English for an English locale, Chinese otherwise.
Language languageOfLocale(const QLocale& locale);
Language resolveLanguage(LanguageChoice choice, const QLocale& system = QLocale::system());

// The command-line tool's language from its environment: the first of LC_ALL, LC_MESSAGES and LANG that is
// set and not empty decides, as for any POSIX program; English when it names English ("en_GB.UTF-8").
Language languageOfEnvironment(const QString& lcAll, const QString& lcMessages, const QString& lang);

// The translators of one language, installed on the application while this object lives: the program's
// own (kt3650_en.qm) and Qt's for the standard dialogs (qtbase_zh_CN.qm or qtbase_en.qm).
class InstalledTranslation {
public:
    // The program's translation is looked up in <executable folder>/translations (a build or an unpacked
    // folder) and then in <executable folder>/../share/kt3650/translations (an installation).
    InstalledTranslation(Language language, const QString& executableDir);
    ~InstalledTranslation();
    InstalledTranslation(const InstalledTranslation&) = delete;
    InstalledTranslation& operator=(const InstalledTranslation&) = delete;

    Language language() const { return m_language; }
    // What could not be loaded ("kt3650_en.qm not found in …"); empty when all was found.
    const QStringList& problems() const { return m_problems; }

private:
    Language m_language;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    QStringList m_problems;
};

// The folders searched for the program's translation, in order.
QStringList translationFolders(const QString& executableDir);

} // namespace kt
