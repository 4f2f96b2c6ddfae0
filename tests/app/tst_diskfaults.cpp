#include "link/hextext.h"
#include "records/itemline.h"
#include "tests/app/recordfiles.h"
#include "tests/support/fulldisk.h"
#include "tests/support/programrig.h"
#include "tests/support/testbytes.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <functional>

using namespace kt;

// Faults of the disk under the downloads, with the program assembled as it starts: a read-only program
// folder, a full disk (a small tmpfs when the test may mount one, else a file-size limit), and a log file
// that turns unwritable in the middle of a download. The download goes on, the operator is told on the status
// line, and what the files held before stays as it was, in whole lines. The downloads run in virtual time
// on the simulator's logic; one runs on the simulator process on a pty as well.
namespace {
constexpr int kRecords = 20; // three blocks of 200 bytes

bool writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Earlier entries of a log, 4000 bytes in whole lines: the next entry starts 96 bytes before the end of a
// 4 KiB page, so a disk that is full beyond that page takes only part of it.
QByteArray earlierLog() {
    QByteArray log;
    while (log.size() < 4000 - 6)
        log += "\" 5B 5D\"\r\n"; // 10 bytes each
    while (log.size() < 4000)
        log += "\"\"\r\n";
    return log.left(4000 - (4000 - log.size()) % 4);
}

} // namespace

class TestDiskFaults : public QObject {
    Q_OBJECT

    // The all-pages download; its text in txtReceive is checked against the recorder's memory.
    static void downloadAllPages(ProgramRig& rig, const QByteArray& memory) {
        rig.model.trigger("cmdPoint");
        QCOMPARE(rig.model.text("txtRecPages"), QString("3"));
        rig.model.trigger("CmdReadByPage");
        const QString text = rig.model.text("txtReceive");
        QCOMPARE(text.size(), 3 * 600);
        QVERIFY(text.startsWith(shownHex(memory.left(200))));
        QVERIFY(!rig.model.isVisible("PicCounter"));
    }

    static int notesNaming(const ProgramRig& rig, const QString& file) {
        return int(rig.notes.filter(file).size());
    }

private slots:
    void fullDisk_data() {
        QTest::addColumn<bool>("tmpfs");
        QTest::newRow("smallTmpfs") << true;
        QTest::newRow("fileSizeLimit") << false;
    }

    // page.txt on a full disk: the next entry fits only in part. The download goes on, the operator is told
    // once, and page.txt keeps its earlier entries with nothing of the new ones.
    void fullDisk() {
        QFETCH(bool, tmpfs);
        QTemporaryDir base;
        const QString folder = base.filePath("program");
        QVERIFY(QDir().mkdir(folder));
        std::optional<TmpfsMount> mount;
        if (tmpfs) {
            mount.emplace(folder, "size=64k");
            if (!mount->mounted())
                QSKIP("no tmpfs: the test may not mount one (root with the mount capability only)");
        }
        ProgramRig rig(Line::Virtual);
        rig.env.programDir = folder;
        QVERIFY2(rig.start({"--records", QString::number(kRecords)}), qPrintable(rig.why));
        const QByteArray memory = memoryOf(rig.sim);
        const QByteArray earlier = earlierLog();
        QVERIFY(writeFile(rig.file("page.txt"), earlier));
        std::optional<FileSizeLimit> limit;
        if (tmpfs)
            fillDisk(folder);
        else
            QVERIFY(limit.emplace(earlier.size() + 96).isSet());

        downloadAllPages(rig, memory);
        limit.reset();

        QCOMPARE(notesNaming(rig, "page.txt"), 1);
        const QString note = rig.notes.filter("page.txt").first();
        QVERIFY2(!note.contains("Unknown error"), qPrintable(note)); // the note names the reason
        QCOMPARE(readFile(rig.file("page.txt")), earlier);
    }

