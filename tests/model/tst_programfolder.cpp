/*
 * Checks which folder the program keeps its files in, and what is reported when that folder cannot
 * be used. An explicit option comes first, then the executable's folder if it is writable and not
 * an installed layout, then the user data folder, which is created when needed. The fixture builds
 * a scratch tree and passes the write check in as a function, so most cases do not depend on the
 * rights of the user running them. Later tests cover the parts of that decision one by one: the
 * installed layout, the user data path, the real write check and the note shown to the user.
 */
#include "model/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

using namespace kt;

namespace {

// A scratch tree: an unpacked program folder, an installation prefix and a HOME.
class ProgramFolderRule : public ::testing::Test {
protected:
    // Only usr/ gets a desktop entry, so usr/bin counts as installed and unpacked does not. The
    // home folder is deliberately not made here: several tests check whether the code under test
    // creates it.
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkpath("unpacked"));
        ASSERT_TRUE(QDir(m_root.path()).mkpath("usr/bin"));
        ASSERT_TRUE(QDir(m_root.path()).mkpath("usr/share/applications"));
        touch("usr/share/applications/kt3650.desktop");
    }

    QString path(const QString& relative) const { return m_root.filePath(relative); }
    // A failed ASSERT returns from this helper only, so the calling test runs on, though it is
    // marked as failed.
    void touch(const QString& relative) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString userData() const { return path("home/.local/share/kt3650"); }

    // These two replace the real write check as the last argument of chooseProgramFolder. Real
    // permissions would not do, since root can write to a folder whose mode forbids it.
    static bool writable(const QString&) { return true; }
    static bool readOnly(const QString&) { return false; }

    QTemporaryDir m_root;
};

TEST_F(ProgramFolderRule, UnpackedWritableFolderKeepsItsFiles) {
    const ProgramFolder folder = chooseProgramFolder(std::nullopt, path("unpacked"), userData(), writable);
    EXPECT_TRUE(folder.usable()) << folder.error.toStdString();
    EXPECT_EQ(folder.source, ProgramFolder::Source::ExecutableFolder);
    EXPECT_EQ(folder.path, path("unpacked"));
    // Choosing the executable's folder must not create the user data folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(userData()));
}

