/*
 * Stores the operator's language choice, reduces it to Chinese or English and installs the
 * matching translators. A choice goes from readLanguageChoice through parseLanguageSet to
 * resolveLanguage, whose result InstalledTranslation can take. Reading and writing share the words
 * of choiceCode, so a written line parses back to the same choice. Chinese is the fallback when a
 * file, a locale or a translation gives no answer.
 */
#include "model/language.h"

#include "model/textfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLoggingCategory>

#include <QCoreApplication>

namespace kt {

namespace {
// Gives code outside a QObject a tr() that looks its texts up in the context kt::Language.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Language)
};
} // namespace

namespace {

Q_LOGGING_CATEGORY(lcLanguage, "kt.model.language")

struct LanguageTexts {
    Q_DECLARE_TR_FUNCTIONS(kt::Language)
};

const QString kProgramTranslation = QStringLiteral("kt3650_en");

QString choiceCode(LanguageChoice choice) {
    switch (choice) {
    case LanguageChoice::Chinese:
        return QStringLiteral("zh");
    case LanguageChoice::English:
        return QStringLiteral("en");
    case LanguageChoice::System:
        break;
    }
    return QStringLiteral("system");
}

} // namespace

std::optional<LanguageChoice> parseLanguageSet(const QByteArray& content) {
    const QList<QByteArrayView> lines = textLines(content);
    if (lines.isEmpty())
        return std::nullopt;
    // Spaces are trimmed outside the quotes and again inside them, and case is ignored: a line
    // holding " EN " in quotes ends up as en.
    QByteArray word = lines.first().trimmed().toByteArray();
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (word.size() >= 2 && word.startsWith('"') && word.endsWith('"'))
        word = word.mid(1, word.size() - 2).trimmed();
    word = word.toLower();
    for (const LanguageChoice choice :
         {LanguageChoice::Chinese, LanguageChoice::English, LanguageChoice::System}) {
        if (word == choiceCode(choice).toLatin1())
            return choice;
    }
    return std::nullopt;
}

QByteArray languageSetLine(LanguageChoice choice) {
    return '"' + choiceCode(choice).toLatin1() + "\"\r\n";
}

// error is written only when an existing file cannot be used, and is not cleared otherwise. It
// must not be null, as it is dereferenced without a test.
LanguageChoice readLanguageChoice(const QString& programDir, QString* error) {
    const QString path = programDir + u'/' + kLanguageFileName;
    if (!QFileInfo::exists(path))
        return LanguageChoice::Chinese;
    QString readError;
    const QByteArray content = readWholeFile(path, &readError);
    // The error text decides, not empty content: an empty file can be read, and is reported below
    // as naming no choice.
    if (!readError.isEmpty()) {
        *error = LanguageTexts::tr("无法读取%1（%2），界面使用中文").arg(kLanguageFileName, readError);
        return LanguageChoice::Chinese;
    }
    if (const auto choice = parseLanguageSet(content))
        return *choice;
    *error = LanguageTexts::tr("%1的内容无法识别，界面使用中文").arg(kLanguageFileName);
    return LanguageChoice::Chinese;
}

bool writeLanguageChoice(const QString& programDir, LanguageChoice choice, QString* error) {
    return writeFileAtomically(programDir + u'/' + kLanguageFileName, languageSetLine(choice), error);
}

// The match is exact and case-sensitive, and "system" gives nothing here.
std::optional<Language> languageFromCode(const QString& code) {
    if (code == QLatin1String("zh"))
        return Language::Chinese;
    if (code == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

Language languageOfLocale(const QLocale& locale) {
    return locale.language() == QLocale::English ? Language::English : Language::Chinese;
}

Language resolveLanguage(LanguageChoice choice, const QLocale& system) {
    switch (choice) {
    case LanguageChoice::Chinese:
        return Language::Chinese;
    case LanguageChoice::English:
        return Language::English;
    case LanguageChoice::System:
        break;
    }
    return languageOfLocale(system);
}

// The first non-empty value ends the search even when it names neither language: LC_ALL "C" with
// LANG "en_US.UTF-8" gives Chinese. Requiring "_" or "." after "en" keeps out longer codes that
// merely begin with these letters.
Language languageOfEnvironment(const QString& lcAll, const QString& lcMessages, const QString& lang) {
    for (const QString& value : {lcAll, lcMessages, lang}) {
        if (value.isEmpty())
            continue;
        // "C" and "POSIX" name no language: the tool's own, Chinese.
        return value == QLatin1String("en") || value.startsWith(QLatin1String("en_")) ||
                       value.startsWith(QLatin1String("en."))
                   ? Language::English
                   : Language::Chinese;
    }
    return Language::Chinese;
}

// cleanPath resolves ".." in the text alone, so /opt/app/bin gives /opt/app/bin/translations and
// /opt/app/share/kt3650/translations, whether they exist or not.
QStringList translationFolders(const QString& executableDir) {
    const QDir dir(executableDir);
    return {QDir::cleanPath(dir.filePath(QStringLiteral("translations"))),
            QDir::cleanPath(dir.filePath(QStringLiteral("../share/kt3650/translations")))};
}

// The application object must exist before this runs. Chinese needs no program translation, since
// the source texts are Chinese already.
InstalledTranslation::InstalledTranslation(Language language, const QString& executableDir)
    : m_language(language) {
    // installTranslator does not take ownership, so the pointer is kept in m_translators. The
    // translator itself stays in place when the vector grows.
    const auto install = [this](std::unique_ptr<QTranslator> translator) {
        QCoreApplication::installTranslator(translator.get());
        m_translators.push_back(std::move(translator));
    };
    if (language == Language::English) {
        const QStringList folders = translationFolders(executableDir);
        auto own = std::make_unique<QTranslator>();
        bool found = false;
        for (const QString& folder : folders) {
            if (own->load(kProgramTranslation, folder)) {
                found = true;
                break;
            }
        }
        if (found) {
            install(std::move(own));
        } else {
            // Changed before Qt's translator is chosen, so that the standard dialogs do not appear
            // in English beside a Chinese interface.
            m_language = Language::Chinese;
            m_problems << LanguageTexts::tr("找不到英文翻译 %1.qm（已查找 %2），界面使用中文")
                              .arg(kProgramTranslation, folders.join(Texts::tr("、")));
        }
    }
    // Qt's own texts (file dialogs, the buttons of message boxes) in the same language.
    auto qtbase = std::make_unique<QTranslator>();
    const bool english = m_language == Language::English;
    const QLocale locale(english ? QLocale::English : QLocale::Chinese,
                         english ? QLocale::UnitedStates : QLocale::China);
    // load tries the full locale name first and then shorter ones, so qtbase_en is found for
    // en_US. A failure here is only logged and does not reach problems().
    if (qtbase->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        install(std::move(qtbase));
    else
        qCWarning(lcLanguage) << "Qt's translation for" << locale.name() << "not found in"
                              << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& problem : std::as_const(m_problems))
        qCWarning(lcLanguage).noquote() << problem;
}

// The body runs before the members are destroyed, so each translator is removed from the
// application while it still exists.
InstalledTranslation::~InstalledTranslation() {
    for (const auto& translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
}

} // namespace kt
