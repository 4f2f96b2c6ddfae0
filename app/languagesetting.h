#pragma once

#include "model/language.h"
#include "model/programenvironment.h"

#include <QCoreApplication>

namespace kt {

class MainModel;

// "语言 / Language" on the page "仪器设置": the choice is saved in language.set at once and applies from
// the next start, when both windows are built in the new language.
class LanguageSetting {
    Q_DECLARE_TR_FUNCTIONS(kt::LanguageSetting)
public:
    // inUse: the language of this run (from --lang, the saved choice or the system).
    LanguageSetting(MainModel& model, ProgramEnvironment env, Language inUse);

    // The choice saved in language.set (中文 when there is none).
    LanguageChoice saved() const;
    // Saves the choice and says in the status line when it applies; a failed save is a message.
    void choose(LanguageChoice choice);

private:
    MainModel& m_model;
    ProgramEnvironment m_env;
    Language m_inUse;
};

} // namespace kt