TEST_F(ProgramFolderRule, ReadOnlyExecutableFolderUsesTheUserDataFolderAndCreatesIt) {
    const ProgramFolder folder = chooseProgramFolder(std::nullopt, path("unpacked"), userData(), readOnly);
    EXPECT_TRUE(folder.usable()) << folder.error.toStdString();
    EXPECT_EQ(folder.source, ProgramFolder::Source::UserDataFolder);
    EXPECT_EQ(folder.path, userData());
    EXPECT_TRUE(QFileInfo(userData()).isDir());
    // Only its owner may look into the folder that holds the archive and the downloads.
    struct stat info {};
    // The mask 07777 drops the file type and keeps the permission bits with setuid, setgid and
    // sticky, so the comparison with 0700 is exact.
    ASSERT_EQ(::stat(QFile::encodeName(userData()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

// Root, or a user who installed into ~/.local, may write into bin/; the files still go to the data folder.
TEST_F(ProgramFolderRule, WritableInstallationUsesTheUserDataFolder) {
    // The write check says yes here, so the installed layout alone must turn the choice away from
    // the executable's folder.
    const ProgramFolder folder = chooseProgramFolder(std::nullopt, path("usr/bin"), userData(), writable);
    EXPECT_EQ(folder.source, ProgramFolder::Source::UserDataFolder);
    EXPECT_EQ(folder.path, userData());
    EXPECT_TRUE(QFileInfo(userData()).isDir());
}

TEST_F(ProgramFolderRule, ExistingUserDataFolderIsUsedAsItIs) {
    ASSERT_TRUE(QDir().mkpath(userData()));
    // Read and enter rights for others differ from the 0700 a newly created folder gets, so a
    // reset of the mode would show.
    ASSERT_TRUE(QFile::setPermissions(userData(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther));
    touch("home/.local/share/kt3650/comm.set");
    const ProgramFolder folder = chooseProgramFolder(std::nullopt, path("usr/bin"), userData(), writable);
    EXPECT_TRUE(folder.usable());
    EXPECT_TRUE(QFileInfo::exists(userData() + "/comm.set"));
    // The operator's own choice of access stays.
    EXPECT_TRUE(QFileInfo(userData()).permissions() & QFileDevice::ReadOther);
}

TEST_F(ProgramFolderRule, OptionWinsOverEveryOtherFolder) {
    // The option has to win for an unpacked and for an installed executable alike, and even though
    // the write check answers no. The first pass creates the folder, so the second one also covers
    // a folder that already exists.
    for (const QString& executable : {path("unpacked"), path("usr/bin")}) {
        const ProgramFolder folder =
            chooseProgramFolder(path("chosen/site 1"), executable, userData(), readOnly);
        EXPECT_TRUE(folder.usable()) << folder.error.toStdString();
        EXPECT_EQ(folder.source, ProgramFolder::Source::Option);
        EXPECT_EQ(folder.path, path("chosen/site 1"));
        EXPECT_TRUE(QFileInfo(path("chosen/site 1")).isDir());
    }
    EXPECT_FALSE(QFileInfo::exists(userData()));
}

TEST_F(ProgramFolderRule, RelativeOptionIsTakenFromTheCurrentFolder) {
    // The current folder belongs to the whole process, so it is put back before the expectations
    // and does not leak into later tests.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path("unpacked")));
    // Seen from unpacked, "../site/./b" leads to site/b below the scratch root. The result must be
    // that absolute, tidied path, because it has to stay valid after the current folder changes.
    // The write check is left to its default here.
    const ProgramFolder folder =
        chooseProgramFolder(QStringLiteral("../site/./b"), path("usr/bin"), userData());
    QDir::setCurrent(before);
    EXPECT_EQ(folder.path, path("site/b"));
    EXPECT_TRUE(QFileInfo(path("site/b")).isDir());
}

// One way for the chosen folder to be unusable, with the source that must still be reported for
// it.
struct UnusableCase {
    const char* name;
    // Without a value no option was given; an empty string means the option was given without a
    // folder. The two lead to different sources.
    std::optional<QString> option; // relative to the scratch root
    bool installed;
    bool noUserData;
    ProgramFolder::Source source;
};

class UnusableFolder : public ProgramFolderRule, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableFolder, IsReportedWithItsReason) {
    const UnusableCase& c = GetParam();
    // A regular file in the middle of a path makes creating a folder below it fail for root too,
    // which removed permissions would not.
    touch("a-file");
    // An empty option is passed on as empty. Sent through path() it would become the scratch root,
    // a perfectly usable folder.
    const std::optional<QString> option =
        c.option ? std::optional(c.option->isEmpty() ? QString() : path(*c.option)) : std::nullopt;
    const QString userDataDir = c.noUserData ? QString() : path("a-file/kt3650");
    const ProgramFolder folder =
        chooseProgramFolder(option, path(c.installed ? "usr/bin" : "unpacked"), userDataDir, readOnly);
    EXPECT_FALSE(folder.usable());
    EXPECT_FALSE(folder.error.isEmpty());
    // The source stays the one that was chosen: an unusable option does not fall back quietly to
    // another folder.
    EXPECT_EQ(folder.source, c.source);
    EXPECT_TRUE(programFolderNote(folder).contains(folder.error));
}

// The option rows use the unpacked folder and the other rows the installed one, where the user
// data folder is the only choice left. The lambda turns each row's name into the test's name, so
// names must be unique and hold only characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(Folders, UnusableFolder,
                         ::testing::Values(UnusableCase{"OptionNamesAFile", QStringLiteral("a-file"), false,
                                                        false, ProgramFolder::Source::Option},
                                           UnusableCase{"OptionBelowAFile", QStringLiteral("a-file/sub"),
                                                        false, false, ProgramFolder::Source::Option},
                                           UnusableCase{"OptionWithoutFolder", QString(), false, false,
                                                        ProgramFolder::Source::Option},
                                           UnusableCase{"UserDataBelowAFile", std::nullopt, true, false,
                                                        ProgramFolder::Source::UserDataFolder},
                                           UnusableCase{"NoUserDataFolder", std::nullopt, true, true,
                                                        ProgramFolder::Source::UserDataFolder}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LayoutCase {
    const char* name;
    const char* executableDir;
    const char* desktopEntry; // created before the check; empty for none
    bool installed;
};

class InstalledLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(InstalledLayout, NeedsBinBesideTheDesktopEntry) {
    const LayoutCase& c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(c.executableDir));
    // The entry is created at the path the row gives, with its parent folders first, since opening
    // a file for writing does not create them.
    if (*c.desktopEntry) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(root.filePath(c.desktopEntry)).path()));
        QFile entry(root.filePath(c.desktopEntry));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(isInstalledLayout(root.filePath(c.executableDir)), c.installed);
}

// Only the first row meets every condition. The others lack the entry, have one with another name,
// or have the right entry beside a folder that is not called bin.
INSTANTIATE_TEST_SUITE_P(Layouts, InstalledLayout,
                         ::testing::Values(LayoutCase{"Installed", "usr/bin",
                                                      "usr/share/applications/kt3650.desktop", true},
                                           LayoutCase{"BuildTreeWithoutEntry", "build/bin", "", false},
                                           LayoutCase{"OtherProgramsEntry", "usr/bin",
                                                      "usr/share/applications/other.desktop", false},
                                           LayoutCase{"EntryBesideAFolderNotBin", "opt/kt",
                                                      "opt/share/applications/kt3650.desktop", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets (or, with nullopt, unsets) an environment variable for its lifetime.
class EnvOverride {
public:
    // The initialisers run before the body, so the old value is copied before the variable
    // changes. Only the pointer to the name is kept, so the name must outlive the object; string
    // literals do.
    EnvOverride(const char* name, const std::optional<QString>& value)
        : m_name(name)
        , m_old(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    // An unset variable is not the same as an empty one, hence the optional: a variable that was
    // missing before is removed again rather than set to nothing.
    ~EnvOverride() {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<QByteArray> m_old;
};

TEST(UserDataFolder, IsTheProgramsAppDataLocationWhateverTheExecutableIsCalled) {
    QTemporaryDir home;
    const EnvOverride dataHome("XDG_DATA_HOME", home.filePath("data"));
    const QString before = QCoreApplication::applicationName();
    // Qt builds AppDataLocation from the application name. The expected path is taken under the
    // name kt3650, then the name changes to kt3650ctl, and userDataFolder() must still give the
    // first path, so that both programs share one folder.
    QCoreApplication::setApplicationName(QStringLiteral("kt3650"));
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setApplicationName(QStringLiteral("kt3650ctl"));
    EXPECT_EQ(userDataFolder(), appData);
    EXPECT_EQ(userDataFolder(), home.filePath("data/kt3650"));
    QCoreApplication::setApplicationName(before);
}

TEST(UserDataFolder, LiesBelowHomeWithoutXdgDataHome) {
    QTemporaryDir home;
    // With XDG_DATA_HOME unset, Qt falls back to .local/share below HOME, which points to a
    // temporary folder for this test. Both overrides are undone when the test ends.
    const EnvOverride dataHome("XDG_DATA_HOME", std::nullopt);
    const EnvOverride homeDir("HOME", home.path());
    EXPECT_EQ(userDataFolder(), home.filePath(".local/share/kt3650"));
}

TEST(WritableFolder, IsAnExistingFolderTheUserMayWrite) {
    QTemporaryDir dir;
    EXPECT_TRUE(isWritableFolder(dir.path()));
    EXPECT_FALSE(isWritableFolder(dir.filePath("missing")));
    QFile file(dir.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file itself may be written, so a check of the write permission alone would wrongly
    // accept it.
    EXPECT_FALSE(isWritableFolder(dir.filePath("file")));
}

TEST(ProgramFolderNote, NamesTheFolderAndWhyItWasChosen) {
    using Source = ProgramFolder::Source;
    EXPECT_EQ(programFolderNote({"/srv/kt", Source::Option, {}}), "程序文件夹：/srv/kt（由 --dir 指定）");
    EXPECT_EQ(programFolderNote({"/opt/kt3650", Source::ExecutableFolder, {}}),
              "程序文件夹：/opt/kt3650（程序所在的文件夹）");
    EXPECT_EQ(programFolderNote({"/home/op/.local/share/kt3650", Source::UserDataFolder, {}}),
              "程序文件夹：/home/op/.local/share/kt3650（用户数据文件夹）");
    // Once an error is set, the note changes its form: it gives the folder and the reason and no
    // longer says why the folder was chosen.
    EXPECT_EQ(programFolderNote({"/x", Source::UserDataFolder, "/x could not be created"}),
              "程序文件夹 /x 无法使用：/x could not be created");
}

} // namespace
