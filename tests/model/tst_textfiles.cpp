/*
 * Checks the functions that save, append to and read small files, mostly by putting something
 * awkward in the way and looking at what is left. A save must replace the file whole or leave it
 * untouched, an append must add whole lines, and both refuse links and nodes that are not regular
 * files. The fixture gives each test a folder of its own. Calls that could block on a FIFO run in
 * a second thread with a time limit, so a regression fails instead of hanging. The last tests
 * cover size limits and splitting text into lines.
 */
#include "model/textfiles.h"
#include "tests/support/fulldisk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>

using namespace kt;

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened. It opens the path
// plainly, so it would wait on a FIFO; the rows that put one in place therefore give no content to
// compare.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // QFile buffers what is written, and the destructor flushes it, so the content is on the path
    // once this helper returns.
    ASSERT_EQ(file.write(content), content.size());
}

// Gives 0 when the file cannot be examined, which matches none of the modes expected below. The
// file type is masked off.
mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Hidden files are included so that a temporary file with a leading dot would be noticed. The
// order is by name with capitals first, which the expected lists rely on.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class WriteFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_base.isValid());
        folder = m_base.filePath(QStringLiteral("program"));
        ASSERT_TRUE(QDir().mkdir(folder));
    }
    QString file(const QString& name) const { return QDir(folder).filePath(name); }

    QString folder;

private:
    QTemporaryDir m_base;
};

// ---- A full disk ----

struct FullDiskRow {
    const char* name;
    // True fills a small tmpfs, which the test may not be allowed to mount; false makes writing
    // fail through a file size limit instead.
    bool tmpfs;
    bool existing; // the target holds an earlier version
};

class FullDiskSave : public WriteFolder, public ::testing::WithParamInterface<FullDiskRow> {};

