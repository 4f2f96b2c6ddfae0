// The site's recorders in the window against the simulator serving stations 1, 5 and 9 on a pty: "扫描站号"
// with its progress, "停止" and "登记所选"; the register's lists setting port, speed, station and channel
// types for the commands, each with its clock's zone; "查看档案" offering the archived recorders with the
// span of their records, each end with its zone; a registered recorder renamed in the name field, then
// downloaded by kt3650ctl download --all under its one name.
#include "archive/archive.h"
#include "tests/cli/ctlprocess.h"
#include "tests/support/programrig.h"

#include <QtTest>

#include <tuple>

using namespace kt;

namespace {

struct SiteRig : ProgramRig {
    bool startStations() {
        if (!start({"--station", "1,5,9", "--records", "12", "--interval", "60"}))
            return false;
        if (!sim.command("@5 records 7") || !sim.command("@9 records 3")) {
            why = sim.lastAnswer();
            return false;
        }
        controller->site().setScanRange(1, 12);
        return true;
    }
    QList<RegisteredRecorder> registered() {
        Archive archive(ArchiveLocation::sqlite(file("archive.sqlite")));
        return archive.registeredRecorders().recorders;
    }
    bool registerRecorder(const RegisteredRecorder& recorder) {
        Archive archive(ArchiveLocation::sqlite(file("archive.sqlite")));
        return archive.registerRecorder(recorder, &why);
    }
    void pick(int list, const QString& name) {
        const FieldName field = FieldArray("cboRecorder").at(std::size_t(list));
        model.trigger("cboRecorder_DropDown");
        const QStringList entries = model.items(field);
        const auto at = std::find_if(entries.cbegin(), entries.cend(),
                                     [&](const QString& e) { return e.startsWith(name + u'（'); });
        QVERIFY2(at != entries.cend(), qPrintable(entries.join(u'|')));
        model.setSelectedIndex(field, int(at - entries.cbegin()));
        model.trigger(field.toString());
    }
};

} // namespace

class TestSiteCommands : public QObject {
    Q_OBJECT
private slots:
    void scanListsTheAnsweringStationsAndRegistersTheChecked() {
        SiteRig rig;
        QVERIFY2(rig.startStations(), qPrintable(rig.why));
        QStringList progress;
        bool enabledMeanwhile = true;
        QObject::connect(&rig.model, &MainModel::textChanged, [&](const QString& name, const QString& text) {
            if (name == u"prgBusScan") {
                progress << text;
                enabledMeanwhile = enabledMeanwhile && rig.model.isCommandEnabled("cmdBusScan");
            }
        });
        rig.model.trigger("cmdBusScan");
        QCOMPARE(progress.first(), QStringLiteral("0/12"));
        QCOMPARE(progress.last(), QStringLiteral("12/12"));
        QVERIFY(!enabledMeanwhile);
        QVERIFY(rig.model.isCommandEnabled("cmdBusScan"));
        const QStringList found = rig.model.items("lstScanStations");
        QCOMPARE(found.size(), 3);
        QVERIFY2(found.at(0).startsWith(QStringLiteral("站号 1：记录 12 条，间隔 60 秒，")),
                 qPrintable(found.at(0)));
        QVERIFY2(found.at(1).startsWith(QStringLiteral("站号 5：记录 7 条，")), qPrintable(found.at(1)));
        QVERIFY2(found.at(2).startsWith(QStringLiteral("站号 9：记录 3 条，")), qPrintable(found.at(2)));
        QCOMPARE(rig.model.checkedRows("lstScanStations"), (QList<int>{0, 1, 2}));
        QVERIFY2(rig.model.text("lblBusScan").startsWith(QStringLiteral("扫描站号 1 到 12：3 台应答")),
                 qPrintable(rig.model.text("lblBusScan")));
        // The nine stations that are not there are no fault of the line: the status line names none.
        QVERIFY2(rig.notes.filter(QStringLiteral("无应答")).isEmpty(), qPrintable(rig.notes.join(u'|')));

        rig.model.setCheckedRows("lstScanStations", {0, 2});
        rig.model.trigger("cmdScanRegister");
        const QList<RegisteredRecorder> entries = rig.registered();
        QCOMPARE(entries.size(), 2);
        const QString device = rig.port.deviceFor(1);
        QCOMPARE(entries.at(0), (RegisteredRecorder{"COM1-1号站", device, 1, 9600, 1, 2, {}}));
        QCOMPARE(entries.at(1), (RegisteredRecorder{"COM1-9号站", device, 9, 9600, 1, 2, {}}));
        QCOMPARE(rig.model.text("lblBusScan"), QStringLiteral("已登记到档案：COM1-1号站、COM1-9号站"));

        // Scanned again, the registered stations say so and only the new one is checked.
        rig.model.trigger("cmdBusScan");
        const QStringList again = rig.model.items("lstScanStations");
        QVERIFY(again.at(0).endsWith(QStringLiteral("（已登记为“COM1-1号站”）")));
        QVERIFY(!again.at(1).contains(QStringLiteral("已登记")));
        QCOMPARE(rig.model.checkedRows("lstScanStations"), QList<int>{1});

        // Nothing checked: nothing registered, and the operator told.
        rig.model.setCheckedRows("lstScanStations", {});
        rig.model.trigger("cmdScanRegister");
        QCOMPARE(rig.registered().size(), 2);
        QCOMPARE(rig.messages.last().text, QStringLiteral("请先在扫描结果中勾选要登记的站号"));
    }

