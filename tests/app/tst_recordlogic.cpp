/*
 * Runs the record commands against a fake serial port and checks what they do to the fields, the
 * item timer, the notes and the files page.txt and data.txt. Two table tests call the pure
 * functions for the item line and the block limit directly. The others build a Rig, whose port is
 * open from the start, set the fields a command depends on and then trigger it or call the record
 * object itself. Most checks are about what must not happen: no bytes written, no file created, no
 * text overwritten.
 */
#include "app/mainmodel.h"
#include "app/recordcommands.h"
#include "app/recorderfields.h"
#include "link/link.h"
#include "model/measurementtypes.h"
#include "model/programenvironment.h"
#include "records/itemline.h"
#include "session/recorderstate.h"
#include "tests/app/recordframes.h"
#include "tests/support/programrig.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kt;

// The record commands' own rules, where nothing reaches the recorder: the item line, the block limit, the
// fields that stop a read before it is sent and the closed port.
class TestRecordLogic : public QObject {
    Q_OBJECT

    // The record commands alone on the fake port, in virtual time.
    struct Rig : ProgramRig {
        // The base class is built first, then the members below in the order of their declaration;
        // the constructor body runs last, when records is complete and can be wired.
        Rig()
            : ProgramRig(Line::Virtual) {
            records.wire();
            QString why;
            // A constructor has no return value to report the failure with, and no test makes
            // sense without the port, so the run ends here.
            if (!port.open(&why))
                qFatal("the fake port did not open: %s", qPrintable(why));
        }
        FakeSerialPort& port = fakePort();
        ChannelSetup channels;
        // The order of declaration matters: recorderFields needs recorder, and records takes
        // channels and recorder, so both must stand above their users.
        RecorderState recorder;
        RecorderFields recorderFields{model, recorder};
        RecordCommands records{model, link, env, channels, recorder};
    };

private slots:
    // A record text is 5B 5D, six date and time bytes shown digit for digit, then words of two
    // bytes, high byte first, in hundredths. 0A 1E is 2590 and shows as 25.90; 17 70 is 6000 and
    // shows as 60.00. Two spaces follow each value, the last one too.
    void doneData_data() {
        QTest::addColumn<QString>("recordText");
        QTest::addColumn<QString>("line");
        QTest::newRow("twoValues") << " 5B 5D 24 05 17 08 30 00 0A 1E 17 70"
                                   << "24年05月17日08时30分00秒：25.90  60.00  ";
        // 00 05 is 5 hundredths: the integer part is padded to two digits, giving 00.05.
        QTest::newRow("smallValueKeepsTwoIntegerDigits") << " 5B 5D 24 05 17 08 30 00 00 05 00 00"
                                                         << "24年05月17日08时30分00秒：00.05  00.00  ";
        // Words are unsigned: FF FF is 65535 and gives 655.35, 80 00 is 32768 and gives 327.68.
        QTest::newRow("highestWordHasNoSign") << " 5B 5D 24 12 31 23 59 59 FF FF 80 00"
                                              << "24年12月31日23时59分59秒：655.35  327.68  ";
        // The number of values follows from the length of the text: the extra word 00 64 is 100
        // and adds 01.00.
        QTest::newRow("bytesBeyondRecordGiveThirdValue") << " 5B 5D 24 05 17 08 30 00 0A 1E 17 70 00 64"
                                                         << "24年05月17日08时30分00秒：25.90  60.00  01.00  ";
        QTest::newRow("oddByteAfterRecordIgnored") << " 5B 5D 24 05 17 08 30 00 0A 1E 17 70 00"
                                                   << "24年05月17日08时30分00秒：25.90  60.00  ";
        QTest::newRow("notARecord") << " FF FF 24 05 17 08 30 00 0A 1E 17 70"
                                    << "";
        QTest::newRow("secondMarkerByteWrong") << " 5B 5E 24 05 17 08 30 00 0A 1E 17 70"
                                               << "";
        // Eleven bytes are one short of a record with two values, and no partial line is made of
        // them.
        QTest::newRow("shortText") << " 5B 5D 24 05 17 08 30 00 0A 1E 17"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
        // The extra byte at the end makes this text long enough, so it is the missing space in
        // front, which shifts every position by one, that makes it fail.
        QTest::newRow("withoutLeadingSpace") << "5B 5D 24 05 17 08 30 00 0A 1E 17 70 00"
                                             << "";
        // The date and the values before the bad word are kept; the line just ends there.
        QTest::newRow("valueWordNotHexStopsValues") << " 5B 5D 24 05 17 08 30 00 0A 1E ZZ 70"
                                                    << "24年05月17日08时30分00秒：25.90  ";
    }