// The save fails with the system's reason; the earlier file stays as it was (or stays missing) and no
// temporary file is left.
TEST_P(FullDiskSave, FailsAndLeavesTheFileAsItWas) {
    // The disk is set up before the earlier file is written, so that the file lies on it, and
    // filled only afterwards, since otherwise writing the earlier file could fail as well.
    FullDisk disk(folder, GetParam().tmpfs);
    if (!disk.usable())
        GTEST_SKIP() << "no tmpfs: the test may not mount one";
    const QByteArray earlier("3,19200\r\n");
    if (GetParam().existing)
        writeBytes(file("comm.set"), earlier);
    ASSERT_TRUE(disk.fill(4));
    QString error;
    const bool saved = writeFileAtomically(file("comm.set"), QByteArray(6000, '7') + "\r\n", &error);
    // The room is given back before any check, so the results are examined, and the second save
    // made, under normal conditions.
    disk.empty();
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    // "Unknown error" is the text Qt gives when no error was recorded. Finding it here would mean
    // that the system's reason was lost on the way to the caller.
    EXPECT_FALSE(error.contains(QStringLiteral("Unknown error"))) << qPrintable(error);
    if (GetParam().existing) {
        EXPECT_EQ(readBytes(file("comm.set")), earlier);
        EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("comm.set")});
    } else {
        EXPECT_TRUE(filesIn(folder).isEmpty()) << qPrintable(filesIn(folder).join(u' '));
    }
    // With room again the same save works.
    ASSERT_TRUE(writeFileAtomically(file("comm.set"), "4,9600\r\n", &error)) << qPrintable(error);
    EXPECT_EQ(readBytes(file("comm.set")), QByteArray("4,9600\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskSave,
                         ::testing::Values(FullDiskRow{"TmpfsEarlierFile", true, true},
                                           FullDiskRow{"TmpfsNewFile", true, false},
                                           FullDiskRow{"FileSizeLimitEarlierFile", false, true},
                                           FullDiskRow{"FileSizeLimitNewFile", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Modes ----

struct ModeRow {
    const char* name;
    FileAccess access;
    mode_t earlierMode; // 0: no earlier file
    mode_t expected;
};

class SavedMode : public WriteFolder, public ::testing::WithParamInterface<ModeRow> {};

TEST_P(SavedMode, IsWhatTheFileIsFor) {
    // The umask belongs to the process and decides the mode of new files. Fixing it at 022 makes
    // the shared row predictable whatever the caller's setting: 0666 without 022 is 0644.
    const mode_t mask = ::umask(022);
    if (GetParam().earlierMode != 0) {
        writeBytes(file("x.set"), "old");
        // chmod is not subject to the umask, so the earlier file gets exactly the mode the row
        // names.
        ASSERT_EQ(::chmod(QFile::encodeName(file("x.set")).constData(), GetParam().earlierMode), 0);
    }
    QString error;
    const bool saved = writeFileAtomically(file("x.set"), "new", &error, GetParam().access);
    ::umask(mask);
    ASSERT_TRUE(saved) << qPrintable(error);
    EXPECT_EQ(modeOf(file("x.set")), GetParam().expected);
}

// Owner-only access overrides a wider earlier mode, from 0644 to 0600. Shared access keeps what it
// finds: 0640 stays 0640, although a newly created file would get 0644.
INSTANTIATE_TEST_SUITE_P(
    Modes, SavedMode,
    ::testing::Values(ModeRow{"OwnerOnlyNew", FileAccess::OwnerOnly, 0, 0600},
                      ModeRow{"OwnerOnlyOverReadableByAll", FileAccess::OwnerOnly, 0644, 0600},
                      ModeRow{"SharedNewFollowsTheUmask", FileAccess::Shared, 0, 0644},
                      ModeRow{"SharedKeepsTheEarlierMode", FileAccess::Shared, 0640, 0640}),
    [](const auto& info) { return std::string(info.param.name); });

// What lies where a file is written, and how the refusal names it. Neither a save nor an append writes
// through a link or replaces a node: the thing in place and what a link points to stay as they were.
struct UnsafeTargetRow {
    const char* name;
    const char* reason;
    bool needsRoot; // device nodes
};

class UnsafeTarget : public WriteFolder, public ::testing::WithParamInterface<UnsafeTargetRow> {
protected:
    // Puts the thing under test at comm.set; false when it cannot be made here.
    bool makeTarget() {
        const QByteArray target = QFile::encodeName(file("comm.set"));
        const std::string name = GetParam().name;
        if (name == "LinkToAFile") {
            writeBytes(file("real.set"), "old");
            // QFile::link takes the target first and the place of the link second.
            return QFile::link(file("real.set"), file("comm.set"));
        }
        if (name == "LinkToACharacterDevice")
            return ::mknod(QFile::encodeName(file("zero")).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0 &&
                   QFile::link(file("zero"), file("comm.set"));
        // The folder missing/ does not exist, so the link leads nowhere. A check that follows
        // links would take the path for free and go on to write.
        if (name == "DanglingLink")
            return QFile::link(file("missing/real.set"), file("comm.set"));
        if (name == "CharacterDevice")
            return ::mknod(target.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        if (name == "Fifo")
            return ::mkfifo(target.constData(), 0600) == 0;
        // Any name not handled above ends here and gets a folder, so a new row needs its own
        // branch before this line.
        return QDir().mkdir(file("comm.set"));
    }
};

TEST_P(UnsafeTarget, IsRefusedNamingWhatItIsAndStaysAsItWas) {
    if (GetParam().needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "device nodes can only be made as root";
    ASSERT_TRUE(makeTarget());
    struct stat before {};
    // lstat describes the link itself, where stat would describe what it points to and fail on the
    // dangling one.
    ASSERT_EQ(::lstat(QFile::encodeName(file("comm.set")).constData(), &before), 0);
    // QDir leaves FIFOs, device nodes and broken links out unless System is given, and those are
    // what this test puts in place.
    const QStringList filesBefore =
        QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    QString saveError;
    EXPECT_FALSE(writeFileAtomically(file("comm.set"), "1,9600\r\n", &saveError));
    EXPECT_TRUE(saveError.contains(QLatin1String(GetParam().reason))) << qPrintable(saveError);
    QString appendError;
    EXPECT_FALSE(appendToFile(file("comm.set"), "\"page\"\r\n", &appendError));
    // Save and append must give the same text, so the user reads one explanation whichever of them
    // failed.
    EXPECT_EQ(appendError, saveError);

    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(file("comm.set")).constData(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // A file moved over the path would have another inode even if its type and mode were equal, so
    // this shows that the thing in place was not replaced.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), filesBefore);
    // For links the target matters too: the refusal must come before anything is written through
    // to it.
    if (std::string(GetParam().name) == "LinkToAFile") {
        EXPECT_EQ(readBytes(file("real.set")), QByteArray("old"));
    }
    if (std::string(GetParam().name) == "LinkToACharacterDevice") {
        struct stat node {};
        ASSERT_EQ(::lstat(QFile::encodeName(file("zero")).constData(), &node), 0);
        EXPECT_TRUE(S_ISCHR(node.st_mode));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, UnsafeTarget,
                         ::testing::Values(UnsafeTargetRow{"LinkToAFile", "a symbolic link", false},
                                           UnsafeTargetRow{"LinkToACharacterDevice", "a symbolic link", true},
                                           UnsafeTargetRow{"DanglingLink", "a symbolic link", false},
                                           UnsafeTargetRow{"CharacterDevice",
                                                           "not a regular file (a character device)", true},
                                           UnsafeTargetRow{"Fifo", "not a regular file (a FIFO)", false},
                                           UnsafeTargetRow{"Folder", "not a regular file (a folder)", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Temporary files of a save that was killed ----

TEST_F(WriteFolder, TemporariesOfAKilledSaveGoAtTheNextSave) {
    // Two of these names end in six characters that mix capitals, small letters and digits, as a
    // temporary's name does. The others come close but must survive: six small letters, six
    // digits, a longer ending, and a leftover that belongs to another target.
    for (const char* name : {"comm.set.aB3xYz", "comm.set.Q9k2Lm", "comm.set.backup", "comm.set.201231",
                             "ModSet.set.aB3xYz", "comm.set.aB3xYz.keep"})
        writeBytes(file(QString::fromLatin1(name)), "left over");
    QString error;
    ASSERT_TRUE(writeFileAtomically(file("comm.set"), "4,9600\r\n", &error)) << qPrintable(error);
    EXPECT_EQ(filesIn(folder), (QStringList{"ModSet.set.aB3xYz", "comm.set", "comm.set.201231",
                                            "comm.set.aB3xYz.keep", "comm.set.backup"}));
    // The cleanup can also be called by itself, and it works although ModSet.set was never
    // written.
    removeStaleTemporaries(file("ModSet.set"));
    EXPECT_FALSE(QFile::exists(file("ModSet.set.aB3xYz")));
}

// ---- Reading ----

TEST_F(WriteFolder, FifoIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("login.set")).constData(), 0600), 0);
    // Opening a FIFO for reading normally waits until somebody opens it for writing. The call runs
    // in its own thread so that the test can notice this and give up after ten seconds.
    auto reading = std::async(std::launch::async, [this] {
        QString error;
        const QByteArray content = readWholeFile(file("login.set"), &error);
        return std::make_pair(content, error);
    });
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        QFile writer(file("login.set")); // lets the blocked open return, so that the test can end
        // Needed because the future returned by std::async waits for its thread when destroyed;
        // leaving the test with the read still blocked would hang the whole run.
        writer.open(QIODevice::WriteOnly);
        FAIL() << "reading a FIFO blocked";
    }
    const auto [content, error] = reading.get();
    EXPECT_TRUE(content.isEmpty());
    // Reading gives the short reason, while a refused save or append also names the kind of node.
    EXPECT_EQ(error, QStringLiteral("not a regular file"));
}

TEST_F(WriteFolder, AppendToAFifoIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("page.txt")).constData(), 0600), 0);
    // The mirror case of reading: opening a FIFO for writing normally waits for a reader, so here
    // it takes a reader to release a blocked call.
    auto appending = std::async(std::launch::async, [this] {
        QString error;
        const bool appended = appendToFile(file("page.txt"), "\"x\"\r\n", &error);
        return std::make_pair(appended, error);
    });
    if (appending.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        QFile reader(file("page.txt")); // lets the blocked open return, so that the test can end
        reader.open(QIODevice::ReadOnly);
        FAIL() << "appending to a FIFO blocked";
    }
    const auto [appended, error] = appending.get();
    EXPECT_FALSE(appended);
    EXPECT_EQ(error, QStringLiteral("not a regular file (a FIFO)"));
}

// ---- Appending with the file held open ----

// What is done to page.txt between two appends of one appender, and what the path and the file moved
// aside ("page.txt.aside") hold afterwards: what the second append would have found opening the path anew.
struct HeldAppendRow {
    const char* name;
    // Returns false when the change itself could not be made, which stops the test before the
    // second append.
    std::function<bool(const QString& path, const QString& aside)> change;
    bool appended;
    std::optional<QByteArray> atPath; // nothing where the path holds no file to read
    QByteArray aside;                 // empty: no file was moved aside
    QString reason;
};

// gtest finds this function through the type's namespace and uses it to print a row. Without it a
// failing test would show the raw bytes of the struct.
void PrintTo(const HeldAppendRow& row, std::ostream* os) {
    *os << row.name;
}

bool moveAside(const QString& path, const QString& aside) {
    return QFile::rename(path, aside);
}

// After the rename the old file lives on under the other name, and a handle opened earlier still
// leads to it. The path then holds a different file, with content of its own to tell them apart.
bool replaceByFile(const QString& path, const QString& aside) {
    if (!moveAside(path, aside))
        return false;
    QFile other(path);
    return other.open(QIODevice::WriteOnly) && other.write("x\r\n") == 3;
}

// Defined above the rows that use it, as globals in one file are initialised in the order of their
// definition.
const bool kRoot = ::geteuid() == 0;

class HeldAppend : public WriteFolder, public ::testing::WithParamInterface<HeldAppendRow> {};

TEST_P(HeldAppend, WritesWhatAFreshOpenWould) {
    const HeldAppendRow& row = GetParam();
    const QString path = file("page.txt");
    const QString aside = file("page.txt.aside");
    // One appender serves both appends, since the point is what it does with the file it already
    // holds when the path changes in between.
    FileAppender appender(path);
    QString error;
    ASSERT_TRUE(appender.append("1\r\n", &error)) << qPrintable(error);
    EXPECT_EQ(readBytes(path), QByteArray("1\r\n")); // in the file as soon as the append returns
    ASSERT_TRUE(row.change(path, aside));

    // A FIFO in the path's place must not block the append.
    auto second = std::async(std::launch::async, [&] {
        QString reason;
        const bool appended = appender.append("2\r\n", &reason);
        return std::make_pair(appended, reason);
    });
    if (second.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        QFile reader(path); // lets the blocked open return, so that the test can end
        reader.open(QIODevice::ReadOnly);
        FAIL() << "the append blocked";
    }
    const auto [appended, reason] = second.get();
    EXPECT_EQ(appended, row.appended);
    EXPECT_EQ(reason, row.reason);
    if (row.atPath) {
        // Comparing both places shows where the second line went. After a rename, an appender that
        // trusted its old handle would have written "2\r\n" to the file moved aside.
        EXPECT_EQ(readBytes(path), *row.atPath);
    }
    if (!row.aside.isEmpty()) {
        EXPECT_EQ(readBytes(aside), row.aside);
    }
}

// Emptying keeps the same file but sets its size to 0. The next line must then start at the
// beginning; written at the old offset of 3 it would leave three zero bytes in front. After a
// removal or a move the path holds nothing, so the append has to create the file again.
INSTANTIATE_TEST_SUITE_P(
    Changes, HeldAppend,
    ::testing::Values(
        HeldAppendRow{"Unchanged",
                      [](const QString&, const QString&) { return true; },
                      true,
                      QByteArray("1\r\n2\r\n"),
                      {},
                      {}},
        HeldAppendRow{"Emptied",
                      [](const QString& path, const QString&) { return QFile::resize(path, 0); },
                      true,
                      QByteArray("2\r\n"),
                      {},
                      {}},
        HeldAppendRow{"Removed",
                      [](const QString& path, const QString&) { return QFile::remove(path); },
                      true,
                      QByteArray("2\r\n"),
                      {},
                      {}},
        HeldAppendRow{"MovedAside", moveAside, true, QByteArray("2\r\n"), "1\r\n", {}},
        HeldAppendRow{"ReplacedByAnotherFile", replaceByFile, true, QByteArray("x\r\n2\r\n"), "1\r\n", {}},
        HeldAppendRow{"ReplacedByALinkToIt",
                      [](const QString& path, const QString& aside) {
                          // The link leads to the very file the appender holds, so comparing files
                          // through the path would find no difference. It is refused only if the
                          // link itself is examined.
                          return moveAside(path, aside) && QFile::link(aside, path);
                      },
                      false, QByteArray("1\r\n"), "1\r\n",
                      QStringLiteral("a symbolic link, not written through")},
        HeldAppendRow{"ReplacedByAFifo",
                      [](const QString& path, const QString& aside) {
                          // The FIFO has no reader, so opening it for writing in the ordinary way
                          // would wait; this is the case the time limit in the test is for.
                          return moveAside(path, aside) &&
                                 ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
                      },
                      false, std::nullopt, "1\r\n", QStringLiteral("not a regular file (a FIFO)")},
        HeldAppendRow{"ReplacedByAFolder",
                      [](const QString& path, const QString& aside) {
                          return moveAside(path, aside) && QDir().mkdir(path);
                      },
                      false, std::nullopt, "1\r\n", QStringLiteral("not a regular file (a folder)")},
        // Root opens a read-only file for writing all the same.
        HeldAppendRow{"MadeReadOnly",
                      [](const QString& path, const QString&) {
                          // A handle opened earlier can still write after the mode changes. The
                          // refusal expected without root therefore depends on the appender
                          // looking at the path again before it writes.
                          return QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
                      },
                      kRoot,
                      QByteArray(kRoot ? "1\r\n2\r\n" : "1\r\n"),
                      {},
                      kRoot ? QString() : QStringLiteral("Permission denied")}),
    [](const auto& info) { return std::string(info.param.name); });

// A held file whose disk turns full: the append that fits only in part leaves the earlier lines whole, and
// the next one, with room again, opens the file anew and appends.
TEST_F(WriteFolder, AHeldFileOnAFullDiskKeepsWholeLines) {
    const QString path = file("page.txt");
    FileAppender appender(path);
    QString error;
    ASSERT_TRUE(appender.append("1\r\n", &error)) << qPrintable(error);
    {
        // The file holds 3 bytes and the limit is 5, so of the 4 bytes in "22\r\n" only 2 fit.
        // Those 2 must be taken back, or the next line would be joined to half a line. The block
        // ends the limit before the file is checked and used again.
        FileSizeLimit limit(5);
        ASSERT_TRUE(limit.isSet());
        EXPECT_FALSE(appender.append("22\r\n", &error));
        EXPECT_EQ(error, QStringLiteral("File too large"));
    }
    EXPECT_EQ(readBytes(path), QByteArray("1\r\n"));
    ASSERT_TRUE(appender.append("3\r\n", &error)) << qPrintable(error);
    EXPECT_EQ(readBytes(path), QByteArray("1\r\n3\r\n"));
}

TEST_F(WriteFolder, FolderAndOversizedFilesAreRefused) {
    ASSERT_TRUE(QDir(folder).mkdir("comm.set"));
    QString error;
    EXPECT_TRUE(readWholeFile(file("comm.set"), &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("not a regular file"));

    // One byte over the limit is refused, and the message has to state the limit. The file below
    // with exactly that size must be read in full.
    writeBytes(file("ModSet.set"), QByteArray(kMaxSettingsFileSize + 1, '1'));
    // Cleared before each read, so that a message left by the previous one cannot satisfy the next
    // check.
    error.clear();
    EXPECT_TRUE(readWholeFile(file("ModSet.set"), &error).isEmpty());
    EXPECT_TRUE(error.contains(QString::number(kMaxSettingsFileSize))) << qPrintable(error);

    writeBytes(file("ports.set"), QByteArray(kMaxSettingsFileSize, '1'));
    error.clear();
    EXPECT_EQ(readWholeFile(file("ports.set"), &error).size(), kMaxSettingsFileSize);
    EXPECT_TRUE(error.isEmpty());

    error.clear();
    // At this level a missing file is an error, whereas the readers of single settings treat it as
    // an ordinary state and report nothing.
    EXPECT_TRUE(readWholeFile(file("missing.set"), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

struct LinesRow {
    const char* name;
    QByteArray content;
    QList<QByteArray> lines;
};

class TextLines : public ::testing::TestWithParam<LinesRow> {};

TEST_P(TextLines, EndAtAnyLineEnd) {
    QList<QByteArray> lines;
    // The lines are views into the content, which the test parameter keeps alive; they are copied
    // here to be compared with the expected arrays.
    for (const QByteArrayView line : textLines(GetParam().content))
        lines << line.toByteArray();
    EXPECT_EQ(lines, GetParam().lines);
}

// A line end closes a line and does not open another, so "a\r\nb\r\n" gives two lines, not three.
// CR LF counts as one end: in "a\r\r\nb" the first CR closes "a" and the pair closes an empty
// line. A leading byte order mark belongs to no line, so content with nothing else gives none.
INSTANTIATE_TEST_SUITE_P(Ends, TextLines,
                         ::testing::Values(LinesRow{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                                           LinesRow{"LfOnly", "a\nb\n", {"a", "b"}},
                                           LinesRow{"CrOnly", "a\rb\r", {"a", "b"}},
                                           LinesRow{"Mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
                                           LinesRow{"EmptyLineKept", "a\r\n\r\nb", {"a", "", "b"}},
                                           LinesRow{"CrCrLfIsTwoEnds", "a\r\r\nb", {"a", "", "b"}},
                                           LinesRow{"ByteOrderMark",
                                                    "\xEF\xBB\xBF"
                                                    "a\r\nb",
                                                    {"a", "b"}},
                                           LinesRow{"ByteOrderMarkOnly", "\xEF\xBB\xBF", {}},
                                           LinesRow{"Empty", "", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
