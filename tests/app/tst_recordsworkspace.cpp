// The page "记录分析" without a window: every decoding pass feeds the workspace from its structured results,
// a saved page.txt or raw text reopens to the same lines, and the CSV reads back in LibreOffice.
#include "app/linkpresenter.h"
#include "app/maincontroller.h"
#include "app/mainmodel.h"
#include "app/recordsworkspace.h"
#include "link/link.h"
#include "link/qtserialport.h"
#include "records/decodedtable.h"
#include "tests/support/clocksetback.h"
#include "tests/support/officereadback.h"
#include "tests/support/simulatorprocess.h"

#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <numeric>
#include <utility>

using namespace kt;

// Most tests build a fresh Rig, so no state passes from one to the next. Tests that need real
// traffic call start(); others put hex text into txtReceive and trigger a decoding command, or
// hand a ready table straight to the workspace or the table model.
class TestRecordsWorkspace : public QObject {
    Q_OBJECT

    struct Rig {
        // Member order matters here: the controller takes dir.path() and references to model and
        // link, and link refers to port. Members are destroyed in reverse order, so the controller
        // goes first and the folder it writes to goes last.
        QTemporaryDir dir;
        SimulatorProcess sim;
        MainModel model;
        QtSerialPortService port;
        Link link{port};
        LinkPresenter linkView{model, link};
        // The clock is fixed at 2025-03-05 14:07:00, so a file name built from the time can be
        // compared literally, as saveAndReopenThroughTheCommands does with 20250305-140700.
        MainController controller{
            model, link,
            ProgramEnvironment{dir.path(), [] { return QDateTime(QDate(2025, 3, 5), QTime(14, 7)); }}};
        QList<Message> messages;
        QStringList notes;

        // The signals are connected after the controller has been built, so messages and notes
        // hold only what is raised from then on. Many tests rely on this when they expect exactly
        // one message or none.
        Rig() {
            QLoggingCategory::setFilterRules(QStringLiteral("kt.link.hex.debug=false"));
            QObject::connect(&model, &MainModel::messageRaised, [this](const Message& m) { messages << m; });
            QObject::connect(&model, &MainModel::noted, [this](const QString& t) { notes << t; });
        }
        bool start(int records) {
            // The simulator has to run before the port map is filled, because linkPath() is the
            // device that port number 1 is mapped to. A false result means that either the
            // simulator or the port did not come up, and callers stop there.
            if (!sim.start({QStringLiteral("--records"), QString::number(records),
                            QStringLiteral("--interval"), QStringLiteral("60")}))
                return false;
            port.setPortMap(PortMap({{1, sim.linkPath()}}));
            port.setPortNumber(1);
            return port.open(nullptr);
        }
        // "读记录信息", "读参数", "按页读取所有记录", then "处理数据", as the operator does it.
        void downloadAndDecode() {
            // Command3 comes last because it decodes the text the earlier commands left in
            // txtReceive. The reading commands also bring txtRecord and txtRecInt up to date,
            // which the download check then uses as the expected count and interval.
            model.trigger("cmdPoint");
            model.trigger("cmdReadInterv");
            model.trigger("CmdReadByPage");
            model.trigger("Command3");
        }
        RecordsWorkspace& workspace() { return controller.workspace(); }
        QString file(const QString& name) const { return dir.filePath(name); }
    };

