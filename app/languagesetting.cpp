/*
 * Reads and saves the language choice in the program's directory and tells the operator when it
 * applies, without switching the running program.
 */
#include "app/languagesetting.h"

#include "app/mainmodel.h"

#include <QCoreApplication>

namespace kt {

LanguageSetting::LanguageSetting(MainModel& model, ProgramEnvironment env, Language inUse)
    : m_model(model)
    , m_env(std::move(env))
    , m_inUse(inUse) {}

LanguageChoice LanguageSetting::saved() const {
    QString ignored; // told once at the start
    return readLanguageChoice(m_env.programDir, &ignored);
}

void LanguageSetting::choose(LanguageChoice choice) {
    QString error;
    if (!writeLanguageChoice(m_env.programDir, choice, &error)) {
        m_model.showMessage({tr("系统提示"), tr("语言设置保存失败"), Message::Icon::Warning,
                             m_env.filePath(kLanguageFileName) + tr("：") + error});
        return;
    }
    // The resolved languages are compared, so a different choice that leads to the language
    // already in use announces no restart.
    m_model.note(resolveLanguage(choice) == m_inUse ? tr("语言设置已保存")
                                                    : tr("语言设置已保存，下次启动程序时生效"));
}

} // namespace kt
