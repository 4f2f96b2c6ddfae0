#include "app/languagesetting.h"
#include "app/linkpresenter.h"
#include "app/logincontroller.h"
#include "app/maincontroller.h"
#include "app/mainmodel.h"
#include "link/link.h"
#include "link/portmap.h"
#include "link/qtserialport.h"
#include "login/credentialstore.h"
#include "model/language.h"
#include "model/programenvironment.h"
#include "model/programfolder.h"
#include "model/stopsignals.h"
#include "ui/loginwindow.h"
#include "ui/mainwindow.h"
#include "ui/recordsworkspacepage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <csignal>
#include <cstdio>
#include <optional>

using namespace kt;

int main(int argc, char* argv[]) {
    // Past a file size limit (ulimit -f) a save fails with its reason instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // One name for the window class (the desktop entry's StartupWMClass), the Wayland app id and the
    // user's data folder, whatever the executable is called.
    QCoreApplication::setApplicationName(QStringLiteral("kt3650"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KT_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("kt3650"));
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kt3650")));
    // SIGTERM, SIGINT and SIGHUP close the windows as the operator would: the login window ends the program,
    // the main window's close stops the commands and closes the port, which removes its lock file. Taken
    // from the start; a signal before the login window shows closes it once its event loop runs.
    const StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &app, [](int number) {
        std::fprintf(stderr, "kt3650: signal %d, closing\n", number);
        QApplication::closeAllWindows();
    });

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("KT3650温湿度记录仪 - PC companion program"));
    options.addHelpOption();
    const QCommandLineOption dirOption = programFolderOption();
    options.addOption(dirOption);
    const QCommandLineOption langOption(
        QStringLiteral("lang"),
        QStringLiteral("The interface language for this run: zh (中文) or en "
                       "(English), in place of the one saved in language.set."),
        QStringLiteral("zh|en"));
    options.addOption(langOption);
    options.process(app);
    std::optional<Language> langOverride;
    if (options.isSet(langOption)) {
        langOverride = languageFromCode(options.value(langOption));
        if (!langOverride) {
            std::fprintf(stderr, "kt3650: --lang takes zh or en, not %s\n",
                         qPrintable(options.value(langOption)));
            return 2;
        }
    }

    // The program keeps its settings and logs in its program folder: the folder that holds it, the user's
    // data folder when installed, or the one --dir names.
    const ProgramFolder folder =
        chooseProgramFolder(options.isSet(dirOption) ? std::optional(options.value(dirOption)) : std::nullopt,
                            QCoreApplication::applicationDirPath());
    // A --dir that cannot be used is a mistake on the command line; without any folder there is nowhere to
    // keep a file. Otherwise the program starts, the status line says why the folder cannot be used and each
    // save reports its failure.
    if (!folder.usable() && folder.source == ProgramFolder::Source::Option) {
        std::fprintf(stderr, "kt3650: the folder of --dir cannot be used: %s\n", qPrintable(folder.error));
        return 2;
    }
    if (folder.path.isEmpty()) {
        std::fprintf(stderr, "kt3650: no program folder: %s\n", qPrintable(folder.error));
        return 1;
    }
    const ProgramEnvironment env{folder.path};
    QStringList startNotes; // files refused and lines skipped before the window opens
    // The language of both windows, for the whole run: --lang, else language.set, else 中文.
    QString languageError;
    const LanguageChoice choice = readLanguageChoice(env.programDir, &languageError);
    if (!languageError.isEmpty())
        startNotes << languageError;
    const InstalledTranslation translation(langOverride.value_or(resolveLanguage(choice)),
                                           QCoreApplication::applicationDirPath());
    startNotes << translation.problems();
    QtSerialPortService port(PortMap::load(env.filePath(QStringLiteral("ports.set")), &startNotes));
    MainModel model;
    Link link(port);
    LinkPresenter linkView(model, link);
    // The PostgreSQL archive's password, apart from the remembered login passwords.
    KeychainCredentialStore archiveKeyring(env.programDir, std::chrono::minutes(2),
                                           QStringLiteral("KT3650-archive"));
    MainController controller(model, link, env);
    controller.archive().setCredentialStore(&archiveKeyring);

    // The main window opens only after a successful login; leaving the login window ends the program.
    KeychainCredentialStore keyring(env.programDir);
    LoginController login(env, keyring);
    // Logins and refused logins go to the archive's audit trail; the window's entries then name the account.
    login.setAuditHook([&controller](const QString& user, const AuditEvent& event) {
        controller.archive().record(event, user);
    });
    LanguageSetting languageSetting(model, env, translation.language());
    std::optional<MainWindow> window;
    LoginWindow frmLogin(login, [&] {
        controller.archive().setActor(login.currentUser);
        window.emplace(model, [&controller] { controller.shutdown(); });
        addRecordsWorkspace(*window, controller);
        window->attachLanguageSetting(languageSetting);
        // The status line names the program folder, followed by everything the load step had to say.
        QStringList notes{programFolderNote(folder)};
        model.note(notes.front());
        notes << controller.loadNotingAll() << startNotes << login.notes();
        if (notes.size() > 1)
            model.note(notes.join(QStringLiteral("；")));
        window->show();
    });
    if (frmLogin.exec() != QDialog::Accepted)
        return 0;
    return QApplication::exec();
}