    // A file that cannot be opened gives an empty array, so a missing export shows up as a failed
    // comparison in the calling test.
    static QByteArray fileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void pageDownloadFeedsTheWorkspace() {
        Rig rig;
        QVERIFY(rig.start(25));
        QSignalSpy changed(&rig.workspace(), &RecordsWorkspace::tableChanged);
        rig.downloadAndDecode();
        // One signal for the whole sequence: the three reading commands must not publish a table
        // on their own, only the decoding pass does.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(rig.model.text("txtRecord"), QStringLiteral("25"));
        QCOMPARE(rig.model.text("txtRecInt"), QStringLiteral("60"));
        QCOMPARE(rig.model.currentInnerPage(), 0); // "数据显示" in front

        const RecordTable& table = rig.workspace().table();
        QCOMPARE(rig.workspace().source(), QStringLiteral("数据源"));
        QCOMPARE(table.rowCount(), 25);
        const ChannelSetup& channels = rig.controller.channels();
        QCOMPARE(table.channelTypes, (QVector<int>{int(channels.typeCodes[0]), int(channels.typeCodes[1])}));
        // Every row agrees with the recorder's own memory: time bytes and readings.
        const QStringList stored = rig.sim.dump();
        QCOMPARE(stored.size(), 25);
        for (int row = 0; row < 25; ++row) {
            const QByteArray bytes = QByteArray::fromHex(stored.at(row).toLatin1());
            // Each time byte holds two decimal digits, one per half: 0x24 gives 2 * 10 + 4 = 24,
            // hence the year 2024. Bytes 2 to 7 run from year to second, after the two leading
            // bytes of the record. The time is built as UTC so that the zone of the test machine
            // cannot shift it.
            const auto bcd = [&](int i) { return (uchar(bytes[i]) >> 4) * 10 + (uchar(bytes[i]) & 0x0F); };
            const QDateTime time(QDate(2000 + bcd(2), bcd(3), bcd(4)), QTime(bcd(5), bcd(6), bcd(7)),
                                 Qt::UTC);
            QCOMPARE(table.numbers.at(row), row + 1);
            QCOMPARE(table.times.at(row), time.toSecsSinceEpoch());
            for (int c = 0; c < 2; ++c) {
                // The high byte comes first: 0A 1E is 10 * 256 + 30 = 2590, shown as 25.90. The
                // word is taken as unsigned here, which agrees with the table only for readings
                // that are not negative; tableSortsAndCopiesTabSeparated covers a negative one.
                const int word = uchar(bytes[8 + 2 * c]) * 256 + uchar(bytes[9 + 2 * c]);
                QCOMPARE(table.values[c].at(row), word / 100.0);
            }
        }
        const DownloadCheck& check = rig.workspace().check();
        // The interval comes from the value read from the recorder, so it must not be flagged as
        // guessed from the spacing of the records.
        QCOMPARE(check.interval, 60);
        QVERIFY(!check.intervalGuessed);
        QVERIFY2(check.summary.startsWith(QStringLiteral("25 条，")), qPrintable(check.summary));
        QVERIFY2(check.summary.endsWith(QStringLiteral("间隔 60 秒，缺 0 段，重复 0")),
                 qPrintable(check.summary));
        QVERIFY(check.findings.isEmpty());
        QCOMPARE(rig.workspace().statistics().at(0).count, 25);

        // The workspace shows the last pass itself; another range on it leaves the last pass whole.
        QVERIFY(rig.workspace().sharedTable() == rig.controller.lastPass().sharedTable());
        // Both hold the same table object up to here. Showing another range has to replace the
        // workspace's pointer; if it changed the shared table in place, the last pass would drop
        // to 0 rows.
        rig.workspace().show(RecordTable{}, QStringLiteral("档案 1号"));
        QCOMPARE(rig.controller.lastPass().table().rowCount(), 25);
    }

    void recordLimitBelowTheRecordsIsReported() {
        Rig rig;
        QVERIFY(rig.start(25));
        rig.downloadAndDecode();
        // The raw text is left alone and only the stated count changes, so the second pass decodes
        // the same 25 records against an expected 30. The difference is a finding, not an error:
        // the rows are still shown.
        rig.model.setText("txtRecord", QStringLiteral("30"));
        rig.model.trigger("Command3");
        QCOMPARE(rig.workspace().table().rowCount(), 25);
        const DownloadCheck& check = rig.workspace().check();
        QCOMPARE(check.findings.size(), 1);
        QCOMPARE(check.findings.at(0).kind, DownloadFinding::Kind::CountMismatch);
        QVERIFY(check.summary.endsWith(QStringLiteral("，“条数”为 30")));
    }

