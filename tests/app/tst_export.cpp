/*
 * Runs the export of decoded recorder data to a workbook and checks the message shown, the folder
 * contents and the cells of the file. A test fills the text fields of a rig, triggers the export
 * command and then compares the rig's messages, the entries of the data folder and often the sheet
 * read back from disk. The rig fixes the clock, so the expected file name is a constant shared by
 * the tests. Refusals and failures are provoked by preparing the file system before the trigger,
 * or by changing a field while the export runs.
 */
#include "app/decodingcommands.h"
#include "app/mainmodel.h"
#include "app/recorderfields.h"
#include "link/link.h"
#include "model/measurementtypes.h"
#include "model/programenvironment.h"
#include "records/exportfiles.h"
#include "session/recorderstate.h"
#include "tests/support/officereadback.h"
#include "tests/support/programrig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <unistd.h>

using namespace kt;

// "处理并导出EXCEL": the workbook is read back by LibreOffice, a reader that shares nothing with the writer.
class TestExport : public QObject {
    Q_OBJECT

    // The decoding commands alone, in a program folder inside the rig's folder, with the PC clock at
    // 5 March 2025 14:07:30.
    struct Rig : ProgramRig {
        // The base is built first, so dir exists when programDir is derived from it. With create
        // set to false the program folder is left missing, and creating it is then up to the
        // export.
        explicit Rig(const QString& programFolder = QStringLiteral("prog"), bool create = true)
            : ProgramRig(Line::Virtual)
            , programDir(dir.filePath(programFolder)) {
            env.programDir = programDir;
            // exportFile() holds the name for this minute as a constant, 3-5-14-7.xls, so a change
            // of the clock has to be made there too.
            env.now = [] { return QDateTime(QDate(2025, 3, 5), QTime(14, 7, 30)); };
            if (create)
                QDir().mkpath(programDir);
            commands.wire();
        }
        QString programDir;
        // channels and recorder must stay declared above commands: members are built in
        // declaration order, and commands is given both of them.
        ChannelSetup channels;
        RecorderState recorder;
        RecorderFields recorderFields{model, recorder};
        DecodingCommands commands{model, link, env, channels, recorder};
        QString dataDir() const { return programDir + QStringLiteral("/data"); }
        QString exportFile() const { return dataDir() + QStringLiteral("/3-5-14-7.xls"); }
        // Hidden and system entries are listed as well, so that a leftover temporary file shows
        // up. A folder that does not exist also gives an empty list, so an empty result does not
        // prove that the folder is there.
        QStringList dataEntries() const {
            return QDir(dataDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                             QDir::NoDotAndDotDot);
        }
        // Both fields have to be set before the trigger, because the command works on what they
        // hold at that moment. The tests check the outcome right after this call, so they rely on
        // the trigger returning when the export has ended.
        void exportRecords(const QString& rawText, const QString& record = QStringLiteral("0")) {
            model.setText("txtReceive", rawText);
            model.setText("txtRecord", record);
            model.trigger("cmdDoWithData");
        }
        // An empty Message in place of last() on an empty list turns a missing message into a
        // failed comparison instead of an invalid access.
        Message lastMessage() const { return messages.isEmpty() ? Message{} : messages.last(); }
    };

    // Puts a space in front of each byte, the first one included, so "5B 5D" becomes " 5B 5D".
    // That lets two results be joined with + without a byte running into its neighbour.
    static QString raw(const char* bytes) {
        QString out;
        for (const QString& b : QString::fromLatin1(bytes).split(u' ', Qt::SkipEmptyParts))
            out += u' ' + b;
        return out;
    }
    // Two records of 12 bytes: the marker 5B 5D, six bytes of date and time written as decimal
    // digits, then two values of 16 bits, high byte first, in hundredths. 0A 1E is 2590 and shows
    // as 25.90, 17 70 is 6000 and shows as 60.00.
    static QString twoRecords() {
        return raw("5B 5D 24 05 17 08 30 00 0A 1E 17 70 5B 5D 24 05 17 08 31 00 0A 28 17 5C");
    }
    static QString successText(const QString& path) {
        return QStringLiteral("EXCEL数据表已成功生成，文件所在位置为") + QDir::toNativeSeparators(path);
    }
    // The effective user counts here, since the system checks file permissions against it and not
    // against the user who started the process.
    static bool isRoot() { return ::geteuid() == 0; }