    // A read-only program folder: nothing can be logged; the downloads go on and the operator is told.
    void readOnlyFolder() {
        QTemporaryDir base;
        const QString folder = base.filePath("program");
        QVERIFY(QDir().mkdir(folder));
        TmpfsMount mount(folder, "size=1m");
        ProgramRig rig(Line::Virtual);
        rig.env.programDir = folder;
        QVERIFY2(rig.start({"--records", QString::number(kRecords)}), qPrintable(rig.why));
        const QByteArray memory = memoryOf(rig.sim);
        std::optional<QScopeGuard<std::function<void()>>> restore;
        if (mount.mounted()) {
            QVERIFY(mount.makeReadOnly());
        } else {
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            restore.emplace([folder] {
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            });
            if (QFileInfo(folder).isWritable() || writeFile(QDir(folder).filePath("probe"), "x"))
                QSKIP("the folder stays writable for this user and no read-only tmpfs can be mounted");
        }

        downloadAllPages(rig, memory);
        QCOMPARE(notesNaming(rig, "page.txt"), 1);
        QVERIFY(!QFile::exists(rig.file("page.txt")));

        rig.model.setText("txtRecCount", "1");
        rig.model.setText("txtRecord", "3");
        rig.model.trigger("cmdRedall");
        QVERIFY(rig.runTimer(rig.model.timer3()));
        QString lines;
        for (int i = 0; i < 3; ++i)
            lines += DoneData(shownHex(memory.mid(12 * i, 12))) + "\r\n";
        QCOMPARE(rig.model.text("txtHaveDone"), lines);
        QCOMPARE(notesNaming(rig, "data.txt"), 1);
        QVERIFY(!QFile::exists(rig.file("data.txt")));

        // A settings save that cannot write tells the operator and changes nothing.
        rig.model.trigger("cmdSaveSet");
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages.first().text, QString("设备初始设置保存失败"));
        QCOMPARE(readFile(rig.file("ModSet.set")), QByteArray("1,2,2\r\n"));
    }

    // page.txt replaced by a folder after the first block: the other blocks are read, the operator is told
    // once, and the entry written before is kept whole.
    void pageFileTurnsUnwritable_data() {
        QTest::addColumn<Line>("line");
        QTest::newRow("virtual") << Line::Virtual;
        QTest::newRow("pty") << Line::Pty;
    }

    void pageFileTurnsUnwritable() {
        QFETCH(Line, line);
        ProgramRig rig(line);
        QVERIFY2(rig.start({"--records", QString::number(kRecords)}), qPrintable(rig.why));
        const QByteArray memory = memoryOf(rig.sim);
        bool replaced = false;
        connect(&rig.model, &MainModel::textAppended, this, [&](const QString& name) {
            if (name != u"txtReceive" || replaced)
                return;
            replaced = QFile::rename(rig.file("page.txt"), rig.file("page.txt.before")) &&
                       QDir(rig.env.programDir).mkdir("page.txt");
        });
        downloadAllPages(rig, memory);
        QVERIFY(replaced);
        QCOMPARE(notesNaming(rig, "page.txt"), 1);
        QCOMPARE(quotedEntries(readFile(rig.file("page.txt.before"))),
                 QStringList{shownHex(memory.left(200))});
    }

    // data.txt replaced by a folder after the second record of an item download.
    void dataFileTurnsUnwritable() {
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start({"--records", "4"}), qPrintable(rig.why));
        const QByteArray memory = memoryOf(rig.sim);
        rig.model.trigger("cmdPoint");
        bool replaced = false;
        connect(&rig.model, &MainModel::textChanged, this, [&](const QString& name, const QString& text) {
            if (name != u"txtRecCount" || text != u"3" || replaced)
                return;
            replaced = QFile::rename(rig.file("data.txt"), rig.file("data.txt.before")) &&
                       QDir(rig.env.programDir).mkdir("data.txt");
        });
        rig.model.trigger("cmdRedall");
        QVERIFY(rig.runTimer(rig.model.timer3()));
        QVERIFY(replaced);
        QStringList lines;
        for (int i = 0; i < 4; ++i)
            lines << DoneData(shownHex(memory.mid(12 * i, 12))) + "\r\n";
        QCOMPARE(rig.model.text("txtHaveDone"), lines.join(QString()));
        QCOMPARE(notesNaming(rig, "data.txt"), 1);
        QCOMPARE(quotedEntries(readFile(rig.file("data.txt.before"))),
                 (QStringList{lines[0], lines[0] + lines[1]}));
        QCOMPARE(quotedEntries(rig.fileContent("page.txt")).value_or(QStringList()).size(), 4);
    }
};

QTEST_GUILESS_MAIN(TestDiskFaults)
#include "tst_diskfaults.moc"