    void reopenedPageTxtGivesTheSameLines() {
        Rig rig;
        QVERIFY(rig.start(25));
        rig.downloadAndDecode();
        const QString lines = rig.model.text("txtHaveDone");
        QCOMPARE(lines.count(u'@'), 25);
        // Everything the reopening should restore is reset first: raw text, decoded lines,
        // workspace table and front page. Without this the checks below could pass on what the
        // download left behind.
        rig.model.trigger("Command4");
        rig.model.setText("txtHaveDone", {});
        rig.workspace().show(RecordTable{}, QStringLiteral("空"));
        rig.model.setCurrentInnerPage(1);

        QVERIFY(rig.controller.rawData().reopen(rig.file("page.txt")));
        QCOMPARE(rig.model.text("txtHaveDone"), lines);
        QCOMPARE(rig.workspace().table().rowCount(), 25);
        QCOMPARE(rig.model.currentInnerPage(), 0);
        // Reopening decodes by itself, with no Command3, and must do so without raising a message
        // to the operator.
        QVERIFY(rig.messages.isEmpty());
    }

    void savedRawTextReopensWithoutTheRecorder() {
        Rig rig;
        QVERIFY(rig.start(25));
        rig.downloadAndDecode();
        const QString raw = rig.model.text("txtReceive");
        const QString lines = rig.model.text("txtHaveDone");
        const QString path = rig.file("saved.txt");
        QVERIFY(rig.controller.rawData().saveRawData(path));
        // The file holds the text of txtReceive as UTF-8 with nothing added, neither a byte order
        // mark nor a closing line break.
        QCOMPARE(fileBytes(path), raw.toUtf8());
        // With the port closed and the simulator gone, the lines compared at the end can come only
        // from the saved file.
        rig.port.close();
        rig.sim.kill();

        rig.model.trigger("Command4");
        rig.model.setText("txtHaveDone", {});
        QVERIFY(rig.controller.rawData().reopen(path));
        QCOMPARE(rig.model.text("txtReceive"), raw);
        QCOMPARE(rig.model.text("txtHaveDone"), lines);
    }

    void saveAndReopenThroughTheCommands() {
        Rig rig;
        // One whole record: 5B 5D opens it, 24 05 17 08 30 00 is 2024-05-17 08:30:00, 0A 1E is
        // 2590 or 25.90, and 17 70 is 6000 or 60.00. The line expected at the end of this test is
        // these values followed by @1, the record's number.
        rig.model.setText("txtReceive", QStringLiteral(" 5B 5D 24 05 17 08 30 00 0A 1E 17 70"));
        QList<PathRequest> requests;
        const QString path = rig.file("through.txt");
        // The chooser takes the place of a file dialog and gives the same path for saving and
        // opening. It captures by reference, so requests and path have to outlive the commands
        // triggered below.
        rig.controller.rawData().setPathChooser([&](const PathRequest& r) {
            requests << r;
            return path;
        });
        rig.model.trigger("cmdSaveRaw");
        rig.model.trigger("Command4");
        rig.model.trigger("cmdOpenRaw");
        QCOMPARE(requests.size(), 2);
        QVERIFY(requests.at(0).save);
        QCOMPARE(requests.at(0).suggestedPath, rig.file(QStringLiteral("原始数据-20250305-140700.txt")));
        QVERIFY(!requests.at(1).save);
        QCOMPARE(rig.model.text("txtHaveDone"),
                 QStringLiteral("2024年05月17日08时30分00秒 25.90 60.00 @1\r\n"));
    }