    void doneData() {
        QFETCH(QString, recordText);
        QFETCH(QString, line);
        QCOMPARE(DoneData(recordText), line);
    }

    // Blocks are 200 bytes apart and a start address must fit in 16 bits. Block 328 starts at 327
    // * 200 = 65400 and still fits; the next would start at 65600, beyond 65535. Larger page
    // counts are cut to 328, negative ones to 0.
    void readableBlocks_data() {
        QTest::addColumn<qint64>("pages");
        QTest::addColumn<qint64>("blocks");
        QTest::newRow("none") << qint64(0) << qint64(0);
        QTest::newRow("negative") << qint64(-4) << qint64(0);
        QTest::newRow("three") << qint64(3) << qint64(3);
        QTest::newRow("lastBlockStartsAt65400") << qint64(328) << qint64(328);
        QTest::newRow("block328WouldStartAt65600") << qint64(329) << qint64(328);
        QTest::newRow("far") << qint64(1'000'000'000) << qint64(328);
    }

    void readableBlocks() {
        QFETCH(qint64, pages);
        QFETCH(qint64, blocks);
        QCOMPARE(RecordCommands::readableBlocks(pages), blocks);
        // With no blocks there is no last block whose start could be checked.
        if (blocks > 0)
            QVERIFY((blocks - 1) * RecordCommands::kBlockBytes <= 0xFFFF);
    }

    // Fields that hold no usable number: nothing is sent, the areas keep their texts, the status line names
    // the field and the command.
    void unusableFieldsSendNothing_data() {
        // Each row spoils one field for one command; noteHas is a part of the note that tells the
        // cause, either the field's caption, the rule that numbers start at 1, or the address that
        // is too high.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("noteHas");
        QTest::newRow("singlePageRecordsText") << "Command2"
                                               << "txtRecord"
                                               << "abc"
                                               << "条数";
        QTest::newRow("singlePageNumberText") << "Command2"
                                              << "txtRecCount"
                                              << "x1"
                                              << "读取序号";
        QTest::newRow("singlePageNumberZero") << "Command2"
                                              << "txtRecCount"
                                              << "0"
                                              << "从1开始";
        // Pages are 120 bytes long and counted from 1, so page 548 would start at 547 * 120 =
        // 65640, past the 16-bit limit of 65535.
        QTest::newRow("singlePageBeyond65535") << "Command2"
                                               << "txtRecCount"
                                               << "548"
                                               << "65640";
        QTest::newRow("singleRecordNumberEmpty") << "cmdReadOneRec"
                                                 << "txtRecCount"
                                                 << ""
                                                 << "读取序号";
        QTest::newRow("singleRecordNumberNegative") << "cmdReadOneRec"
                                                    << "txtRecCount"
                                                    << "-3"
                                                    << "从1开始";
        // Records are 12 bytes long: record 5463 would start at 5462 * 12 = 65544, the first start
        // address beyond 65535.
        QTest::newRow("singleRecordBeyond65535") << "cmdReadOneRec"
                                                 << "txtRecCount"
                                                 << "5463"
                                                 << "65544";
        QTest::newRow("allPagesPagesText") << "CmdReadByPage"
                                           << "txtRecPages"
                                           << "drei"
                                           << "页数";
        // Exponent notation is refused as well; the count has to be written out.
        QTest::newRow("allRecordsRecordsText") << "cmdRedall"
                                               << "txtRecord"
                                               << "1e3"
                                               << "条数";
        QTest::newRow("allRecordsNumberText") << "cmdRedall"
                                              << "txtRecCount"
                                              << "eins"
                                              << "读取序号";
    }

    void unusableFieldsSendNothing() {
        QFETCH(QString, command);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, noteHas);
        Rig rig;
        // Large enough that page 548 and record 5463 do not lie beyond the record count; otherwise
        // the commands would stop silently, as singleReadGate shows, and no note would appear.
        rig.model.setText("txtRecord", "6000");
        rig.model.setText("txtRecPages", "2");
        rig.model.setText("txtReceive", "kept");
        rig.model.setText("txtHaveDone", "kept too");
        // Comes after the presets, so the unusable value replaces the one set above when both name
        // the same field.
        rig.model.setText(FieldName::find(field).value(), value);
        rig.model.trigger(command);
        QVERIFY(rig.port.written().isEmpty());
        QCOMPARE(rig.model.text("txtReceive"), QString("kept"));
        QCOMPARE(rig.model.text("txtHaveDone"), QString("kept too"));
        // The item download must not start its timer when its fields are refused.
        QVERIFY(!rig.model.timer3().isActive());
        QCOMPARE(rig.notes.size(), 1);
        QVERIFY2(rig.notes[0].contains(noteHas), qPrintable(rig.notes[0]));
        QVERIFY(!QFile::exists(rig.file("page.txt")));
        QVERIFY(!QFile::exists(rig.file("data.txt")));
    }

