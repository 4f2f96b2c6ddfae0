// The archive commands of the program against the recorder simulator: the recorder's name per port and
// station, "存入档案" after a decoding pass and after every pass, browsing a range, an archive that cannot be
// written, and the question before "清条数" and "清指针".
#include "app/recordsworkspace.h"
#include "archive/archive.h"
#include "login/credentialstore.h"
#include "model/measurementtypes.h"
#include "records/decodedtable.h"
#include "tests/app/recordframes.h"
#include "tests/archive/postgresserver.h"
#include "tests/support/programrig.h"

#include <QDir>
#include <QtTest>

using namespace kt;

namespace {
// The records of the simulator's memory as the page download leaves them in txtReceive.
QString rawTextOf(const QStringList& records) {
    // Each record begins with a space, as pageTextOf writes it, so the records join without a
    // separator of their own.
    QString raw;
    for (const QString& hex : records)
        raw += pageTextOf(QByteArray::fromHex(hex.toLatin1()));
    return raw;
}

// The program with an operator who can be questioned: each question is kept and gets the answer
// set at that moment, so a test may change answer between two commands. The default is No, so a
// question the test did not expect agrees to nothing.
struct AnsweringRig : ProgramRig {
    QList<Question> questions;
    Answer answer = Answer::No;
    AnsweringRig() {
        model.setAnswerer([this](const Question& q) {
            questions << q;
            return answer;
        });
    }
    // The download of every record, decoded.
    void decodeMemory(int keep = -1) {
        // A keep of 0 or more cuts the memory to its first records; the default of -1 takes them
        // all. txtRecord is set to the number kept, so that the count agrees with the text and a
        // shortened download does not look broken off.
        QStringList records = sim.dump();
        if (keep >= 0)
            records = records.mid(0, keep);
        model.setText("txtReceive", rawTextOf(records));
        model.setText("txtRecord", QString::number(records.size()));
        model.trigger("Command3");
    }
    // Opens the archive file on its own rather than asking the program, so the count shows what
    // was really stored. It covers just the default name of station 2 on COM1; records stored
    // under another name are not counted.
    std::int64_t archived() {
        Archive archive(ArchiveLocation::sqlite(file("archive.sqlite")));
        return archive.count(QStringLiteral("COM1-2号站"), 0, std::numeric_limits<std::int64_t>::max()).count;
    }
    // The writes among the requests the recorder took (function 05, 06, 16).
    QStringList writes() {
        // Whatever does not start as a read by station 2 counts as a write, so an unexpected
        // function shows up in the result too. "02 03 ..." and "02 04 ..." are left out, "02 10
        // ..." and "02 05 ..." stay, in the order they were received.
        QStringList result;
        for (const QString& frame : sim.receivedFrames()) {
            if (!frame.startsWith(QStringLiteral("02 03")) && !frame.startsWith(QStringLiteral("02 04")))
                result << frame;
        }
        return result;
    }
};

// The keyring as a table in memory.
class MemoryStore : public CredentialStore {
public:
    QHash<QString, QString> entries;
    // Calls done before it returns, so a test can check the outcome right after the command that
    // needed the password.
    void readPassword(const QString& key, ReadDone done) override {
        if (!entries.contains(key))
            done({ReadStatus::NotFound, {}, {}});
        else
            done({ReadStatus::Found, entries.value(key), {}});
    }
    // Cannot fail, so the error text is left untouched; a second password under the same key
    // replaces the first.
    bool writePassword(const QString& key, const QString& password, QString*) override {
        entries.insert(key, password);
        return true;
    }
};

// Upper-case hex with single spaces, the form in which the simulator's received frames are
// compared.
QString frameText(const QByteArray& frame) {
    return QString::fromLatin1(frame.toHex(' ').toUpper());
}
} // namespace

