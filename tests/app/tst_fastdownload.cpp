/*
 * Drives the fast download of the recorder memory and compares the requests that reached the
 * recorder with the text, the page log, the notes and the messages that result. Block planning and
 * reply timeouts are first checked alone with tables of numbers. The other tests start a rig with
 * a known number of records, usually read the counters, trigger the download and then look at both
 * ends of the line. Faults are set in the simulator beforehand, while stops and interruptions are
 * triggered from model signals in the middle of a download. Received frames are cleared after
 * preparatory reads where these would disturb the comparison.
 */
#include "app/fastdownload.h"
#include "tests/app/recordfiles.h"
#include "tests/support/programrig.h"
#include "tests/support/testbytes.h"

#include <QFile>
#include <QTest>

using namespace kt;

using Ranges = QList<QPair<int, int>>;

namespace {
// Start addresses of the record-memory reads (function 04) the recorder took, with their register counts.
QList<QPair<int, int>> memoryReads(RecorderPeer& sim) {
    sim.dump(); // every request printed before
    QList<QPair<int, int>> reads;
    for (const QString& hex : sim.receivedFrames()) {
        // A request is 8 bytes: station, function, two address bytes, two count bytes and the
        // checksum. For 02 04 00 C8 00 64 plus checksum the result is address 200 with 100
        // registers. The casts matter because char may be signed, and C8 would then count as -56.
        // Of the count only the low byte is read, which is enough for the blocks of up to 125
        // registers used here.
        const QByteArray frame = QByteArray::fromHex(hex.toLatin1().replace(' ', ""));
        if (frame.size() == 8 && frame.at(1) == 0x04)
            reads << qMakePair(std::uint8_t(frame[2]) * 256 + std::uint8_t(frame[3]),
                               int(std::uint8_t(frame[5])));
    }
    return reads;
}

// Addresses count bytes while the size counts registers of two bytes, so blocks of 100 registers
// start 200 apart.
QList<QPair<int, int>> blocksAt(std::initializer_list<int> starts, int registers = 100) {
    QList<QPair<int, int>> reads;
    for (const int s : starts)
        reads << qMakePair(s, registers);
    return reads;
}

// The line holds the registers per block and, after the comma, 1 to go on past unreadable blocks
// or 0 to stop. The file is closed on return, so the content is on disk before a test triggers the
// download.
bool writeSettings(ProgramRig& rig, const QByteArray& line) {
    QFile f(rig.file(QString::fromLatin1(FastReadSettings::kFileName)));
    return f.open(QIODevice::WriteOnly) && f.write(line) == line.size();
}
} // namespace

// The fast download against the recorder simulator, with the program assembled as it starts: on its logic in
// virtual time, and the whole download and the loss of the recorder on the simulator process on a pty as
// well. 51 records fill 612 bytes: four blocks of 200 bytes, the last one partly.
class TestFastDownload : public QObject {
    Q_OBJECT

private slots:
    void plansTheBlocksThatHoldTheRecords_data() {
        QTest::addColumn<qint64>("pointer");
        QTest::addColumn<int>("registers");
        QTest::addColumn<qint64>("needed");
        QTest::addColumn<qint64>("blocks");
        QTest::newRow("emptyMemoryReadsNothing") << qint64(0) << 100 << qint64(0) << qint64(0);
        QTest::newRow("oneByteNeedsOneBlock") << qint64(1) << 100 << qint64(1) << qint64(1);
        QTest::newRow("exactBlockNeedsNoMore") << qint64(200) << 100 << qint64(1) << qint64(1);
        QTest::newRow("oneByteMoreNeedsTheNext") << qint64(201) << 100 << qint64(2) << qint64(2);
        // 65535 / 200 is 327.7, so 328 blocks are needed. The last one starts at 327 × 200 =
        // 65400, still within a 16-bit address.
        QTest::newRow("fullSixteenBitPointer") << qint64(65535) << 100 << qint64(328) << qint64(328);
        QTest::newRow("largestBlocks") << qint64(65535) << 125 << qint64(263) << qint64(263);
        // 70000 bytes would need 350 blocks, but block 329 would start at 328 × 200 = 65600,
        // beyond 65535. The plan therefore keeps both numbers, and their difference shows that
        // records are out of reach.
        QTest::newRow("pointerBeyondSixteenBits") << qint64(70000) << 100 << qint64(350) << qint64(328);
        QTest::newRow("negativePointerReadsNothing") << qint64(-5) << 100 << qint64(0) << qint64(0);
    }
    void plansTheBlocksThatHoldTheRecords() {
        QFETCH(qint64, pointer);
        QFETCH(int, registers);
        const FastReadPlan plan = FastReadPlan::make(pointer, registers);
        QFETCH(qint64, needed);
        QFETCH(qint64, blocks);
        QCOMPARE(qint64(plan.blocksNeeded), needed);
        QCOMPARE(qint64(plan.blocks), blocks);
        // An empty plan has no last block, so the address check applies only when there is at
        // least one.
        if (plan.blocks > 0)
            QVERIFY(plan.startOf(plan.blocks - 1) <= 0xFFFF);
    }