    // A tick whose fields turn unusable ends the item download instead of repeating its note every tick.
    void unusableFieldEndsItemDownload() {
        Rig rig;
        rig.model.setText("txtRecord", "3");
        rig.model.trigger("cmdRedall");
        QVERIFY(rig.model.timer3().isActive());
        // The field is spoiled after the start, so it is the tick and not the command that has to
        // notice it.
        rig.model.setText("txtRecCount", "next");
        // Called directly, so the test does not wait for the timer's interval.
        rig.records.Timer3_Timer();
        QVERIFY(!rig.model.timer3().isActive());
        QVERIFY(!rig.model.isVisible("PicCounter"));
        QCOMPARE(rig.notes.size(), 1);
        // Holds for the start too: cmdRedall only sets the timer going, and the reading is left to
        // the ticks.
        QVERIFY(rig.port.written().isEmpty());
    }

    // When no record is left (or none is valid) the single reads send nothing, hide the strip and stop the
    // item timer; an empty record count does nothing at all.
    void singleReadGate_data() {
        // The column "stops" tells the two silent outcomes apart: true when the number lies beyond
        // the record count, false when the count is empty and the command leaves strip and timer
        // as they are.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("stops");
        QTest::newRow("pageWithNoRecords") << "Command2"
                                           << "0"
                                           << "1" << true;
        QTest::newRow("pageBeyondRecords") << "Command2"
                                           << "4"
                                           << "5" << true;
        QTest::newRow("pageRecordsEmpty") << "Command2"
                                          << ""
                                          << "1" << false;
        QTest::newRow("recordWithNoRecords") << "cmdReadOneRec"
                                             << "0"
                                             << "1" << true;
        QTest::newRow("recordBeyondRecords") << "cmdReadOneRec"
                                             << "4"
                                             << "5" << true;
        QTest::newRow("recordRecordsEmpty") << "cmdReadOneRec"
                                            << ""
                                            << "1" << false;
        // 4.9 counts as 4 records, so number 5 is already beyond the last one.
        QTest::newRow("recordsFractionRoundsDown") << "cmdReadOneRec"
                                                   << "4.9"
                                                   << "5" << true;
    }

