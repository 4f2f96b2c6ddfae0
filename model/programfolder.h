#pragma once

#include <QCommandLineOption>
#include <QString>

#include <functional>
#include <optional>

namespace kt {

// The program folder: where the program (and the command-line tool) keep comm.set, ModSet.set, login.set,
// the logs and data/. The rule, in order:
//   1. --dir FOLDER, when given;
//   2. the executable's folder, as long as it is writable and not an installation (a bin/ folder with
//      ../share/applications/kt3650.desktop beside it), so that an unpacked program folder keeps its files;
//   3. otherwise the user's data folder, ~/.local/share/kt3650.
// The chosen folder is created when it does not exist yet, 0700 (its parents as the umask says).
struct ProgramFolder {
    enum class Source { Option, ExecutableFolder, UserDataFolder };

    QString path;
    Source source = Source::ExecutableFolder;
    // Why the folder cannot be used (not a folder, cannot be created); empty when it can.
    QString error;

    bool usable() const { return error.isEmpty(); }
};

// The option both programs take: --dir FOLDER.
QCommandLineOption programFolderOption();

// The user's data folder of the program: QStandardPaths::AppDataLocation of an application named "kt3650"
// (no organisation), whatever the executable is called, so that the window program and the command-line
// tool share it. Normally ~/.local/share/kt3650.
QString userDataFolder();

// The executable lies in the bin/ folder of an installation that holds the program's desktop entry.
bool isInstalledLayout(const QString& executableDir);

// The current user may create files in the folder.
bool isWritableFolder(const QString& path);

// Applies the rule above. optionDir is the value of --dir when given; a relative one is taken from the
// current folder, an empty one is an error. isWritable is replaceable for tests (root may write everywhere).
[[nodiscard]] ProgramFolder
chooseProgramFolder(const std::optional<QString>& optionDir, const QString& executableDir,
                    const QString& userDataDir = userDataFolder(),
                    const std::function<bool(const QString&)>& isWritable = isWritableFolder);

// The status-line text that names the folder in use and why it was chosen.
QString programFolderNote(const ProgramFolder& folder);

} // namespace kt