    // With asShown the cells come back as formatted for display, such as 25.90; without it the
    // stored value comes back, such as 25.9.
    static Sheet readBack(const QString& workbook, bool asShown = true) {
        return readBackWithOffice(workbook, asShown);
    }

private slots:
    void twoRecordsEveryCell() {
        Rig rig;
        rig.exportRecords(twoRecords());
        const QString haveDone = rig.model.text("txtHaveDone");
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.lastMessage().caption, QStringLiteral("系统提示"));
        QCOMPARE(rig.lastMessage().text, successText(rig.exportFile()));
        QVERIFY(!rig.model.isVisible("PicCounter"));
        QCOMPARE(rig.dataEntries(), QStringList{"3-5-14-7.xls"});

        const Sheet shown = readBack(rig.exportFile());
        const Sheet expected{{"LD5840记录数据表", "", ""},
                             {"日期", "1#土壤温度", "1#土壤水分"},
                             {"2024年05月17日08时30分00秒 ", "25.90", "60.00"},
                             {"2024年05月17日08时31分00秒 ", "26.00", "59.80"}};
        QCOMPARE(shown, expected);
        // The second reading proves that the cells hold numbers with a display format: as text,
        // 60.00 would come back with its zeros instead of as 60.
        const Sheet values = readBack(rig.exportFile(), false);
        QCOMPARE(values.value(2), QStringList({"2024年05月17日08时30分00秒 ", "25.9", "60"}));
        QCOMPARE(values.value(3), QStringList({"2024年05月17日08时31分00秒 ", "26", "59.8"}));