// Each test starts a rig of its own and drives it as an operator would: set a field's text,
// trigger a command, then look at fields, messages, questions and files. What has to be there at
// program start, such as a settings file or a blocked archive path, is prepared before start().
class TestArchiveCommands : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test and each data row; the rules keep the hex dump and
    // archive messages out of the test output.
    void init() {
        QLoggingCategory::setFilterRules(QStringLiteral("kt.link.hex.debug=false\nkt.archive.info=false"));
    }

    // The time of a record in a raw text, on the recorder's clock: from its bytes in the downloads' byte
    // text, from its words as they stand in a typed text ("5", "0024", "165", "3a").
    void timeWords_data() {
        QTest::addColumn<QString>("words");
        QTest::addColumn<qint64>("time"); // -1: not a date
        // Built in UTC so that the expected seconds do not depend on the time zone of the machine
        // running the test.
        const auto at = [](int y, int mo, int d, int h, int mi, int s) {
            return qint64(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
        };
        // The words look like hex bytes but are read as decimal digits: "17" is the 17th, not 23.
        QTest::newRow("aRecordTime") << "24 05 17 08 30 00" << at(2024, 5, 17, 8, 30, 0);
        QTest::newRow("leapDay") << "24 02 29 23 59 59" << at(2024, 2, 29, 23, 59, 59);
        // Word length does not matter as long as the number fits: "5" is May, "0017" the 17th and
        // "0" second zero.
        QTest::newRow("oneDigitAndLeadingZeros") << "24 5 0017 08 30 0" << at(2024, 5, 17, 8, 30, 0);
        // 2023 has no 29 February, so the date must be checked against its year and not just
        // against a day limit of 31.
        QTest::newRow("noLeapDay") << "23 02 29 00 00 00" << qint64(-1);
        QTest::newRow("monthZero") << "24 00 17 08 30 00" << qint64(-1);
        QTest::newRow("hour24") << "24 05 17 24 00 00" << qint64(-1);
        QTest::newRow("threeDigits") << "165 165 165 165 165 165" << qint64(-1);
        // "3a" would be a valid hex byte, but a time word takes decimal digits only.
        QTest::newRow("notDecimal") << "24 05 17 08 3a 00" << qint64(-1);
    }

    void timeWords() {
        QFETCH(QString, words);
        QFETCH(qint64, time);
        // Two leading words, the six time words and four reading words make the 12 words of one
        // record. Each row thus changes nothing but the time.
        const DecodingResult result = decodeRecords(QStringLiteral("5B 5D %1 0A 1E 17 70").arg(words), 2);
        const RecordTable table = decodedTable(result, {3, 2});
        // A bad time does not cost the record its row; the row stays and carries kNoTime.
        QCOMPARE(table.rowCount(), 1);
        // Turns kNoTime into the -1 of the data rows, so the expected values do not rely on what
        // kNoTime is.
        QCOMPARE(table.times[0] != RecordTable::kNoTime ? qint64(table.times[0]) : qint64(-1), time);
    }

    // Skipped chunks leave no row; the rows keep their chunk numbers, types and rounded readings.
    void lastPassAsATable() {
        ChannelSetup channels;
        channels.typeCodes = {4, 7};
        DecodingResult pass;
        pass.end = DecodingEnd::Normal;
        pass.rawRecordCount = 3;
        // Times are indexed by chunk number, with index 0 unused. Chunk 2 is the skipped one and
        // has no text; chunk 3 has a month 13, which must end as kNoTime.
        pass.recordTimes = {QString(), QStringLiteral("2024年05月17日08时30分00秒"), QString(),
                            QStringLiteral("2099年13月01日00时00分00秒")};
        // Index 0 is unused here as well. The third list has no type code to go with it and must
        // not become a channel.
        pass.recordValues = {{0, 25.9f, 0, -0.01f}, {0, 60.0f, 0, 125.43f}, {0, 0, 0, -0.01f}};
        // The first number of each pair is the chunk number the table has to keep: 1 and 3, with
        // no row for 2.
        pass.rows = {{1, 2}, {3, 3}};
        const RecordTable table = passTable(channels, pass);
        QCOMPARE(table.numbers, (QVector<int>{1, 3}));
        QCOMPARE(table.channelTypes, (QVector<int>{4, 7}));
        QCOMPARE(table.channelCount(), 2);
        QCOMPARE(table.times.at(1), RecordTable::kNoTime);
        // 25.9f widened to double is about 25.8999996, so this comparison holds only if the
        // reading was rounded on its way into the table.
        QCOMPARE(table.values.at(0), (QVector<double>{25.9, -0.01}));
        QCOMPARE(table.values.at(1), (QVector<double>{60.0, 125.43}));
    }

    void recorderNameFollowsPortAndStationAndIsKept() {
        // Declared outside both rigs, so the folder outlives the first program and the second one
        // finds its files there.
        QTemporaryDir programDir;
        {
            AnsweringRig rig;
            rig.env.programDir = programDir.path();
            QVERIFY2(rig.start(), qPrintable(rig.why));
            QCOMPARE(rig.model.text("txtRecorderName"), QStringLiteral("COM1-2号站"));
            // Changing the station field is enough to change the name; no command is triggered.
            rig.model.setText("txtStationID", "5");
            QCOMPARE(rig.model.text("txtRecorderName"), QStringLiteral("COM1-5号站"));
            // The outer spaces and the double quotes are expected to go. The file puts the name
            // between double quotes, so a quote inside it would break the entry.
            rig.model.setText("txtRecorderName", QStringLiteral(" 冷库\"一号\" "));
            rig.model.trigger("cmdRecorderName");
            QCOMPARE(rig.model.text("txtRecorderName"), QStringLiteral("冷库一号"));
            // Port 1 and station 5 are the key of the entry, followed by the name.
            QCOMPARE(rig.fileContent("recorders.set"), QStringLiteral("1,5,\"冷库一号\"\r\n").toUtf8());
            // Station 2 still shows its default, so the name given to station 5 belongs to that
            // station alone.
            rig.model.setText("txtStationID", "2");
            QCOMPARE(rig.model.text("txtRecorderName"), QStringLiteral("COM1-2号站"));
        }
        // A new program over the same folder can know the name only from recorders.set.
        AnsweringRig again;
        again.env.programDir = programDir.path();
        QVERIFY2(again.start(), qPrintable(again.why));
        again.model.setText("txtStationID", "5");
        QCOMPARE(again.model.text("txtRecorderName"), QStringLiteral("冷库一号"));
    }

    void importSaysNewAndAlreadyThere() {
        AnsweringRig rig;
        QVERIFY2(rig.start({"--records", "20"}), qPrintable(rig.why));
        rig.decodeMemory();
        rig.model.trigger("cmdArchiveImport");
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages.last().text,
                 QStringLiteral("“COM1-2号站”存入档案：新增20条，已有0条，时间无效0条"));
        QVERIFY(
            rig.messages.last().informative.contains(QDir::toNativeSeparators(rig.file("archive.sqlite"))));
        // The same pass again: all 20 records are recognised as stored, and the count below stays
        // at 20 instead of growing to 40.
        rig.model.trigger("cmdArchiveImport");
        QCOMPARE(rig.messages.last().text,
                 QStringLiteral("“COM1-2号站”存入档案：新增0条，已有20条，时间无效0条"));
        QCOMPARE(rig.archived(), 20);
    }

    void aPlaceholderInTheRecorderNameStaysAsItIs() {
        AnsweringRig rig;
        QVERIFY2(rig.start({"--records", "20"}), qPrintable(rig.why));
        rig.decodeMemory();
        // A "%2" in the name would be taken for a marker if the message were filled by chained
        // arg() calls: once the name is in, the next call would replace it as well and show
        // "Tank20".
        rig.model.setText("txtRecorderName", "Tank%2");
        rig.model.trigger("cmdArchiveImport");
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages.last().text,
                 QStringLiteral("“Tank%2”存入档案：新增20条，已有0条，时间无效0条"));
    }

    // Nothing is held open between commands: an archive moved away is not written behind the operator's back.
    void anArchiveMovedBetweenImportsIsStartedAnew() {
        AnsweringRig rig;
        QVERIFY2(rig.start({"--records", "5"}), qPrintable(rig.why));
        rig.decodeMemory();
        rig.model.trigger("cmdArchiveImport");
        // The old file keeps its 5 records under the new name. The next import must therefore
        // report 5 new ones in a fresh file, where a connection still open would report 5 already
        // there.
        QVERIFY(QFile::rename(rig.file("archive.sqlite"), rig.file("archive-2024.sqlite")));
        rig.model.trigger("cmdArchiveImport");
        QCOMPARE(rig.messages.last().text,
                 QStringLiteral("“COM1-2号站”存入档案：新增5条，已有0条，时间无效0条"));
        QCOMPARE(rig.archived(), 5);
    }

    void importWithoutADecodingPassSaysSo() {
        AnsweringRig rig;
        QVERIFY2(rig.start(), qPrintable(rig.why));
        rig.model.trigger("cmdArchiveImport");
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages.last().text, QStringLiteral("没有可存入档案的记录，请先读取记录并处理数据"));
        // A refused import must not leave an empty archive behind.
        QVERIFY(!QFile::exists(rig.file("archive.sqlite")));
    }

    void afterEveryPassStoresWithoutABoxAndIsKept() {
        AnsweringRig rig;
        QVERIFY2(rig.start({"--records", "12"}), qPrintable(rig.why));
        // Setting the text changes the box alone; the trigger stands for the click that makes the
        // program take over and save the setting.
        rig.model.setText("chkArchiveAfterPass", "1");
        rig.model.trigger("chkArchiveAfterPass");
        QVERIFY(rig.fileContent("archive.set").contains("\"importAfterPass\",1\r\n"));
        rig.decodeMemory();
        QCOMPARE(rig.archived(), 12);
        // An import that follows a pass by itself reports in the label, so it does not stop the
        // operator with a message box.
        QVERIFY(rig.messages.isEmpty());
        QCOMPARE(rig.model.text("lblArchiveState"),
                 QStringLiteral("“COM1-2号站”存入档案：新增12条，已有0条，时间无效0条"));

        rig.model.setText("chkArchiveAfterPass", "0");
        rig.model.trigger("chkArchiveAfterPass");
        QVERIFY(rig.fileContent("archive.set").contains("\"importAfterPass\",0\r\n"));
    }

    // 5 of the recorder's 12 records decoded, as when it stopped answering mid-download: the pass is not
    // stored after it without the operator's word, and is once the operator says so.
    void aPassWhoseCheckFoundSomethingIsStoredOnlyWhenTheOperatorSaysSo() {
        AnsweringRig rig;
        QVERIFY2(rig.start({"--records", "12"}), qPrintable(rig.why));
        rig.model.setText("chkArchiveAfterPass", "1");
        rig.model.trigger("chkArchiveAfterPass");
        const auto decodeFiveOfTwelve = [&rig] {
            // Five records of text against a count of 12 is the mismatch that the check has to
            // find. decodeMemory(5) would not do, as it sets the count to 5 too.
            rig.model.setText("txtReceive", rawTextOf(rig.sim.dump().mid(0, 5)));
            rig.model.setText("txtRecord", QStringLiteral("12"));
            rig.model.trigger("Command3");
        };
        rig.answer = Answer::No;
        decodeFiveOfTwelve();
        QCOMPARE(rig.questions.size(), 1);
        QVERIFY2(rig.questions.last().text.startsWith(QStringLiteral("下载检查发现问题：5 条")),
                 qPrintable(rig.questions.last().text));
        QCOMPARE(rig.archived(), 0);
        QCOMPARE(rig.model.text("lblArchiveState"), QStringLiteral("未存入档案：下载检查发现问题"));

        rig.answer = Answer::Yes;
        decodeFiveOfTwelve();
        // The second pass asks again: the earlier No is not remembered, and neither pass is stored
        // without an answer of its own.
        QCOMPARE(rig.questions.size(), 2);
        QCOMPARE(rig.archived(), 5);
        QCOMPARE(rig.model.text("lblArchiveState"),
                 QStringLiteral("“COM1-2号站”存入档案：新增5条，已有0条，时间无效0条"));
    }

    void anArchiveThatCannotBeWrittenIsNamedAndTheProgramGoesOn() {
        AnsweringRig rig;
        // Made before the program starts; a folder of that name cannot be opened as a database
        // file.
        QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("archive.sqlite"))); // a folder where the file goes
        QVERIFY2(rig.start({"--records", "5"}), qPrintable(rig.why));
        rig.decodeMemory();
        rig.model.trigger("cmdArchiveImport");
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages.last().text, QStringLiteral("记录未能存入档案，档案保持原样"));
        QVERIFY(
            rig.messages.last().informative.contains(QDir::toNativeSeparators(rig.file("archive.sqlite"))));
        rig.model.trigger("cmdPoint");
        QCOMPARE(rig.model.text("txtRecord"), QStringLiteral("5"));
    }

    // A decoding pass is judged by the recorder's profile when the archive holds one; without an archive
    // the pass is shown unjudged and no archive file appears. A profile kept afterwards ("通道设置")
    // judges the records on show at once.
    void aPassIsJudgedByTheArchivedProfile() {
        AnsweringRig rig;
        QVERIFY2(rig.start({"--records", "30", "--interval", "60", "--time", "2024-05-17 08:29:00"}),
                 qPrintable(rig.why));
        const RecordsWorkspace& workspace = rig.controller->workspace();
        rig.decodeMemory();
        QVERIFY(!QFile::exists(rig.file("archive.sqlite")));
        QCOMPARE(workspace.recorder(), QStringLiteral("COM1-2号站"));
        QVERIFY(workspace.analysis().channels.at(0).profiles.isEmpty());
        // Asking for profiles is a read and must not create the archive either, hence the same
        // file check once more after it.
        QVERIFY(rig.controller->archive().passProfiles(workspace.recorder()).isEmpty());
        QVERIFY(!QFile::exists(rig.file("archive.sqlite")));

        int readings = 0;
        // Counts the real readings of channel 1, since a row may lack one. This count is what the
        // excursion has to match later.
        for (const double v : workspace.table().values.at(0))
            readings += RecordTable::isValue(v) ? 1 : 0;
        QVERIFY(readings > 0);
        {
            // Every reading of channel 1 lies above a high limit of -1000: one excursion of all of them.
            ChannelProfile profile;
            profile.high = -1000;
            // Written straight to the file, without the program knowing, so it takes the new
            // decoding pass below to bring the profile in.
            Archive archive(ArchiveLocation::sqlite(rig.file("archive.sqlite")));
            QVERIFY(
                archive.addProfile(QStringLiteral("COM1-2号站"), 0, profile, QDateTime::currentDateTimeUtc())
                    .ok);
        }
        rig.decodeMemory();
        // This reference serves up to the change of profile; afterwards the analysis is fetched
        // anew, because judging again may replace what it refers to.
        const ChannelAnalysis& judged = workspace.analysis().channels.at(0);
        QCOMPARE(judged.profiles.size(), 1);
        QCOMPARE(judged.figures.readingsAbove, readings);
        // No reading falls back under the limit in between, so they form one excursion and not
        // several.
        QCOMPARE(judged.excursions.size(), 1);
        QCOMPARE(judged.excursions.at(0).readings, readings);

        ProfileChange change;
        // An empty value takes the high limit away. With a low limit of -1000 instead, no reading
        // is out of range, so both the count above and the excursions must fall to nothing.
        change.high = std::optional<double>();
        change.low = -1000;
        const ProfileStore stored =
            rig.controller->archive().storeProfile(QStringLiteral("COM1-2号站"), 0, change);
        QVERIFY2(stored.ok, qPrintable(stored.error));
        // There is no decoding pass between storing the profile and this check: the records on
        // show are judged again by the store itself.
        QCOMPARE(workspace.analysis().channels.at(0).figures.readingsAbove, 0);
        QVERIFY(workspace.analysis().channels.at(0).excursions.isEmpty());
        QCOMPARE(*workspace.analysis().channels.at(0).currentProfile()->low, -1000.0);
    }

    void browseHandsTheRangeToTheWorkspace() {
        AnsweringRig rig;
        QVERIFY2(rig.start({"--records", "30", "--interval", "60", "--time", "2024-05-17 08:29:00"}),
                 qPrintable(rig.why));
        rig.decodeMemory();
        rig.model.trigger("cmdArchiveImport");
        QList<std::pair<RecordTable, QString>> shown;
        // Takes the place of the program's own handler, so the test sees the table and its source
        // text as they are handed over.
        rig.controller->archive().setBrowseHandler([&](const RecordTable& table, const QString& source,
                                                       const QVector<ProfileTimeline>&, const QString&,
                                                       const QString&) {
            shown.append({table, source});
        });

        rig.model.trigger("cmdArchiveBrowse"); // open ends: the recorder's whole history
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.last().first.rowCount(), 30);
        QCOMPARE(shown.last().first.channelTypes, (QVector<int>{1, 2}));

        const std::int64_t last = shown.last().first.times.last();
        // Record times hold the recorder's clock as if it were UTC, so formatting in UTC gives
        // back the digits the recorder showed.
        const QString lastMinute = QDateTime::fromSecsSinceEpoch(last, Qt::UTC).toString("yyyy-MM-dd HH:mm");
        // Four minutes back gives five records at one a minute, because both ends count: from
        // 08:55 to 08:59 are 55, 56, 57, 58 and 59.
        const QString fiveBefore =
            QDateTime::fromSecsSinceEpoch(last - 4 * 60, Qt::UTC).toString("yyyy-MM-dd HH:mm");
        rig.model.setText("txtArchiveFrom", fiveBefore);
        rig.model.setText("txtArchiveTo", lastMinute);
        rig.model.trigger("cmdArchiveBrowse");
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last().first.rowCount(), 5);
        QCOMPARE(shown.last().second,
                 QStringLiteral("档案“COM1-2号站” %1 至 %2").arg(fiveBefore, lastMinute));

        // A date the field cannot read must stop the command before the handler is called, so the
        // number of shown ranges stays at 2.
        rig.model.setText("txtArchiveTo", "5月17日");
        rig.model.trigger("cmdArchiveBrowse");
        QCOMPARE(shown.size(), 2);
        QCOMPARE(rig.messages.last().text, QStringLiteral("时间格式应为 2024-05-17 08:30 或 2024-05-17"));
    }

    // A range shown from the archive carries the register's port and station of its recorder to the report.
    void browsedRangeNamesTheRegisteredPortAndStation() {
        AnsweringRig rig;
        QVERIFY2(rig.start({"--records", "30"}), qPrintable(rig.why));
        rig.decodeMemory();
        rig.model.trigger("cmdArchiveImport");
        {
            Archive archive(ArchiveLocation::sqlite(rig.file("archive.sqlite")));
            QString why;
            // The registered port differs from the COM1 the program works with, so the port found
            // in the report data can come only from the register.
            QVERIFY2(
                archive.registerRecorder(
                    {QStringLiteral("COM1-2号站"), QStringLiteral("/dev/ttyUSB3"), 2, 9600, 1, 2, {}}, &why),
                qPrintable(why));
        }
        // No browse handler is set in this test, so the range takes the program's own way into the
        // workspace.
        rig.model.trigger("cmdArchiveBrowse");
        const ReportDownload& origin = rig.controller->workspace().download();
        QCOMPARE(origin.archive, QDir::toNativeSeparators(rig.file("archive.sqlite")));
        QCOMPARE(origin.port, QStringLiteral("/dev/ttyUSB3"));
        QCOMPARE(origin.station, QStringLiteral("2"));
    }

    // The question before a clear, and what goes out after each answer.
    void clearAsksFirst_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("archivedFirst"); // records of the memory stored before the clear
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("sent");
        // Function 16 writes 0 to register 0x26. The coil frame below is function 05 setting coil
        // 3 on (FF 00), with its CRC worked out by the helper.
        const QString countFrame = frameText(hexBytes("02 10 00 26 00 01 02 00 00 B5 A6"));
        const QString coilFrame = frameText(withCrc(hexBytes("02 05 00 03 FF 00")));
        // One function 16 request sets two registers from 0x27 on to 0, four data bytes in all.
        const QString pointerFrame = frameText(hexBytes("02 10 00 27 00 02 04 00 00 00 00 BF 15"));
        // The command's name stands twice in the text as %1; a single arg() call fills both
        // places.
        const QString none = QStringLiteral(
            "记录仪中有20条记录，其中20条尚未存入档案。\n“%1”后这些记录将无法再读取，确定要%1吗？");
        const QString five = QStringLiteral(
            "记录仪中有20条记录，其中5条尚未存入档案。\n“%1”后这些记录将无法再读取，确定要%1吗？");
        const QString all = QStringLiteral("档案已保存记录仪中的全部20条记录。\n确定要%1吗？");
        QTest::newRow("countNothingArchivedNo")
            << "cmdClearRecCount" << 0 << int(Answer::No) << none.arg("清条数") << QStringList{};
        // 15 of 20 records are in the archive, so the question has to name the remaining 5.
        QTest::newRow("countFifteenArchivedNo")
            << "cmdClearRecCount" << 15 << int(Answer::No) << five.arg("清条数") << QStringList{};
        // The order matters in the comparison: the count is written first, then the coil.
        QTest::newRow("countAllArchivedYes") << "cmdClearRecCount" << 20 << int(Answer::Yes)
                                             << all.arg("清条数") << QStringList{countFrame, coilFrame};
        // The question warns but does not forbid: after a Yes the same two frames go out although
        // nothing was archived.
        QTest::newRow("countNothingArchivedYes") << "cmdClearRecCount" << 0 << int(Answer::Yes)
                                                 << none.arg("清条数") << QStringList{countFrame, coilFrame};
        QTest::newRow("pointerFifteenArchivedNo")
            << "cmdWriteREC" << 15 << int(Answer::No) << five.arg("清指针") << QStringList{};
        QTest::newRow("pointerAllArchivedYes")
            << "cmdWriteREC" << 20 << int(Answer::Yes) << all.arg("清指针") << QStringList{pointerFrame};
    }

    void clearAsksFirst() {
        QFETCH(QString, command);
        QFETCH(int, archivedFirst);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QStringList, sent);
        AnsweringRig rig;
        QVERIFY2(rig.start({"--records", "20"}), qPrintable(rig.why));
        // With 0 the import is left out altogether, so the question is also tested with no archive
        // file there.
        if (archivedFirst > 0) {
            rig.decodeMemory(archivedFirst);
            rig.model.trigger("cmdArchiveImport");
        }
        // Set to a wrong value on purpose: only a fresh read of the counters can bring back the 20
        // checked below.
        rig.model.setText("txtRecord", "0");
        // Forgets the requests made so far, so that the frames compared at the end belong to the
        // clear command.
        rig.sim.clearReceivedFrames();
        rig.answer = Answer(answer);
        rig.model.trigger(command);
        QCOMPARE(rig.questions.size(), 1);
        QCOMPARE(rig.questions.last().text, question);
        QVERIFY(rig.questions.last().informative.contains(QStringLiteral("COM1-2号站")));
        QCOMPARE(rig.model.text("txtRecord"), QStringLiteral("20")); // the counters were read first
        // The list is empty after a No and holds the exact frames in order after a Yes; the reads
        // made for the question are filtered out by writes().
        QCOMPARE(rig.writes(), sent);
    }

    void withoutAnyoneToAnswerNothingIsCleared() {
        // The plain rig sets no answerer. A question that nobody can answer has to count as a No,
        // so the recorder sees reads but no write.
        ProgramRig rig;
        QVERIFY2(rig.start({"--records", "3"}), qPrintable(rig.why));
        rig.sim.clearReceivedFrames();
        rig.model.trigger("cmdClearRecCount");
        rig.model.trigger("cmdWriteREC");
        for (const QString& frame : rig.sim.receivedFrames())
            QVERIFY2(frame.startsWith("02 03") || frame.startsWith("02 04"), qPrintable(frame));
        QCOMPARE(rig.notes.last(), QStringLiteral("“清指针”已取消，未发送"));
    }

    void anUnreadableRecorderIsSaidSo() {
        AnsweringRig rig;
        QVERIFY2(rig.start({"--records", "20"}), qPrintable(rig.why));
        // The simulator takes requests but no longer replies, so the record count cannot be
        // learned. The question is still put, and says that the state of the archive is unknown
        // instead of giving a number.
        QVERIFY(rig.sim.command("fault silent"));
        rig.model.trigger("cmdClearRecCount");
        QCOMPARE(rig.questions.size(), 1);
        QCOMPARE(rig.questions.last().text,
                 QStringLiteral("无法确认记录仪中的记录是否都已存入档案：记录仪没有回答记录条数。\n“清条数”后"
                                "这些记录将无法再读取，确定要清条数吗？"));
    }

    // archive.set chooses a PostgreSQL server; its password comes from the keyring and goes there through
    // "保存密码", never into a file.
    void postgresArchiveTakesItsPasswordFromTheKeyring() {
        PostgresServer server;
        if (!server.start()) {
            // Without PostgreSQL on the machine the test is skipped; a server that is installed
            // but does not start is a failure.
            if (server.binariesMissing())
                QSKIP(qPrintable(server.why()));
            QFAIL(qPrintable(server.why()));
        }
        AnsweringRig rig;
        // One quoted key and its value a line, ended by CR LF; the port is a number and has no
        // quotes. The host is the server's socket folder, not a host name.
        const QByteArray settings =
            QStringLiteral("\"backend\",\"postgresql\"\r\n\"host\",\"%1\"\r\n\"port\",%2\r\n"
                           "\"database\",\"%3\"\r\n\"user\",\"%4\"\r\n")
                .arg(server.socketDir())
                .arg(PostgresServer::kPort)
                .arg(PostgresServer::kDatabase, PostgresServer::kUser)
                .toUtf8();
        QFile file(rig.file("archive.set"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(settings) == settings.size());
        // Closing writes out what is still buffered, so the program finds the whole file when it
        // starts.
        file.close();
        QVERIFY2(rig.start({"--records", "8"}), qPrintable(rig.why));
        MemoryStore keyring;
        // Puts the table in memory in place of the system's keyring, so the test neither needs one
        // nor leaves a password in it.
        rig.controller->archive().setCredentialStore(&keyring);
        QVERIFY(rig.model.isVisible("txtArchivePassword"));
        rig.decodeMemory();

        rig.model.trigger("cmdArchiveImport"); // no password yet
        QCOMPARE(rig.messages.last().text, QStringLiteral("记录未能存入档案，档案保持原样"));
        // The address shown to the operator has user, host, port and database but no password.
        const QString name = QStringLiteral("postgresql://%1@%2:%3/%4")
                                 .arg(PostgresServer::kUser, server.socketDir())
                                 .arg(PostgresServer::kPort)
                                 .arg(PostgresServer::kDatabase);
        QVERIFY2(rig.messages.last().informative.contains(name), qPrintable(rig.messages.last().informative));

        rig.model.setText("txtArchivePassword", PostgresServer::kPassword);
        rig.model.trigger("cmdArchivePassword");
        // The field is emptied once the password is stored, so it does not stay on the screen.
        QCOMPARE(rig.model.text("txtArchivePassword"), QString());
        // The key is worked out from the settings, so the test looks up the entry the same way
        // without spelling out its form.
        const QString key = archivePasswordKey(rig.controller->archive().settings());
        QCOMPARE(keyring.entries.value(key), QString::fromLatin1(PostgresServer::kPassword));
        QVERIFY(!rig.fileContent("archive.set").contains(PostgresServer::kPassword));

        // The failed import left the decoded pass in place: no second decoding is needed, and all
        // 8 records go in as new.
        rig.model.trigger("cmdArchiveImport");
        QCOMPARE(rig.messages.last().text,
                 QStringLiteral("“COM1-2号站”存入档案：新增8条，已有0条，时间无效0条"));
        QVERIFY(rig.messages.last().informative.contains(name));
    }

    void anEmptyRecorderIsAllArchived() {
        AnsweringRig rig;
        QVERIFY2(rig.start({"--records", "0"}), qPrintable(rig.why));
        // With 0 records nothing can be missing from the archive, so the wording is that of a
        // fully stored memory even though no archive was made. The question is asked all the same.
        rig.model.trigger("cmdWriteREC");
        QCOMPARE(rig.questions.size(), 1);
        QCOMPARE(rig.questions.last().text,
                 QStringLiteral("档案已保存记录仪中的全部0条记录。\n确定要清指针吗？"));
    }
};

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestArchiveCommands)
#include "tst_archivecommands.moc"