    void singleReadGate() {
        QFETCH(QString, command);
        QFETCH(QString, records);
        QFETCH(QString, number);
        QFETCH(bool, stops);
        Rig rig;
        rig.model.setText("txtRecord", records);
        rig.model.setText("txtRecCount", number);
        rig.model.setVisible("PicCounter", true);
        // A minute is long enough that no tick comes during the test; only the triggered command
        // can change the timer's state.
        rig.model.timer3().start(60'000);
        rig.model.trigger(command);
        QVERIFY(rig.port.written().isEmpty());
        QCOMPARE(rig.model.isVisible("PicCounter"), !stops);
        QCOMPARE(rig.model.timer3().isActive(), !stops);
        // The number advances after a read, and none took place.
        QCOMPARE(rig.model.text("txtRecCount"), number);
        // Running out of records is a normal end, so unlike an unusable field it leaves no note.
        QVERIFY(rig.notes.isEmpty());
    }

    // The tick at the opening of the window finds no valid record and switches the timer off.
    void firstTickWithoutRecordsStopsTimer() {
        Rig rig;
        rig.model.timer3().start();
        // Polls while the event loop runs, which lets the tick fire; a plain check would come
        // before it.
        QTRY_VERIFY(!rig.model.timer3().isActive());
        QVERIFY(rig.port.written().isEmpty());
    }

    // A closed port differs from a silent recorder: the count is emptied as well, but the pointer
    // keeps its text, and the page count follows from it: 240 / 120 + 1 = 3. The texts of the
    // previous exchange are cleared too.
    void recordInformationWithPortClosed() {
        Rig rig;
        rig.port.close();
        rig.model.setText("txtRecord", "9");
        rig.model.setText("txtRecPoint", "240");
        rig.model.setText("txtRecPages", "3");
        rig.model.setText("txtCommand", "old request");
        rig.model.setText("txtState", "old reply");
        rig.model.trigger("cmdPoint");
        QCOMPARE(rig.model.text("txtRecord"), QString());
        QCOMPARE(rig.model.text("txtRecPoint"), QString("240"));
        QCOMPARE(rig.model.text("txtRecPages"), QString("3"));
        QCOMPARE(rig.model.text("txtCommand"), QString());
        QCOMPARE(rig.model.text("txtState"), QString());
        QVERIFY(rig.port.written().isEmpty());
    }

    // With the port closed a read returns nothing and leaves page.txt alone; txtState keeps its text.
    void recordReadWithPortClosed() {
        Rig rig;
        rig.port.close();
        rig.model.setText("txtCommand", "old request");
        rig.model.setText("txtState", "old reply");
        // ReadRecordPage is called here without a button, so the test opens the command on the
        // link itself and holds it until it ends.
        const auto scope = rig.link.beginCommand("test");
        QCOMPARE(rig.records.ReadRecordPage(0, 6), QString());
        QCOMPARE(rig.model.text("txtCommand"), QString());
        QCOMPARE(rig.model.text("txtState"), QString("old reply"));
        QVERIFY(!QFile::exists(rig.file("page.txt")));
    }

    // A record read on a closed port still writes its (empty) line and advances to the next record.
    void singleRecordWithPortClosed() {
        Rig rig;
        rig.port.close();
        rig.model.setText("txtRecord", "3");
        rig.model.setText("txtHaveDone", "earlier\r\n");
        rig.model.trigger("cmdReadOneRec");
        // The empty record adds just its line end behind the earlier text.
        QCOMPARE(rig.model.text("txtHaveDone"), QString("earlier\r\n\r\n"));
        // data.txt receives the whole text of the area, not only the new line, in quotes and with
        // a line end behind the closing quote.
        QCOMPARE(fileBytes(rig.file("data.txt")), QByteArray("\"earlier\r\n\r\n\"\r\n"));
        // The field started at 1, so the failed read is passed over and not repeated.
        QCOMPARE(rig.model.text("txtRecCount"), QString("2"));
        QCOMPARE(rig.model.text("lblSearchAdd"), QString("0"));
        QVERIFY(!QFile::exists(rig.file("page.txt")));
    }

    // With no pages the all-pages download empties both areas, reads nothing and hides the strip again.
    void allPagesWithNoPages() {
        Rig rig;
        rig.model.setText("txtRecPages", "0");
        rig.model.setText("txtReceive", "old");
        rig.model.setText("txtHaveDone", "old");
        rig.model.trigger("CmdReadByPage");
        QCOMPARE(rig.model.text("txtReceive"), QString());
        QCOMPARE(rig.model.text("txtHaveDone"), QString());
        QVERIFY(!rig.model.isVisible("PicCounter"));
        // The flag stays set when the pages run out; cmdStopGet is what clears it, as
        // stopClearsFlagStripAndTimer shows.
        QVERIFY(rig.records.keepsReading());
        QVERIFY(rig.port.written().isEmpty());
    }

    // With the port closed the download still walks through its blocks, the page count rounded half to
    // even, and appends nothing.
    void allPagesWithPortClosed() {
        Rig rig;
        rig.port.close();
        // Half to even turns 2.5 into 2, so the counter runs over 0 and 1; rounding up would add a
        // third block.
        rig.model.setText("txtRecPages", "2.5");
        // A start text that is no counter value makes the first "0" a real change. It is set
        // before the connection below, so it is not collected.
        rig.model.setText("lblCountIC", "-");
        QStringList counters;
        QObject::connect(&rig.model, &MainModel::textChanged, [&](const QString& name, const QString& text) {
            if (name == u"lblCountIC")
                counters << text;
        });
        rig.model.trigger("CmdReadByPage");
        QCOMPARE(counters, QStringList({"0", "1"}));
        QCOMPARE(rig.model.text("txtReceive"), QString());
        QVERIFY(!QFile::exists(rig.file("page.txt")));
        QCOMPARE(rig.notes, QStringList{"串口未打开，“按页读取所有记录”未发送请求"}); // once, not per block
    }

    // The all-pages download ends a running item download, whose ticks would add records to its text.
    void allPagesEndsItemDownload() {
        Rig rig;
        rig.model.setText("txtRecord", "3");
        rig.model.trigger("cmdRedall");
        QVERIFY(rig.model.timer3().isActive());
        // With no pages to read, the timer can only be stopped by the command itself and not by a
        // read.
        rig.model.setText("txtRecPages", "0");
        rig.model.trigger("CmdReadByPage");
        QVERIFY(!rig.model.timer3().isActive());
    }

    void stopClearsFlagStripAndTimer() {
        Rig rig;
        // Sets the flag first, since the check below would prove nothing if it had been clear all
        // along.
        rig.records.startReading();
        rig.model.setVisible("PicCounter", true);
        rig.model.timer3().start(60'000);
        rig.model.trigger("cmdStopGet");
        QVERIFY(!rig.records.keepsReading());
        QVERIFY(!rig.model.isVisible("PicCounter"));
        QVERIFY(!rig.model.timer3().isActive());
    }

    // A station field the recorder cannot be addressed by sends nothing and logs nothing.
    void invalidStationSendsNothing() {
        Rig rig;
        rig.model.setText("txtStationID", "0");
        // As in recordReadWithPortClosed, the direct call needs a command of its own on the link.
        const auto scope = rig.link.beginCommand("test");
        QCOMPARE(rig.records.ReadRecordPage(0, 6), QString());
        QVERIFY(rig.port.written().isEmpty());
        QVERIFY(!QFile::exists(rig.file("page.txt")));
        // The refusal still shows up as one note; what stays unwritten is page.txt.
        QCOMPARE(rig.notes.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRecordLogic)
#include "tst_recordlogic.moc"