    // "每站等待(毫秒)": empty, the line time and the margin; a whole number of milliseconds, that wait for
    // each station; anything else, a message and no scan.
    void scanWaitsEachStationTheWaitGiven_data() {
        QTest::addColumn<QString>("wait");
        QTest::addColumn<qint64>("tookMs"); // stations 2 to 4, none there
        QTest::newRow("empty") << "" << qint64(3 * 100);
        QTest::newRow("given") << "250" << qint64(3 * 250);
        QTest::newRow("spaces") << " 40 " << qint64(3 * 40);
    }
    void scanWaitsEachStationTheWaitGiven() {
        QFETCH(QString, wait);
        QFETCH(qint64, tookMs);
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start({"--station", "1,5,9"}), qPrintable(rig.why));
        rig.controller->site().setScanRange(2, 4);
        rig.model.setText("txtScanTimeout", wait);
        const qint64 start = rig.clock.nowMs();
        rig.model.trigger("cmdBusScan");
        QCOMPARE(rig.clock.nowMs() - start, tookMs);
        QVERIFY2(rig.model.text("lblBusScan").startsWith(QStringLiteral("扫描站号 2 到 4：0 台应答")),
                 qPrintable(rig.model.text("lblBusScan")));
    }

    void aWaitThatIsNoWholeNumberOfMillisecondsScansNothing() {
        for (const char* wait : {"0", "10001", "abc", "1.5"}) {
            ProgramRig rig(Line::Virtual);
            QVERIFY2(rig.start({"--station", "1,5,9"}), qPrintable(rig.why));
            rig.model.setText("txtScanTimeout", QString::fromUtf8(wait));
            rig.sim.clearReceivedFrames();
            rig.model.trigger("cmdBusScan");
            QVERIFY(rig.sim.receivedFrames().isEmpty());
            QCOMPARE(rig.fakePort().written().size(), 0);
            QCOMPARE(rig.messages.last().text, QStringLiteral("每站等待应为 1 到 10000 的整数毫秒，或留空"));
        }
    }

    void stopEndsTheScanWhereItIs() {
        SiteRig rig;
        QVERIFY2(rig.startStations(), qPrintable(rig.why));
        rig.controller->site().setScanRange(1, 247);
        QObject::connect(&rig.model, &MainModel::textChanged, [&](const QString& name, const QString& text) {
            if (name == u"prgBusScan" && text == u"6/247")
                rig.model.trigger("cmdStopScan");
        });
        QElapsedTimer clock;
        clock.start();
        rig.model.trigger("cmdBusScan");
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(rig.model.items("lstScanStations").size(), 2); // 1 and 5
        QVERIFY2(rig.model.text("lblBusScan").contains(QStringLiteral("（已停止，扫描了 6 个站号）")),
                 qPrintable(rig.model.text("lblBusScan")));
        QVERIFY(!rig.model.isVisible("prgBusScan"));
    }

    // A registered speed the speed list does not offer joins it in order; the list's own speeds stay.
    void aRegisteredSpeedOutsideTheSpeedListIsShownInIt() {
        SiteRig rig;
        QVERIFY2(rig.startStations(), qPrintable(rig.why));
        const QString device = rig.port.deviceFor(1);
        const QStringList listed = rig.model.items("Combo2");
        QCOMPARE(listed, (QStringList{"9600", "19200", "38400"}));
        struct Case {
            const char* name;
            int baud;
            QStringList rates;
        };
        const QList<Case> cases{{"快线", 115200, {"9600", "19200", "38400", "115200"}},
                                {"慢线", 4800, {"4800", "9600", "19200", "38400", "115200"}},
                                {"中线", 19200, {"4800", "9600", "19200", "38400", "115200"}},
                                {"怪线", 12345, {"4800", "9600", "19200", "38400", "115200"}}};
        for (const Case& c : cases) {
            QVERIFY2(rig.registerRecorder({c.name, device, 5, c.baud, -1, -1, {}}), qPrintable(rig.why));
            rig.pick(0, QString::fromUtf8(c.name));
            QCOMPARE(rig.model.items("Combo2"), c.rates);
            QCOMPARE(rig.controller->line().baudRate, c.baud);
            const int selected = rig.model.selectedIndex("Combo2");
            // A speed no serial port offers is not listed: the list shows none chosen.
            QCOMPARE(selected < 0 ? QString() : c.rates.at(selected),
                     c.rates.contains(QString::number(c.baud)) ? QString::number(c.baud) : QString());
        }
    }

    void pickingARegisteredRecorderSetsWhatTheCommandsUse() {
        SiteRig rig;
        QVERIFY2(rig.startStations(), qPrintable(rig.why));
        const QString device = rig.port.deviceFor(1);
        QVERIFY2(rig.registerRecorder({"冷库A", device, 5, 9600, 4, 7, {}}), qPrintable(rig.why));
        QVERIFY2(rig.registerRecorder({"远端", "tcp://192.0.2.7:4001", 3, 9600, -1, -1, {}}),
                 qPrintable(rig.why));
        QVERIFY2(rig.registerRecorder({"按号", "com1", 9, 9600, -1, -1, {}}), qPrintable(rig.why));

        rig.pick(1, QStringLiteral("冷库A"));
        QCOMPARE(rig.model.text("txtStationID"), QStringLiteral("5"));
        QCOMPARE(rig.model.selectedIndex("Combo1"), 0);
        QVERIFY(rig.port.isOpen());
        QCOMPARE(rig.controller->channels().typeCodes[0], 4.0);
        QCOMPARE(rig.controller->channels().typeCodes[1], 7.0);
        QCOMPARE(rig.model.text("txtRecorderName"), QStringLiteral("冷库A"));
        QCOMPARE(rig.model.selectedIndex("cboRecorder(0)"), rig.model.selectedIndex("cboRecorder(1)"));
        rig.model.trigger("cmdPoint");
        QCOMPARE(rig.model.text("txtRecord"), QStringLiteral("7")); // station 5 answered

        // A port no entry of the port list stands for: nothing changes, and the operator is told how.
        rig.pick(0, QStringLiteral("远端"));
        QCOMPARE(rig.model.text("txtStationID"), QStringLiteral("5"));
        QVERIFY(rig.messages.last().text.contains(QStringLiteral("tcp://192.0.2.7:4001")));
        QVERIFY(rig.model.items("cboRecorder(0)")
                    .at(rig.model.selectedIndex("cboRecorder(0)"))
                    .startsWith("冷库A"));

        // A port given by its number; the types it leaves open stay as they were. What was read from the
        // recorder before, and the archive's word on it, are gone until this one is read.
        rig.model.setText("lblArchiveState",
                          QStringLiteral("“冷库A”存入档案：新增7条，已有0条，时间无效0条"));
        rig.pick(0, QStringLiteral("按号"));
        QCOMPARE(rig.model.text("txtStationID"), QStringLiteral("9"));
        for (const FieldName field : {FieldName("txtRecord"), FieldName("txtRecPoint"),
                                      FieldName("txtRecPages"), FieldName("lblArchiveState")})
            QVERIFY2(rig.model.text(field).isEmpty(), qPrintable(field.toString()));
        QCOMPARE(rig.controller->channels().typeCodes[0], 4.0);
        rig.model.trigger("cmdPoint");
        QCOMPARE(rig.model.text("txtRecord"), QStringLiteral("3"));

        // The station field keeps working: the lists show the recorder registered there, or none.
        rig.model.setText("txtStationID", "1");
        QCOMPARE(rig.model.selectedIndex("cboRecorder(0)"), -1);
        QCOMPARE(rig.model.selectedIndex("cboRecorder(1)"), -1);
        rig.model.trigger("cmdPoint");
        QCOMPARE(rig.model.text("txtRecord"), QStringLiteral("12"));
        rig.model.setText("txtStationID", "5");
        QVERIFY(rig.model.items("cboRecorder(1)")
                    .at(rig.model.selectedIndex("cboRecorder(1)"))
                    .startsWith("冷库A"));
    }

    // The lists go by port and by station as a number: station 2 before 17, whatever the names.
    void theRegisterIsListedInTheLinesOrder() {
        SiteRig rig;
        QVERIFY2(rig.startStations(), qPrintable(rig.why));
        for (const auto& [name, port, station] :
             {std::tuple{"COM1-17号站", "COM1", 17}, std::tuple{"甲", "COM2", 1},
              std::tuple{"COM1-2号站", "COM1", 2}, std::tuple{"B", "COM10", 3},
              std::tuple{"乙", "COM1", 5}}) {
            QVERIFY2(rig.registerRecorder(
                         {QString::fromUtf8(name), QString::fromUtf8(port), station, 9600, -1, -1, {}}),
                     qPrintable(rig.why));
        }
        rig.model.trigger("cboRecorder_DropDown");
        QStringList names;
        for (const QString& entry : rig.model.items("cboRecorder(1)"))
            names << entry.section(u'（', 0, 0);
        QCOMPARE(names, (QStringList{"COM1-2号站", "乙", "COM1-17号站", "甲", "B"}));
    }

    void browseOffersTheArchivedRecordersWithTheirSpans() {
        SiteRig rig;
        QVERIFY2(rig.startStations(), qPrintable(rig.why));
        const auto at = [](int h, int m) {
            return QDateTime(QDate(2026, 3, 2), QTime(h, m), Qt::UTC).toSecsSinceEpoch();
        };
        {
            Archive archive(ArchiveLocation::sqlite(rig.file("archive.sqlite")));
            // 冷库B's clock was set at +08:00; 冷库A's at +01:00, then at 12:00 UTC to 14:00 (+02:00).
            const auto set = [&](const char* name, std::int64_t utc, int offset) {
                QVERIFY(
                    archive.addClockSetting(QString::fromUtf8(name), {utc, utc + offset, offset, "写时钟"})
                        .ok);
            };
            set("冷库B", at(0, 0), 8 * 3600);
            set("冷库A", at(0, 0), 3600);
            set("冷库A", at(12, 0), 2 * 3600);
            RecordTable table;
            table.channelTypes = {1, 2};
            table.numbers = {1, 2, 3};
            table.times = {at(8, 0), at(8, 1), at(9, 30)};
            table.values = {{2000, 2010, 2020}, {5000, 5010, 5020}};
            QVERIFY(archive.import(QStringLiteral("冷库B"), table).ok);
            table.times = {at(10, 0), at(10, 1), at(23, 59)};
            QVERIFY(archive.import(QStringLiteral("冷库A"), table).ok);
        }
        QList<std::pair<RecordTable, QString>> shown;
        rig.controller->archive().setBrowseHandler(
            [&](const RecordTable& table, const QString& source, auto&&...) {
                shown.append({table, source});
            });
        rig.model.trigger("cboArchiveRecorder_DropDown");
        QCOMPARE(rig.model.items("cboArchiveRecorder"),
                 (QStringList{"冷库A（2026-03-02 10:00 UTC+01:00 至 2026-03-02 23:59 UTC+02:00）",
                              "冷库B（2026-03-02 08:00 UTC+08:00 至 2026-03-02 09:30 UTC+08:00）"}));
        rig.model.setSelectedIndex("cboArchiveRecorder", 1);
        rig.model.trigger("cmdArchiveBrowse");
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.last().first.times, (QVector<std::int64_t>{at(8, 0), at(8, 1), at(9, 30)}));
        QCOMPARE(shown.last().second, QStringLiteral("档案“冷库B” 2026-03-02 08:00 至 2026-03-02 09:30"));

        // Opened again, the list keeps the choice; a recorder picked in the register is chosen here too.
        rig.model.trigger("cboArchiveRecorder_DropDown");
        QCOMPARE(rig.model.selectedIndex("cboArchiveRecorder"), 1);
        QVERIFY2(rig.registerRecorder({"冷库A", rig.port.deviceFor(1), 5, 9600, -1, -1, {}}),
                 qPrintable(rig.why));
        rig.pick(1, QStringLiteral("冷库A"));
        QCOMPARE(rig.model.selectedIndex("cboArchiveRecorder"), 0);
        // The register shows the zone of the clock's latest setting.
        QCOMPARE(rig.model.items("cboRecorder(1)"),
                 QStringList{QStringLiteral("冷库A（%1，5号站，UTC+02:00）").arg(rig.port.deviceFor(1))});
    }

    // The name field renames the registered recorder, asked first; download --all then stores under the
    // new name, the only one the archive has.
    void aRegisteredRecorderRenamedInTheWindowIsDownloadedUnderItsNewName() {
        SiteRig rig;
        QVERIFY2(rig.startStations(), qPrintable(rig.why));
        QVERIFY2(rig.registerRecorder({"COM1-5号站", rig.port.deviceFor(1), 5, 9600, 1, 2, {}}),
                 qPrintable(rig.why));
        QVERIFY2(rig.registerRecorder({"冷库B", rig.port.deviceFor(1), 9, 9600, 1, 2, {}}),
                 qPrintable(rig.why));
        QList<Question> asked;
        Answer answer = Answer::No;
        rig.model.setAnswerer([&](const Question& q) {
            asked << q;
            return answer;
        });
        rig.pick(0, QStringLiteral("COM1-5号站"));
        QCOMPARE(rig.model.text("txtRecorderName"), QStringLiteral("COM1-5号站"));

        // Refused: the field shows the register's name again, and nothing is renamed.
        rig.model.setText("txtRecorderName", QStringLiteral("冷库A"));
        rig.model.trigger("cmdRecorderName");
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.last().text.contains(QStringLiteral("“COM1-5号站”改名为“冷库A”")),
                 qPrintable(asked.last().text));
        QCOMPARE(rig.model.text("txtRecorderName"), QStringLiteral("COM1-5号站"));
        QCOMPARE(rig.registered().at(0).name, QStringLiteral("COM1-5号站"));

        // The name of another registered recorder is refused before anything is asked.
        answer = Answer::Yes;
        rig.model.setText("txtRecorderName", QStringLiteral("冷库B"));
        rig.model.trigger("cmdRecorderName");
        QCOMPARE(asked.size(), 1);
        QVERIFY2(rig.messages.last().text.contains(QStringLiteral("“冷库B”已登记")),
                 qPrintable(rig.messages.last().text));
        QCOMPARE(rig.model.text("txtRecorderName"), QStringLiteral("COM1-5号站"));

        rig.model.setText("txtRecorderName", QStringLiteral("冷库A"));
        rig.model.trigger("cmdRecorderName");
        QCOMPARE(asked.size(), 2);
        QCOMPARE(rig.registered().at(0).name, QStringLiteral("冷库A"));
        QCOMPARE(rig.registered().at(0).station, 5);
        QFile names(rig.file("recorders.set"));
        QVERIFY(names.open(QIODevice::ReadOnly));
        const QString kept = QString::fromUtf8(names.readAll());
        QVERIFY2(kept.contains(QStringLiteral("冷库A")) && !kept.contains(QStringLiteral("COM1-5号站")),
                 qPrintable(kept));
        // The station field leads back to the register's name.
        rig.model.setText("txtStationID", "1");
        rig.model.setText("txtStationID", "5");
        QCOMPARE(rig.model.text("txtRecorderName"), QStringLiteral("冷库A"));

        rig.port.close(); // the line is the tool's now
        const CtlRun all = runCtl(
            {"download", "--all", "--archive", rig.file("archive.sqlite"), "--dir", rig.env.programDir},
            90000);
        QVERIFY2(all.finished && all.exitCode == 0, qPrintable(all.out + all.err));
        QVERIFY2(all.out.contains(QStringLiteral("冷库A")) && all.out.contains(QStringLiteral("新增 7 条")),
                 qPrintable(all.out));
        Archive archive(ArchiveLocation::sqlite(rig.file("archive.sqlite")));
        const ArchiveRecorders held = archive.recorders();
        QVERIFY2(held.ok, qPrintable(held.error));
        QCOMPARE(held.names, (QStringList{QStringLiteral("冷库A"), QStringLiteral("冷库B")}));
        QCOMPARE(archive.registeredRecorders().recorders.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSiteCommands)
#include "tst_sitecommands.moc"