    // The sum is rounded up to whole milliseconds: 38400 baud gives 55.5 + 100 = 155.5 and so 156.
    // At 2400 baud the line alone takes 887.5 ms, and the cap of 500 applies.
    void timesTheLine_data() {
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("timeoutMs");
        // 8 + 205 bytes of 10 bits: 221.9 ms at 9600, 111.0 at 19200, 55.5 at 38400, 18.5 at 115200; margin
        // 100 ms.
        QTest::newRow("9600") << 9600 << 322;
        QTest::newRow("19200") << 19200 << 211;
        QTest::newRow("38400") << 38400 << 156;
        QTest::newRow("115200") << 115200 << 119;
        QTest::newRow("slowLineCappedAtTheFixedWait") << 2400 << 500;
    }
    void timesTheLine() {
        QFETCH(int, baud);
        const LineTiming timing{baud};
        QTEST(int(timing.timeoutMs(100)), "timeoutMs");
    }

    // The page-by-page download serves as the reference: both must produce the same text and the
    // same log from the same four blocks.
    void readsTheSameTextAsAllPages() {
        ProgramRig rig;
        QVERIFY2(rig.start({"--records", "51", "--request-time", "on"}), qPrintable(rig.why));
        rig.model.trigger("cmdPoint");
        QCOMPARE(rig.model.text("txtRecPoint"), QString("612"));
        rig.model.setText("txtRecPages", "4"); // the same blocks as the fast download
        rig.model.trigger("CmdReadByPage");
        const QString allPagesText = rig.model.text("txtReceive");
        const QByteArray allPagesLog = rig.fileContent("page.txt");
        // Each byte is shown as a space and two digits, so four blocks of 200 bytes give 2400
        // characters.
        QCOMPARE(allPagesText.size(), 4 * 200 * 3);
        // The log of the first download is removed so that the file compared below comes from the
        // fast download alone. The frames are cleared for the same reason.
        QVERIFY(QFile::remove(rig.file("page.txt")));
        rig.sim.clearReceivedFrames();

        rig.model.trigger("cmdFastRead");

        QCOMPARE(rig.model.text("txtReceive"), allPagesText);
        QCOMPARE(rig.fileContent("page.txt"), allPagesLog);
        QCOMPARE(memoryReads(rig.sim), blocksAt({0, 200, 400, 600}));
        QVERIFY2(rig.model.lastNote().startsWith(QString("读取完成：4 块，800 字节，")),
                 qPrintable(rig.model.lastNote()));
        QVERIFY2(rig.model.lastNote().endsWith(QString("重试 0 次")), qPrintable(rig.model.lastNote()));
        QCOMPARE(rig.model.text("prgFastRead"), QString("4/4"));
        QVERIFY(!rig.model.isVisible("PicCounter"));
        // The decoding pass ran: one line per valid record.
        QCOMPARE(rig.model.text("txtHaveDone").count(QString("\r\n")), 51);
        QVERIFY(rig.messages.isEmpty());
        QCOMPARE(rig.sim.overlappingFrames(), QStringList());
    }

