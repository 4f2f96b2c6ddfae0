/*
 * Decides which folder holds the program's files, prepares it and words the outcome for the user.
 * chooseProgramFolder() settles on one candidate first and only then checks or creates it, so a
 * candidate that fails is reported and not replaced by the next one. The result carries the path,
 * the rule that chose it and an error text, and programFolderNote() builds its sentence from these
 * three.
 */
#include "model/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::ProgramFolder)
};

Q_LOGGING_CATEGORY(lcProgramFolder, "kt.model.folder")

const QString kProgramName = QStringLiteral("kt3650");

// Creates the folder when it is missing, open to its owner alone: it holds the archive, the accounts and
// the downloads. The reason when it is not a folder or cannot be made.
QString prepareFolder(const QString& path) {
    // An existing folder is accepted with its permissions untouched; only a folder made here is
    // narrowed to its owner.
    const QFileInfo info(path);
    if (info.exists())
        return info.isDir() ? QString() : QStringLiteral("%1 is not a folder").arg(path);
    if (!QDir().mkpath(path))
        return QStringLiteral("%1 could not be created").arg(path);
    // Failing to narrow the permissions is only logged, and the folder still counts as usable.
    if (!QFile::setPermissions(path,
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        qCWarning(lcProgramFolder) << "cannot make the new program folder private:" << path;
    return {};
}

} // namespace

QCommandLineOption programFolderOption() {
    return QCommandLineOption(
        QStringLiteral("dir"),
        QStringLiteral("Keep the settings, accounts, logs and exported workbooks in FOLDER (created when "
                       "missing) instead of the executable's folder or the user's data folder."),
        QStringLiteral("FOLDER"));
}

QString userDataFolder() {
    // An unknown location stays empty; adding the name to it would give a folder directly under
    // the root.
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return generic.isEmpty() ? QString() : generic + u'/' + kProgramName;
}

bool isInstalledLayout(const QString& executableDir) {
    const QDir bin(executableDir);
    // Both signs are needed: a folder merely called bin, without the desktop entry in the
    // neighbouring share folder, is not taken for an installation.
    return bin.dirName() == QLatin1String("bin") &&
           QFileInfo::exists(
               bin.filePath(QStringLiteral("../share/applications/%1.desktop").arg(kProgramName)));
}

bool isWritableFolder(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

ProgramFolder chooseProgramFolder(const std::optional<QString>& optionDir, const QString& executableDir,
                                  const QString& userDataDir,
                                  const std::function<bool(const QString&)>& isWritable) {
    ProgramFolder folder;
    // An option given with an empty value still counts as given. Its path stays empty and leads to
    // the error below, whereas resolving it would silently yield the current folder.
    if (optionDir) {
        folder.source = ProgramFolder::Source::Option;
        if (!optionDir->isEmpty())
            folder.path = QDir::cleanPath(QDir::current().absoluteFilePath(*optionDir));
    } else if (!isInstalledLayout(executableDir) && isWritable(executableDir)) {
        // The layout is tested before write access, so a user who may write to an installed bin
        // folder still gets the data folder.
        folder.source = ProgramFolder::Source::ExecutableFolder;
        folder.path = QDir::cleanPath(executableDir);
    } else {
        folder.source = ProgramFolder::Source::UserDataFolder;
        folder.path = userDataDir.isEmpty() ? QString() : QDir::cleanPath(userDataDir);
    }
    // Without a path prepareFolder() is not called, and the source decides which reason is given.
    if (folder.path.isEmpty())
        folder.error = folder.source == ProgramFolder::Source::Option
                           ? QStringLiteral("--dir needs a folder")
                           : QStringLiteral("the user's data folder is unknown");
    else
        folder.error = prepareFolder(folder.path);
    if (folder.usable())
        qCInfo(lcProgramFolder) << "program folder:" << folder.path;
    else
        qCWarning(lcProgramFolder) << "the program folder cannot be used:" << folder.error;
    return folder;
}

QString programFolderNote(const ProgramFolder& folder) {
    const QString path = QDir::toNativeSeparators(folder.path);
    // Path and error go in through one arg() call, so a path that itself contains "%2" is not
    // filled in a second time.
    if (!folder.usable())
        return path.isEmpty() ? Texts::tr("程序文件夹无法使用：%1").arg(folder.error)
                              : Texts::tr("程序文件夹 %1 无法使用：%2").arg(path, folder.error);
    switch (folder.source) {
    case ProgramFolder::Source::Option:
        return Texts::tr("程序文件夹：%1（由 --dir 指定）").arg(path);
    case ProgramFolder::Source::ExecutableFolder:
        return Texts::tr("程序文件夹：%1（程序所在的文件夹）").arg(path);
    // Leaving the switch here lets the function end in a return, and without a default label a
    // compiler can still warn about an unhandled source.
    case ProgramFolder::Source::UserDataFolder:
        break;
    }
    return Texts::tr("程序文件夹：%1（用户数据文件夹）").arg(path);
}

} // namespace kt