    void saveFailureIsReportedAndLeavesNoFile() {
        Rig rig;
        rig.model.setText("txtReceive", QStringLiteral(" 5B 5D"));
        // The folder "missing" is never created, so the file cannot be opened for writing and the
        // save has to fail.
        const QString path = rig.file("missing/raw.txt");
        QVERIFY(!rig.controller.rawData().saveRawData(path));
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages.at(0).caption, QStringLiteral("系统提示"));
        QVERIFY(rig.messages.at(0).text.startsWith(QStringLiteral("原始数据未能保存")));
        QVERIFY(!rig.messages.at(0).informative.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    void reopenOfAMissingFileIsReportedAndKeepsTheRawData() {
        Rig rig;
        rig.model.setText("txtReceive", QStringLiteral(" 5B 5D"));
        // The file has to be read successfully before txtReceive is replaced; otherwise a mistyped
        // path would cost the operator the data already downloaded.
        QVERIFY(!rig.controller.rawData().reopen(rig.file("none.txt")));
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.model.text("txtReceive"), QStringLiteral(" 5B 5D"));
    }

    void reopenWaitsForARunningDownload() {
        Rig rig;
        QFile f(rig.file("page.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file holds a valid record in quotes, so a refusal can be due only to the running
        // download, not to the content.
        f.write("\" 5B 5D 24 05 17 08 30 00 0A 1E 17 70\"\r\n");
        f.close();
        rig.controller.recordCommands().startReading();
        // No event loop runs between this start and the reopen call, so the 500 ms timer cannot
        // fire and is still active when reopen looks at the state. The refusal shows as a status
        // note, and txtReceive stays empty.
        rig.model.timer3().start(500); // an item download between two records
        QVERIFY(!rig.controller.rawData().reopen(rig.file("page.txt")));
        QCOMPARE(rig.model.text("txtReceive"), QString());
        QVERIFY(rig.notes.last().contains(QStringLiteral("打开原始数据")));
    }

    void exportCommandFeedsTheWorkspaceToo() {
        Rig rig;
        // Two records a minute apart: 25.90 and 60.00 at 08:30, then 0A 28 and 17 5C, which are
        // 26.00 and 59.80, at 08:31.
        rig.model.setText("txtReceive",
                          QStringLiteral(" 5B 5D 24 05 17 08 30 00 0A 1E 17 70 5B 5D 24 05 17 08 "
                                         "31 00 0A 28 17 5C"));
        rig.model.trigger("cmdDoWithData");
        QCOMPARE(rig.workspace().table().rowCount(), 2);
        QCOMPARE(rig.model.currentInnerPage(), 1); // the export leaves the pages as they are
    }

    void emptySourceKeepsTheTableShown() {
        Rig rig;
        rig.model.setText("txtReceive", QStringLiteral(" 5B 5D 24 05 17 08 30 00 0A 1E 17 70"));
        rig.model.trigger("Command3");
        // Page 1 is brought to the front because the first pass switched to page 0. If the empty
        // second pass still switched pages, the last check would see 0.
        rig.model.setCurrentInnerPage(1);
        rig.model.trigger("Command4");
        rig.model.trigger("Command3");
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages.at(0).text, QStringLiteral("数据源为空，请先读取记录仪数据!"));
        QCOMPARE(rig.workspace().table().rowCount(), 1);
        QCOMPARE(rig.model.currentInnerPage(), 1);
    }

    void rangeOnScreenStatisticsAndCsv() {
        Rig rig;
        RecordTable t;
        t.channelTypes = {0, 2};
        // There is one value column per channel, and both must exist before the loop appends to
        // them. Numbers, times, time texts and each value column grow together, so that one row
        // index fits them all.
        t.values = {{}, {}};
        const std::int64_t t0 = QDateTime(QDate(2024, 5, 17), QTime(8, 30), Qt::UTC).toSecsSinceEpoch();
        for (int i = 0; i < 10; ++i) {
            t.numbers << 0; // archive rows carry no chunk number
            t.times << t0 + 60 * i;
            t.timeTexts << QString();
            t.values[0] << double(i);
            t.values[1] << 50.0;
        }
        QSignalSpy visible(&rig.workspace(), &RecordsWorkspace::visibleRangeChanged);
        rig.workspace().show(t, QStringLiteral("档案 1号"));
        QCOMPARE(rig.workspace().source(), QStringLiteral("档案 1号"));
        QVERIFY(!rig.workspace().check().expectedRecords);
        // Both ends belong to the range: 120 to 240 seconds after the start covers rows 2, 3 and
        // 4, so the count is 3 and the mean (2 + 3 + 4) / 3 = 3.0. The signal count is 2 because
        // show() has already announced a range once.
        rig.workspace().setVisibleRange(TimeRange{t0 + 120, t0 + 240});
        QCOMPARE(visible.size(), 2);
        QCOMPARE(rig.workspace().visibleStatistics().at(0).count, 3);
        QCOMPARE(rig.workspace().visibleStatistics().at(0).mean, 3.0);
        QCOMPARE(rig.workspace().statistics().at(0).count, 10);

        QString error;
        // With true only the visible range is written: a header and 3 rows give 4 line ends. With
        // false all 10 rows go out, giving 11. A record number of 0 becomes an empty first cell,
        // hence the comma right after the line break.
        QVERIFY(rig.workspace().exportCsv(rig.file("range.csv"), true, &error));
        const QByteArray csv = fileBytes(rig.file("range.csv"));
        QCOMPARE(csv.count("\r\n"), 4);
        QVERIFY(csv.contains("\r\n,2024-05-17T08:32:00,2.00,50.00\r\n"));
        QVERIFY(rig.workspace().exportCsv(rig.file("all.csv"), false, &error));
        QCOMPARE(fileBytes(rig.file("all.csv")).count("\r\n"), 11);
    }

    // A calibration from the sixth reading on: the table and the CSV show those readings corrected and mark
    // the channel; the workspace's table keeps the values as read, as the archive does.
    void correctedValuesAreShownAndExportedAsCorrected() {
        Rig rig;
        RecordTable t;
        t.channelTypes = {1, 2};
        t.values = {{}, {}};
        const std::int64_t t0 = QDateTime(QDate(2024, 5, 17), QTime(8, 30), Qt::UTC).toSecsSinceEpoch();
        for (int i = 0; i < 10; ++i) {
            t.numbers << 0;
            t.times << t0 + 60 * i;
            t.timeTexts << QString();
            t.values[0] << i + 0.25;
            t.values[1] << 50.0;
        }
        ChannelProfile calibrated;
        // The start is inclusive. Row 5 lies exactly 300 seconds in and is corrected from 5.25 to
        // 5.75, while row 4 keeps its 4.25. The fractions used are exact in binary, so the sums
        // carry no rounding error.
        calibrated.validFrom = t0 + 300;
        calibrated.calibration.offset = 0.5;
        calibrated.calibration.certificate = QStringLiteral("JZ-2024-017");
        // There is one timeline per channel, in channel order. The first starts with a plain
        // profile that holds until the calibrated one takes over; the second never changes, so its
        // column must stay unmarked.
        rig.workspace().show(
            t, QStringLiteral("档案 1号"), std::nullopt,
            {ProfileTimeline{ChannelProfile{}, calibrated}, ProfileTimeline{ChannelProfile{}}});

        RecordTableModel& m = rig.workspace().tableModel();
        QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("环境温度 (℃，已校准)"));
        QCOMPARE(m.headerData(3, Qt::Horizontal).toString(), QStringLiteral("环境湿度 (%RH)"));
        QVERIFY(!m.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty());
        QVERIFY(!m.headerData(3, Qt::Horizontal, Qt::ToolTipRole).isValid());
        QCOMPARE(m.cellText(4, 2), QStringLiteral("4.25"));
        QCOMPARE(m.cellText(5, 2), QStringLiteral("5.75"));
        // The range keeps no record numbers: 序号 counts its rows.
        QCOMPARE(m.cellText(4, 0), QStringLiteral("5"));
        QCOMPARE(m.data(m.index(5, 2), Qt::ToolTipRole).toString(), QStringLiteral("读数 5.25，校准后 5.75"));
        QVERIFY(!m.data(m.index(5, 3), Qt::ToolTipRole).isValid());
        // After sorting, the top view row is table row 9, shown as 9.25 + 0.5 = 9.75. Its number
        // stays 10 because the count follows the position in the table, not the one on screen.
        m.sort(2, Qt::DescendingOrder);
        QCOMPARE(m.cellText(0, 2), QStringLiteral("9.75"));
        QCOMPARE(m.cellText(0, 0), QStringLiteral("10"));
        QCOMPARE(rig.workspace().table().values[0][9], 9.25);

        QString error;
        QVERIFY2(rig.workspace().exportCsv(rig.file("corrected.csv"), false, &error), qPrintable(error));
        const QList<QByteArray> lines = fileBytes(rig.file("corrected.csv")).split('\n');
        QCOMPARE(lines.at(0),
                 QStringLiteral("\uFEFF序号,时间,环境温度 (℃，已校准),环境湿度 (%RH)\r").toUtf8());
        QCOMPARE(lines.at(5), QByteArray(",2024-05-17T08:34:00,4.25,50.00\r"));
        QCOMPARE(lines.at(6), QByteArray(",2024-05-17T08:35:00,5.75,50.00\r"));
        QCOMPARE(lines.at(10), QByteArray(",2024-05-17T08:39:00,9.75,50.00\r"));

        // Without a calibration that changes values, nothing is marked.
        rig.workspace().show(t, QStringLiteral("档案 1号"), std::nullopt,
                             {ProfileTimeline{ChannelProfile{}}});
        QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("环境温度 (℃)"));
        QVERIFY(!m.data(m.index(5, 2), Qt::ToolTipRole).isValid());
        QVERIFY(rig.workspace().exportCsv(rig.file("plain.csv"), false, &error));
        // Row 8 as read is 8.25; with the earlier calibration still in force it would have been
        // exported as 8.75.
        QVERIFY(fileBytes(rig.file("plain.csv")).contains(",8.25,50.00\r\n"));
    }

    void tableSortsAndCopiesTabSeparated() {
        Rig rig;
        // The first channel reads 25.90, -1.00 and 26.00. The middle word FF 9C is signed: 65436 -
        // 65536 = -100, or -1.00.
        rig.model.setText("txtReceive",
                          QStringLiteral(" 5B 5D 24 05 17 08 30 00 0A 1E 17 70 5B 5D 24 05 17 08 31 "
                                         "00 FF 9C 17 5C 5B 5D 24 05 17 08 32 00 0A 28 17 66"));
        rig.model.trigger("Command3");
        RecordTableModel& m = rig.workspace().tableModel();
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.columnCount(), 4);
        QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), channelHeader(rig.workspace().table(), 0));
        m.sort(2, Qt::AscendingOrder);
        QCOMPARE(m.cellText(0, 2), QStringLiteral("-1.00"));
        // tableRow leads from a row on screen to the row in the table and viewRow leads back. In
        // ascending order the view shows table rows 1, 0, 2.
        QCOMPARE(m.tableRow(0), 1);
        QCOMPARE(m.viewRow(1), 0);
        m.sort(2, Qt::DescendingOrder);
        QCOMPARE(m.cellText(0, 2), QStringLiteral("26.00"));
        // The selection has gaps. The copy spans columns 0 to 2 and leaves unselected cells empty,
        // so pasted values keep their columns: the first line lacks the time, the second the
        // number. No line break follows the last row.
        const QString copied = m.tabSeparated({m.index(0, 0), m.index(0, 2), m.index(1, 1), m.index(1, 2)});
        QCOMPARE(copied, QStringLiteral("3\t\t26.00\r\n\t2024-05-17 08:30:00\t25.90"));

        // The next pass keeps the order the view shows.
        rig.model.trigger("Command3");
        QCOMPARE(m.cellText(0, 2), QStringLiteral("26.00"));
        QCOMPARE(m.cellText(2, 2), QStringLiteral("-1.00"));
    }

    // Records from the archive over the hour a clock was set back: the time column tells the two showings
    // apart by their offsets, and sorting by time sorts by instant, each showing in its place.
    void theRepeatedHourInTheTable() {
        RecordTableModel m;
        m.setTable(std::make_shared<const RecordTable>(test::clockSetBackTable()));
        // Sorting by a reading first takes the rows out of time order, so the time sort below has
        // real work to do.
        m.sort(RecordTableModel::kFirstChannelColumn, Qt::DescendingOrder); // the excursion's readings first
        // The table has 19 rows stored in time order, so ascending must give 0 to 18 and
        // descending the reverse.
        QVector<int> rising(19);
        std::iota(rising.begin(), rising.end(), 0);
        QVector<int> falling(rising.crbegin(), rising.crend());
        const std::pair<Qt::SortOrder, QVector<int>> orders[] = {{Qt::AscendingOrder, rising},
                                                                 {Qt::DescendingOrder, falling}};
        for (const auto& [order, rows] : orders) {
            m.sort(RecordTableModel::kTimeColumn, order);
            QVector<int> shown;
            for (int v = 0; v < m.rowCount(); ++v)
                shown << m.tableRow(v);
            QCOMPARE(shown, rows);
        }
        m.sort(RecordTableModel::kTimeColumn, Qt::AscendingOrder);
        // Rows are ten minutes apart. Row 11 at 02:50 +02:00 is 00:50 UTC and row 12 at 02:00
        // +01:00 is 01:00 UTC, so the later row has the earlier wall time. A sort by the text
        // shown would mix the two showings.
        const std::pair<int, const char*> times[] = {
            {0, "2026-10-25 01:00:00 +02:00"},  {7, "2026-10-25 02:10:00 +02:00"},
            {11, "2026-10-25 02:50:00 +02:00"}, {12, "2026-10-25 02:00:00 +01:00"},
            {13, "2026-10-25 02:10:00 +01:00"}, {18, "2026-10-25 03:00:00 +01:00"}};
        for (const auto& [viewRow, text] : times)
            QCOMPARE(m.cellText(viewRow, RecordTableModel::kTimeColumn), QString::fromUtf8(text));
    }

    void csvReadsBackInLibreOffice() {
        Rig rig;
        QVERIFY(rig.start(25));
        rig.downloadAndDecode();
        const QString path = rig.file("records.csv");
        QString error;
        QVERIFY2(rig.workspace().exportCsv(path, false, &error), qPrintable(error));
        const Sheet cells = readBackWithOffice(path, false, QStringLiteral("CSV:44,34,76,1"));
        const RecordTable& table = rig.workspace().table();
        QCOMPARE(cells.size(), 26);
        QCOMPARE(cells.at(0), (QStringList{QStringLiteral("序号"), QStringLiteral("时间"),
                                           channelHeader(table, 0), channelHeader(table, 1)}));
        // Cell row 0 is the header, so records start at row 1. Two decimals are enough for an
        // exact comparison: "25.90" parses to the same double as 2590 / 100.0.
        for (int row = 0; row < 25; ++row) {
            const QStringList& line = cells.at(row + 1);
            QCOMPARE(line.size(), 4);
            QCOMPARE(line.at(0), QString::number(row + 1));
            QCOMPARE(line.at(1), rowTimeText(table, row, true));
            for (int c = 0; c < 2; ++c)
                QCOMPARE(line.at(2 + c).toDouble(), table.values[c].at(row));
        }
    }
};

// This main creates a QCoreApplication, so processes, timers and signals work without a display.
// The .moc include below it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRecordsWorkspace)
#include "tst_recordsworkspace.moc"