        // Command3 on the same input must leave the same text as the export did, so the two ways
        // of decoding cannot drift apart.
        rig.model.trigger("Command3");
        QCOMPARE(haveDone, rig.model.text("txtHaveDone"));
    }

    // The first chunk has 10 bytes instead of 12 before the next marker, so it is not decoded. Its
    // row stays in the sheet as a blank one, and the records after it keep their positions.
    void skippedChunkLeavesItsRowEmpty() {
        Rig rig;
        rig.exportRecords(raw("5B 5D 24 05 17 08 30 00 0A 1E 5B 5D 24 05 17 08 31 00 0A 28 17 5C "
                              "5B 5D 24 05 17 08 32 00 FF 9C 31 00 FF FF FF FF"));
        QCOMPARE(rig.lastMessage().text, successText(rig.exportFile()));
        // Values are signed: FF 9C is 65436, less 65536 gives -100, shown as -01.00. 31 00 is
        // 12544 and is expected as 12544 - 65536 = -52992, shown as -529.92. The last record is
        // longer than the others and adds a column without a heading.
        const Sheet expected{{"LD5840记录数据表", "", "", ""},
                             {"日期", "1#土壤温度", "1#土壤水分", ""},
                             {"", "", "", ""},
                             {"2024年05月17日08时31分00秒 ", "26.00", "59.80", ""},
                             {"2024年05月17日08时32分00秒 ", "-01.00", "-529.92", "-00.01"}};
        QCOMPARE(readBack(rig.exportFile()), expected);
    }

    // The first export writes three records and the second one only one, so rows surviving from
    // the older workbook would show up in the comparison.
    void secondExportInTheSameMinuteReplacesTheFirst() {
        Rig rig;
        rig.exportRecords(twoRecords() + raw("5B 5D 24 05 17 08 32 00 00 05 00 06"));
        QCOMPARE(rig.lastMessage().text, successText(rig.exportFile()));
        rig.exportRecords(raw("5B 5D 24 06 01 09 00 00 00 64 00 C8"));
        QCOMPARE(rig.messages.size(), 2);
        QCOMPARE(rig.lastMessage().text, successText(rig.exportFile()));
        QCOMPARE(rig.dataEntries(), QStringList{"3-5-14-7.xls"});
        const Sheet expected{{"LD5840记录数据表", "", ""},
                             {"日期", "1#土壤温度", "1#土壤水分"},
                             {"2024年06月01日09时00分00秒 ", "01.00", "02.00"}};
        QCOMPARE(readBack(rig.exportFile()), expected);
    }

    // An export killed before its rename leaves its temporary workbook; the next export removes it and
    // leaves the operator's own files alone.
    void unfinishedWorkbookOfAKilledExportGoesAtTheNextExport() {
        Rig rig;
        QVERIFY(QDir().mkpath(rig.dataDir()));
        // The name has the form of an export's temporary workbook: a tilde, the export name, 32
        // hexadecimal digits and .tmp. It belongs to the minute before, so the cleaning cannot
        // depend on the name of the current export.
        const QString stale = QStringLiteral("~3-5-14-6.xls.0123456789abcdef0123456789abcdef.tmp");
        for (const QString& name : {stale, QStringLiteral("~notes.tmp"), QStringLiteral("3-5-14-6.xls")}) {
            QFile file(rig.dataDir() + u'/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        rig.exportRecords(twoRecords());
        QCOMPARE(rig.lastMessage().text, successText(rig.exportFile()));
        // ~notes.tmp shares the tilde and the ending with the temporary workbook but lacks the
        // middle part, so a looser pattern that would delete it fails here.
        QCOMPARE(rig.dataEntries(), (QStringList{"3-5-14-6.xls", "3-5-14-7.xls", "~notes.tmp"}));
    }

    void markerBesideTheFolderRefuses() {
        Rig rig;
        // No slash goes between the folder and the name, so the marker is progexcel.bz, a
        // neighbour of the folder prog.
        QFile marker(rig.programDir + QStringLiteral("excel.bz"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        rig.model.setText("txtHaveDone", QStringLiteral("old"));
        rig.exportRecords(twoRecords());
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.lastMessage().caption, QStringLiteral("系统提示"));
        QCOMPARE(rig.lastMessage().text, QStringLiteral("EXCEL已打开"));
        // The refusal comes late: by then the data folder has been created and the records have
        // been decoded and counted, but no workbook is written. The old text in txtHaveDone is
        // cleared all the same.
        QVERIFY(QFileInfo(rig.dataDir()).isDir());
        QVERIFY(rig.dataEntries().isEmpty());
        QCOMPARE(rig.model.text("txtHaveDone"), QString());
        QCOMPARE(rig.model.text("Label4(3)"), QStringLiteral("共2条"));
        QVERIFY(!rig.model.isVisible("PicCounter"));
    }

    // Guards the path rule from the other side: a marker with a slash before its name must not
    // block the export.
    void markerInsideTheFolderHasNoEffect() {
        Rig rig;
        QFile marker(rig.programDir + QStringLiteral("/excel.bz"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        rig.exportRecords(twoRecords());
        QCOMPARE(rig.lastMessage().text, successText(rig.exportFile()));
        QCOMPARE(rig.dataEntries(), QStringList{"3-5-14-7.xls"});
    }

    void missingDataDirectoryCreatedWithItsParents() {
        Rig rig(QStringLiteral("upper/lower/prog"), false);
        // Makes sure that no level of the path exists yet, otherwise the test would not show that
        // the parents are created too.
        QVERIFY(!QFileInfo::exists(rig.dir.filePath("upper")));
        rig.exportRecords(twoRecords());
        QCOMPARE(rig.lastMessage().text, successText(rig.exportFile()));
        QCOMPARE(rig.dataEntries(), QStringList{"3-5-14-7.xls"});
        QFile file(rig.exportFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // PK is the start of a ZIP archive, so the workbook is a ZIP-based format in spite of its
        // .xls ending.
        QCOMPARE(file.read(2), QByteArray("PK")); // a workbook, not a placeholder text
    }

    // The path is passed by reference and comes back with a slash at its end. A second call with
    // that result must not add another slash.
    void createNewDirectoryPathRules() {
        QTemporaryDir dir;
        QString path = dir.filePath("one/two");
        QString failure;
        CreateNewDirectory(path, &failure);
        QCOMPARE(path, dir.filePath("one/two/"));
        QVERIFY(QFileInfo(dir.filePath("one/two")).isDir());
        QVERIFY(failure.isEmpty());
        CreateNewDirectory(path, &failure);
        QCOMPARE(path, dir.filePath("one/two/"));
        QVERIFY(failure.isEmpty()); // existing directories are no failure

        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString blocked = dir.filePath("file/sub");
        // A plain file stands where a parent folder would be needed, so the creation cannot
        // succeed and the reason has to arrive in failure.
        CreateNewDirectory(blocked, &failure);
        QVERIFY(!failure.isEmpty());
        QVERIFY(!QFileInfo::exists(dir.filePath("file/sub")));
    }

    void emptySourceWritesNothing() {
        Rig rig;
        rig.exportRecords({});
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.lastMessage().caption, QStringLiteral("系统提示"));
        QCOMPARE(rig.lastMessage().text, QStringLiteral("数据源为空，请先读取记录仪数据!"));
        // This holds both when the data folder is empty and when it was not created at all.
        QVERIFY(rig.dataEntries().isEmpty());
        QVERIFY(!rig.model.isVisible("PicCounter"));
    }

    void recordFieldTurnsToTextMidExport() {
        Rig rig;
        // The handler runs inside the export, when the first decoded line is appended, and makes
        // txtRecord non-numeric before the second record. The export then ends silently: one line
        // stays in txtHaveDone, and neither a message nor a file appears.
        QObject::connect(&rig.model, &MainModel::textAppended, [&](const QString& name, const QString&) {
            if (name == QLatin1String("txtHaveDone"))
                rig.model.setText("txtRecord", QStringLiteral("?"));
        });
        rig.exportRecords(twoRecords());
        QVERIFY(rig.messages.isEmpty());
        QVERIFY(rig.dataEntries().isEmpty());
        QCOMPARE(rig.model.text("txtHaveDone"),
                 QStringLiteral("2024年05月17日08时30分00秒 25.90 60.00 @1\r\n"));
        QVERIFY(!rig.model.isVisible("PicCounter"));
    }

    void dataPathTakenByAFile() {
        Rig rig;
        // A file named data occupies the place of the folder, so the folder cannot be created.
        QFile blocker(rig.dataDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        rig.exportRecords(twoRecords());
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.lastMessage().caption, QStringLiteral("系统提示"));
        QVERIFY2(rig.lastMessage().text.contains(QDir::toNativeSeparators(rig.dataDir())),
                 qPrintable(rig.lastMessage().text));
        QVERIFY(!rig.lastMessage().informative.isEmpty());
        // The blocking file has to survive the failed export, and nothing else may have been left
        // beside it.
        QCOMPARE(QDir(rig.programDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"data"});

        // Once the obstacle is gone the same rig must export normally, which shows that the
        // failure left no blocking state behind.
        QVERIFY(QFile::remove(rig.dataDir()));
        rig.exportRecords(twoRecords());
        QCOMPARE(rig.lastMessage().text, successText(rig.exportFile()));
    }

    // As root the permission bits do not stop a write; an export file name taken by a folder stops it there.
    void unwritableDataDirectory() {
        Rig rig;
        QVERIFY(QDir().mkpath(rig.dataDir()));
        QStringList expectedEntries;
        if (isRoot()) {
            // The inner folder makes the obstacle non-empty, so it can be neither replaced by a
            // rename nor removed as an empty directory.
            QVERIFY(QDir().mkpath(rig.exportFile() + QStringLiteral("/inside")));
            expectedEntries << "3-5-14-7.xls";
        } else {
            QVERIFY(QFile::setPermissions(rig.dataDir(), QFile::ReadOwner | QFile::ExeOwner));
        }
        rig.exportRecords(twoRecords());
        // The permissions are restored before the first check, because a failed check leaves the
        // function at once and the temporary folder could then not be cleared away.
        QFile::setPermissions(rig.dataDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.lastMessage().caption, QStringLiteral("系统提示"));
        QVERIFY2(rig.lastMessage().text.contains(QDir::toNativeSeparators(rig.exportFile())),
                 qPrintable(rig.lastMessage().text));
        QVERIFY(!rig.lastMessage().informative.isEmpty());
        // Besides the obstacle itself nothing may remain, so a temporary workbook has to be gone
        // after the failure as well.
        QCOMPARE(rig.dataEntries(), expectedEntries);
        QVERIFY(!rig.model.isVisible("PicCounter"));

        if (isRoot())
            QVERIFY(QDir(rig.exportFile()).removeRecursively());
        rig.exportRecords(twoRecords());
        QCOMPARE(rig.lastMessage().text, successText(rig.exportFile()));
        QCOMPARE(rig.dataEntries(), QStringList{"3-5-14-7.xls"});
    }

    void exportFileNames_data() {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("name");
        // The name is built from month, day, hour and minute without padding. The 59 seconds are
        // dropped and not rounded up, and the year does not appear, so the same minute of another
        // year gives the same name.
        QTest::newRow("noLeadingZeros") << QDateTime(QDate(2025, 3, 5), QTime(14, 7, 59)) << "3-5-14-7.xls";
        QTest::newRow("midnight") << QDateTime(QDate(2025, 1, 1), QTime(0, 0)) << "1-1-0-0.xls";
        QTest::newRow("twoDigits") << QDateTime(QDate(2024, 12, 31), QTime(23, 59)) << "12-31-23-59.xls";
    }
    void exportFileNames() {
        QFETCH(QDateTime, time);
        QFETCH(QString, name);
        QCOMPARE(exportFileName(time), name);
    }

    void markerFileLiesBesideTheFolder() {
        QCOMPARE(markerFilePath(QStringLiteral("/opt/kt3650")), QStringLiteral("/opt/kt3650excel.bz"));
    }
};

// The tests need no window system, so a plain core application is enough. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
