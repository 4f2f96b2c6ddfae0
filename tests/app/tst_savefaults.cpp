#include "records/csvexport.h"
#include "records/recordtable.h"
#include "tests/support/fulldisk.h"
#include "tests/support/programrig.h"

#include <QDir>
#include <QTest>

using namespace kt;

// The saves of the program as it starts, on a full disk (a small tmpfs filled up, or a file-size limit):
// each one tells the operator it failed and leaves its file as it was, never "saved" over an empty file.
// And the temporary files that a save or an export killed half way left are gone at the next start.
namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// Two records as page text.
const QString kRecordText =
    QStringLiteral(" 5B 5D 24 05 17 08 30 00 0A 1E 17 70 5B 5D 24 05 17 08 31 00 0A 28 17 5C");

} // namespace

class TestSaveFaults : public QObject {
    Q_OBJECT

private slots:
    void fullDisk_data() {
        QTest::addColumn<bool>("tmpfs");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        const QString serial = QStringLiteral("The serial settings could not be saved.");
        const QString defaults = QStringLiteral("设备初始设置保存失败");
        const QString workbook = QStringLiteral("EXCEL数据表未能生成，文件位置为");
        for (const bool tmpfs : {true, false}) {
            const char* disk = tmpfs ? "tmpfs" : "file-size limit";
            QTest::addRow("comm.set, %s", disk) << tmpfs << "cmdCom"
                                                << "comm.set" << serial;
            QTest::addRow("ModSet.set, %s", disk) << tmpfs << "cmdSaveSet"
                                                  << "ModSet.set" << defaults;
            QTest::addRow("workbook, %s", disk) << tmpfs << "cmdDoWithData"
                                                << "data" << workbook;
        }
    }

    void fullDisk() {
        QFETCH(bool, tmpfs);
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QString, message);
        QTemporaryDir base;
        const QString folder = base.filePath("program");
        QVERIFY(QDir().mkdir(folder));
        FullDisk disk(folder, tmpfs);
        if (!disk.usable())
            QSKIP("no tmpfs: the test may not mount one (root with the mount capability only)");
        // The virtual line: a real port would write its lock file, which a file-size limit refuses too.
        ProgramRig rig(Line::Virtual);
        rig.env.programDir = folder;
        QVERIFY2(rig.start(), qPrintable(rig.why));
        rig.model.timer3().stop();
        QVERIFY(QDir(folder).mkdir("data"));
        rig.model.setSelectedIndex("Combo2", 1); // 19200: a save that changes the file
        rig.model.setText("txtSensor1type", "11");
        rig.model.setText("txtReceive", kRecordText);
        rig.model.setText("txtRecord", "0");
        const QByteArray before = readFile(rig.file(file));

        QVERIFY(disk.fill(4));
        rig.model.trigger(command);
        disk.empty();

        QCOMPARE(rig.messages.size(), 1);
        QVERIFY2(rig.messages[0].text.startsWith(message), qPrintable(rig.messages[0].text));
        QVERIFY(!rig.messages[0].informative.isEmpty());
        if (file == u"data")
            QCOMPARE(QDir(rig.file("data")).entryList(QDir::Files | QDir::Hidden), QStringList());
        else
            QCOMPARE(readFile(rig.file(file)), before);
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        left.removeAll("filler");
        left.sort();
        QCOMPARE(left, (QStringList{"ModSet.set", "comm.set"}));
    }

    // The CSV export goes through the same atomic save: on a full disk the earlier file stays.
    void csvOnAFullDisk_data() {
        QTest::addColumn<bool>("tmpfs");
        QTest::newRow("tmpfs") << true;
        QTest::newRow("file-size limit") << false;
    }

    void csvOnAFullDisk() {
        QFETCH(bool, tmpfs);
        QTemporaryDir base;
        const QString folder = base.filePath("data");
        QVERIFY(QDir().mkdir(folder));
        FullDisk disk(folder, tmpfs);
        if (!disk.usable())
            QSKIP("no tmpfs: the test may not mount one (root with the mount capability only)");
        const QString path = QDir(folder).filePath("records.csv");
        QVERIFY(writeFile(path, "earlier\r\n"));
        RecordTable table;
        table.channelTypes = {0, 3};
        table.values = {{}, {}};
        QVERIFY(disk.fill(4));
        QString error;
        const bool written = writeRecordCsv(path, table, std::nullopt, &error);
        disk.empty();
        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(path), QByteArray("earlier\r\n"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"records.csv"});
    }

    // A kill in the middle of a save or an export leaves its temporary file; the next start removes it,
    // and leaves the operator's own copies alone.
    void temporariesOfAKilledSaveGoAtTheNextStart() {
        ProgramRig rig(Line::Virtual);
        QVERIFY(QDir(rig.env.programDir).mkdir("data"));
        const QStringList stale{"comm.set.x7Kq2P", "ModSet.set.Ab12Cd", "ports.set.z9Y8x7",
                                "data/~3-5-14-7.xls.0123456789abcdef0123456789abcdef.tmp"};
        const QStringList kept{"comm.set.backup", "data/3-5-14-7.xls", "data/~notes.tmp"};
        for (const QString& name : stale + kept)
            QVERIFY(writeFile(rig.file(name), "left over"));
        QVERIFY2(rig.start(), qPrintable(rig.why));
        for (const QString& name : stale)
            QVERIFY2(!QFile::exists(rig.file(name)), qPrintable(name));
        for (const QString& name : kept)
            QVERIFY2(QFile::exists(rig.file(name)), qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