    // Modbus RTU ends a frame with 3.5 characters of silence: at 9600 bit/s and 10 bits a character, each
    // block request follows the previous reply's last byte by at least 3.5 × 10 / 9600 s = 3.65 ms.
    void waitsTheSilentIntervalBetweenBlocks() {
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start({"--records", "51"}), qPrintable(rig.why));
        rig.model.trigger("cmdPoint");
        rig.sim.clearReceivedFrames();
        rig.model.trigger("cmdFastRead");
        QCOMPARE(memoryReads(rig.sim), blocksAt({0, 200, 400, 600}));
        // The cast is unchecked and holds only because the rig was built with Line::Virtual; on
        // the simulator process sim is another type.
        const QList<double> silences = static_cast<VirtualRecorder&>(rig.sim).silencesBefore();
        QCOMPARE(silences.size(), 4);
        // The loop starts at 1 because the first block does not follow the reply of another block.
        for (qsizetype block = 1; block < silences.size(); ++block)
            QVERIFY2(
                silences.at(block) >= 3.5 * 10 * 1000 / 9600,
                qPrintable(
                    QString("block %1 followed the reply after %2 ms").arg(block).arg(silences.at(block))));
    }

    // The start texts of the counters are no recorder's: right after the start the fast download reads them
    // first, and reads them again when the port was opened anew.
    void readsTheCountersOfAnOpenedPortFirst() {
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start({"--records", "20"}), qPrintable(rig.why));
        QCOMPARE(rig.model.text("txtRecPoint"), QString("0"));
        rig.model.trigger("cmdFastRead");
        // These are the two counter requests with function 03. memoryReads() passes over them, so
        // they have to be checked separately.
        QCOMPARE(rig.sim.receivedFrames().mid(0, 2),
                 (QStringList{"02 03 00 26 00 01 65 F2", "02 03 00 27 00 02 74 33"}));
        // 20 records fill 240 bytes, which takes two blocks.
        QCOMPARE(memoryReads(rig.sim), blocksAt({0, 200}));
        QCOMPARE(rig.model.text("txtHaveDone").count(QString("\r\n")), 20);

        // Read once: the fields stand as they are, edits included.
        rig.sim.clearReceivedFrames();
        // The edited pointer works as a probe: 100 bytes need one block, whereas a new reading of
        // the counters would restore 240 and lead to two.
        rig.model.setText("txtRecPoint", "100");
        rig.model.trigger("cmdFastRead");
        QCOMPARE(memoryReads(rig.sim), blocksAt({0}));

        // The restart opens the port anew, so the edited 100 must give way to the recorder's own
        // pointer, 30 × 12 = 360.
        QVERIFY2(rig.restartSimulator({"--records", "30"}), qPrintable(rig.why));
        rig.sim.clearReceivedFrames();
        rig.model.trigger("cmdFastRead");
        QCOMPARE(memoryReads(rig.sim), blocksAt({0, 200}));
        QCOMPARE(rig.model.text("txtRecPoint"), QString("360"));
    }

    // A recorder that does not answer the counters: the download names the missing reply, reads no block and
    // leaves no page count of the recorder read before.
    void silentCountersStopTheDownload() {
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start({"--records", "20"}), qPrintable(rig.why));
        // A page count from an earlier reading is faked here; it has to be gone after the failure
        // so that nobody takes it for this recorder's.
        rig.model.setText("txtRecPages", "13");
        QVERIFY(rig.sim.command("fault silent"));
        rig.model.trigger("cmdFastRead");
        QCOMPARE(memoryReads(rig.sim), blocksAt({}));
        QCOMPARE(rig.model.lastNote(), QString("“快速读取全部记录”未执行：记录条数的请求无应答"));
        QCOMPARE(rig.model.text("txtRecPages"), QString());
        // The failure must be reported as a missing reply, and the emptied fields must not lead to
        // a second complaint about a value that is not a number.
        QVERIFY(rig.notes.filter("不是数字").isEmpty());
        QVERIFY(rig.notes.filter("读取完成").isEmpty());
        QVERIFY(rig.messages.isEmpty());
    }

    void readsTheCountersFirstWhenThePointerIsEmpty() {
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start({"--records", "20"}), qPrintable(rig.why));
        // An empty pointer gives no length to plan with, so the counters have to be fetched before
        // the first block.
        rig.model.setText("txtRecPoint", {});
        rig.model.trigger("cmdFastRead");
        const QStringList frames = rig.sim.receivedFrames();
        QVERIFY(frames.size() >= 3);
        QCOMPARE(frames.at(0), QString("02 03 00 26 00 01 65 F2"));
        QCOMPARE(frames.at(1), QString("02 03 00 27 00 02 74 33"));
        QCOMPARE(memoryReads(rig.sim), blocksAt({0, 200}));
        // Two blocks hold 400 bytes: 240 of records and 160 that read as FF.
        QCOMPARE(rig.model.text("txtReceive"), shownHex(memoryOf(rig.sim)) + QString(" FF").repeated(160));
    }

    void blockSizeFromTheSettings() {
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start({"--records", "51"}), qPrintable(rig.why));
        QVERIFY(writeSettings(rig, "125,0\r\n"));
        rig.model.trigger("cmdPoint");
        rig.model.trigger("cmdFastRead");
        // 125 registers are 250 bytes, so the 612 bytes need three blocks, and the log gets one
        // entry for each.
        QCOMPARE(memoryReads(rig.sim), blocksAt({0, 250, 500}, 125));
        QCOMPARE(rig.model.text("txtReceive").size(), 3 * 250 * 3);
        QCOMPARE(quotedEntries(rig.fileContent("page.txt"))->size(), 3);
    }

    // Each fault hits the second block once. The rows cover replies that are missing, cut short,
    // damaged, refused by the recorder or surrounded by noise, and all of them must lead to the
    // same single repeat.
    void retriesABlockWhoseReplyFailedOnce_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("noReply") << "silent";
        QTest::newRow("shortReply") << "short 100";
        QTest::newRow("garbledReply") << "badcrc";
        QTest::newRow("exceptionReply") << "exception 4";
        QTest::newRow("noiseAroundTheReply") << "noise";
    }
    void retriesABlockWhoseReplyFailedOnce() {
        QFETCH(QString, fault);
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start({"--records", "51", "--request-time", "on"}), qPrintable(rig.why));
        rig.model.trigger("cmdPoint");
        // The expected text is the 612 bytes of records filled up with FF to the end of the fourth
        // block, so a part of the failed reply left in the text would show.
        const QString whole = shownHex(memoryOf(rig.sim)) + QString(" FF").repeated(800 - 612);
        QVERIFY2(rig.sim.command("faultat 200 1 " + fault), qPrintable(rig.sim.lastAnswer()));

        rig.model.trigger("cmdFastRead");

        QCOMPARE(rig.model.text("txtReceive"), whole);
        // Address 200 appears twice: the failed attempt and its repeat. The later blocks follow
        // without a repeat.
        QCOMPARE(memoryReads(rig.sim), blocksAt({0, 200, 200, 400, 600}));
        QVERIFY2(rig.model.lastNote().endsWith(QString("重试 1 次")), qPrintable(rig.model.lastNote()));
        const auto pages = quotedEntries(rig.fileContent("page.txt"));
        QVERIFY(pages);
        QCOMPARE(pages->size(), 4); // a line per block, not per attempt
        QCOMPARE(pages->join(QString()), whole);
        QVERIFY(rig.messages.isEmpty());
        QCOMPARE(rig.sim.overlappingFrames(), QStringList());
    }

    void stopsWhenABlockFailsForGood() {
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start({"--records", "51"}), qPrintable(rig.why));
        rig.model.trigger("cmdPoint");
        const QByteArray memory = memoryOf(rig.sim);
        // Nine faults are more than the attempts made for one block, so the block cannot recover
        // within this download.
        QVERIFY(rig.sim.command("faultat 200 9 silent"));

        rig.model.trigger("cmdFastRead");

        // One attempt and three repeats at address 200, then the download ends without asking for
        // 400.
        QCOMPARE(memoryReads(rig.sim), blocksAt({0, 200, 200, 200, 200}));
        QCOMPARE(rig.model.text("txtReceive"), shownHex(memory.left(200)));
        QCOMPARE(rig.messages.size(), 1);
        const QString text = rig.messages.first().text;
        QVERIFY2(text.contains(QString("第2块（地址200到399）读取失败（无应答，已重试3次）")),
                 qPrintable(text));
        QVERIFY2(text.contains(QString("已读取1块（地址0到199，200字节）")), qPrintable(text));
        QCOMPARE(rig.model.text("txtHaveDone"), QString()); // no decoding of a broken download
        // The failed block leaves an empty entry in the log, after the entry of the block that was
        // read.
        QCOMPARE(quotedEntries(rig.fileContent("page.txt")),
                 std::optional<QStringList>({shownHex(memory.left(200)), QString()}));
    }

    void goesOnPastHolesWhenTheSettingsSaySo_data() {
        QTest::addColumn<QList<int>>("lost");
        QTest::addColumn<Ranges>("kept"); // byte ranges [from, to) of the memory in the text
        QTest::addColumn<QString>("named");
        // Records 17 (bytes 192 to 203) and 34 (396 to 407) are cut by the hole and left out: no record is
        // made of bytes from both sides of it.
        QTest::newRow("oneHoleCutsARecordOnEachSide")
            << QList<int>{200} << Ranges{{0, 192}, {408, 800}} << QString("未读取1块：第2块（地址200到399）");
        // These span 200 to 599; 600 is a record boundary, so nothing after them is left out.
        QTest::newRow("twoHolesInARow") << QList<int>{200, 400} << Ranges{{0, 192}, {600, 800}}
                                        << QString("未读取2块：第2块（地址200到399）、第3块（地址400到599）");
    }
    void goesOnPastHolesWhenTheSettingsSaySo() {
        QFETCH(QList<int>, lost);
        QFETCH(Ranges, kept);
        QFETCH(QString, named);
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start({"--records", "51"}), qPrintable(rig.why));
        QVERIFY(writeSettings(rig, "100,1\r\n"));
        rig.model.trigger("cmdPoint");
        QByteArray memory = memoryOf(rig.sim);
        // The last block reaches beyond the records, so the expected memory is filled up to 800
        // bytes with FF.
        memory += QByteArray(800 - memory.size(), char(0xFF));
        for (const int address : lost)
            QVERIFY(rig.sim.command(QString("faultat %1 9 silent").arg(address)));

        rig.model.trigger("cmdFastRead");

        QString expected;
        int records = 0;
        for (const auto& [from, to] : kept) {
            expected += shownHex(memory.mid(from, to - from));
            // Bytes from 612 on hold no records and are left out of the count. One hole gives 192
            // / 12 + (612 - 408) / 12 = 16 + 17 = 33 lines, two holes give 16 + 1 = 17.
            records += (std::min(to, 612) - from) / 12;
        }
        QCOMPARE(rig.model.text("txtReceive"), expected);
        QCOMPARE(rig.model.text("txtHaveDone").count(QString("\r\n")), records);
        // Each of the four blocks is requested once, and each lost one three more times: 7
        // requests for one hole, 10 for two.
        QCOMPARE(memoryReads(rig.sim).size(), 4 + 3 * lost.size());
        QCOMPARE(rig.messages.size(), 1);
        QVERIFY2(rig.messages.first().text.contains(named), qPrintable(rig.messages.first().text));
        // The note counts the bytes read and not those kept: with one hole it names 600 bytes,
        // while the text holds 192 + 392 = 584.
        QVERIFY(rig.model.lastNote().startsWith(
            QString("读取完成：%1 块，%2 字节，").arg(4 - lost.size()).arg(200 * (4 - lost.size()))));
    }

    void stopBeforeTheNextBlock() {
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start({"--records", "51"}), qPrintable(rig.why));
        rig.model.trigger("cmdPoint");
        const QByteArray memory = memoryOf(rig.sim);
        // The stop is requested while the first block is being added to the text, that is, between
        // two requests. The block already read must stay, and the second one must not be asked
        // for.
        connect(&rig.model, &MainModel::textAppended, this, [&](const QString& name) {
            if (name == u"txtReceive")
                rig.model.trigger("cmdStopGet");
        });

        rig.model.trigger("cmdFastRead");

        QCOMPARE(memoryReads(rig.sim), blocksAt({0}));
        QCOMPARE(rig.model.text("txtReceive"), shownHex(memory.left(200)));
        QVERIFY2(rig.model.lastNote().startsWith(QString("读取已停止：已读取1块")),
                 qPrintable(rig.model.lastNote()));
        QVERIFY(!rig.model.isVisible("PicCounter"));
        QVERIFY(rig.messages.isEmpty());
        // A stopped download has to release the link, otherwise later commands would be refused.
        QVERIFY(!rig.link.busy());
    }

    // The recorder vanishes after the first block. The text read so far is kept, the port is
    // closed, and a single message names the block that was not read.
    void theSimulatorKilledPartWay() {
        ProgramRig rig;
        QVERIFY2(rig.start({"--records", "51"}), qPrintable(rig.why));
        rig.model.trigger("cmdPoint");
        const QByteArray memory = memoryOf(rig.sim);
        connect(&rig.model, &MainModel::textAppended, this, [&](const QString& name) {
            // The check for a running process keeps the handler from killing it a second time if
            // more text is appended.
            if (name == u"txtReceive" && rig.process().isRunning())
                rig.sim.kill();
        });

        rig.model.trigger("cmdFastRead");

        QCOMPARE(rig.model.text("txtReceive"), shownHex(memory.left(200)));
        QVERIFY(!rig.port.isOpen());
        QCOMPARE(rig.messages.size(), 1);
        QVERIFY2(rig.messages.first().text.contains(QString("串口已断开，第2块（地址200到399）未读取")),
                 qPrintable(rig.messages.first().text));
        QVERIFY(!rig.model.isVisible("PicCounter"));
        QVERIFY(!rig.link.busy());
    }

    void refusedWhileAnotherDownloadHoldsThePort() {
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start({"--records", "20"}), qPrintable(rig.why));
        rig.model.setText("txtRecPages", "1");
        rig.model.setText("txtRecPoint", {});
        // This is set before the handler is connected, so that it does not start the fast download
        // itself. The value differs from 0, so the later reset counts as a change and fires the
        // signal.
        rig.model.setText("lblCountIC", "-"); // the download sets it to 0 before its block
        connect(&rig.model, &MainModel::textChanged, this, [&](const QString& name) {
            // The fast download is triggered from inside the page download, at a moment when that
            // one already holds the port.
            if (name == u"lblCountIC")
                rig.model.trigger("cmdFastRead");
        });
        rig.model.trigger("CmdReadByPage");
        QVERIFY2(rig.notes.contains(QString("通讯进行中，“快速读取全部记录”未执行")),
                 qPrintable(rig.notes.join(" / ")));
        // Neither the counters nor a block were read for it.
        QCOMPARE(memoryReads(rig.sim), blocksAt({0}));
        // The one frame is the block of the page download. With the pointer still empty, it shows
        // that the refusal came before the reading of the counters.
        QCOMPARE(rig.sim.receivedFrames().size(), 1);
        QCOMPARE(rig.model.text("txtRecPoint"), QString());
    }

    void stopsAtOnceWhenTheRecorderFieldsIsInvalid() {
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start({"--records", "51"}), qPrintable(rig.why));
        QVERIFY(writeSettings(rig, "100,1\r\n")); // even when holes may be passed over
        rig.model.setText("txtRecPoint", "612");
        rig.model.setText("txtStationID", "0");
        rig.model.trigger("cmdFastRead");
        QCOMPARE(memoryReads(rig.sim), blocksAt({}));
        // The invalid address must be noted exactly once: repeats or a passage to the next block
        // would add the same note again.
        QCOMPARE(rig.notes.count(QString("设备地址“0”无效：应为1到250的整数，命令未发送")), 1);
        QCOMPARE(rig.model.lastNote(), QString("读取停止：第1块（地址0到199）未发送"));
        QVERIFY(rig.messages.isEmpty());
    }

    void namesUnreachableRecordsBeforeTheFirstRequest() {
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start({"--records", "20"}), qPrintable(rig.why));
        rig.model.trigger("cmdPoint");
        // The counters were read just before, so the download takes this edited value instead of
        // replacing it with the recorder's 240.
        rig.model.setText("txtRecPoint", "70000");
        // -1 stands for no message at all, which keeps that case apart from a message raised
        // before the first reply, where the count is 0.
        int repliesBeforeMessage = -1;
        int replies = 0;
        connect(&rig.link, &Link::replied, this, [&] { ++replies; });
        connect(&rig.model, &MainModel::messageRaised, this, [&] { repliesBeforeMessage = replies; });
        connect(&rig.model, &MainModel::textAppended, this, [&](const QString& name) {
            // The stop after the first block spares the test the other 327 blocks of the plan.
            if (name == u"txtReceive")
                rig.model.trigger("cmdStopGet");
        });

        rig.model.trigger("cmdFastRead");

        QCOMPARE(repliesBeforeMessage, 0);
        QCOMPARE(rig.messages.size(), 1);
        // 328 blocks of 200 bytes end at address 65599; the records beyond it are the ones the
        // user has to be told about.
        QVERIFY2(rig.messages.first().text.contains(QString("将读取328块（地址0到65599）")),
                 qPrintable(rig.messages.first().text));
    }
};

// As the class is defined in this source file, its moc output has to be included here for the
// slots to be found and run.
QTEST_GUILESS_MAIN(TestFastDownload)
#include "tst_fastdownload.moc"
