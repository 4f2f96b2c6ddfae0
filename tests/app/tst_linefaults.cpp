#include "link/crc16.h"
#include "link/hextext.h"
#include "tests/support/programrig.h"
#include "tests/support/testbytes.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>

using namespace kt;

// Faults of the line in the middle of an all-pages download, against the recorder simulator on a pty and
// the program assembled as it starts: the first block comes whole, then the simulator's fault applies to
// every later reply. What arrived before the fault stays, the later blocks hold exactly what the line
// delivered within each block's wait, page.txt keeps whole lines, the window keeps working, and once the
// fault is gone the next command works. Every fault runs in virtual time on the simulator's logic; one runs
// on the simulator process on a pty as well.
namespace {
constexpr int kRecords = 20; // 240 bytes of records: a pointer of 240, three blocks of 200 bytes

// The page texts of page.txt, one per line; nothing when the file holds anything but whole lines.
std::optional<QStringList> pageLines(const QByteArray& content) {
    static const QRegularExpression line(QStringLiteral(R"re(\G"((?: [0-9A-F]{2})*)"\r\n)re"));
    QStringList pages;
    const QString text = QString::fromLatin1(content);
    qsizetype at = 0;
    for (auto m = line.match(text, at); m.hasMatch() && m.capturedStart() == at; m = line.match(text, at)) {
        pages << m.captured(1);
        at = m.capturedEnd();
    }
    if (at != text.size())
        return std::nullopt;
    return pages;
}

// The recorder's reply to block read of a block whose data text is given (station 2, function 04).
QByteArray replyOf(const QString& dataText) {
    QByteArray reply = QByteArray::fromHex("0204C8") + QByteArray::fromHex(dataText.toLatin1());
    reply = withCrc(reply);
    return reply;
}

// What a block read takes in within its 500 ms wait when the line does `fault` to the reply.
QByteArray arrivedWithinWait(const QString& fault, const QByteArray& reply) {
    const QStringList words = fault.split(u' ');
    const QString kind = words.value(1);
    if (kind == u"silent")
        return {};
    if (kind == u"short")
        return reply.left(words.value(2).toInt());
    if (kind == u"late")
        return words.value(3).toInt() < 500 ? reply : reply.left(words.value(2).toInt());
    if (kind == u"noise")
        return QByteArray::fromHex("00FF5A") + reply + QByteArray::fromHex("A500");
    if (kind == u"badcrc") {
        QByteArray bad = reply;
        bad[bad.size() - 1] = char(~bad[bad.size() - 1]);
        bad[bad.size() - 2] = char(~bad[bad.size() - 2]);
        return bad;
    }
    if (kind == u"wrongstation") {
        QByteArray other = reply.chopped(2);
        other[0] = char(3);
        other = withCrc(other);
        return other;
    }
    if (kind == u"exception") {
        QByteArray exception = QByteArray::fromHex("0284");
        exception.append(char(words.value(2).toInt()));
        exception = withCrc(exception);
        return exception;
    }
    return reply;
}

struct Download {
    QStringList pages;               // the page texts page.txt received during the download
    bool timerFiredDuringIt = false; // a zero timer started after the first block ran before the end
};
} // namespace

class TestRecordLineFaults : public QObject {
    Q_OBJECT

    std::map<Line, std::unique_ptr<ProgramRig>> rigs;
    std::map<Line, QStringList> healthy; // the blocks of a download without faults

    // The program on the line, started with its first download done without faults.
    ProgramRig* rigOn(Line line) {
        if (auto it = rigs.find(line); it != rigs.end())
            return it->second.get();
        auto& rig = *rigs.emplace(line, std::make_unique<ProgramRig>(line)).first->second;
        if (!rig.start({"--records", QString::number(kRecords)})) {
            qWarning() << "the program did not start:" << rig.why;
            return nullptr;
        }
        rig.model.trigger("cmdPoint");
        if (rig.model.text("txtRecord") != QString::number(kRecords) || rig.model.text("txtRecPages") != u"3")
            return nullptr;
        const Download d = downloadAllPages(rig, {});
        if (d.pages.size() != 3 || rig.model.text("txtReceive") != d.pages.join(QString()))
            return nullptr;
        for (const QString& page : d.pages) {
            if (page.size() != 3 * 200)
                return nullptr;
        }
        healthy[line] = d.pages;
        return &rig;
    }

    // "按页读取所有记录", with the fault (a simulator command) switched on once the first block is in.
    Download downloadAllPages(ProgramRig& rig, const QString& fault) {
        Download d;
        const qsizetype linesBefore = pageLines(rig.fileContent("page.txt")).value_or(QStringList()).size();
        bool injected = false;
        const auto hook = connect(&rig.model, &MainModel::textAppended, this, [&](const QString& name) {
            if (name != u"txtReceive" || injected)
                return;
            injected = true;
            if (!fault.isEmpty() && !rig.sim.command(fault))
                qWarning() << "fault not set:" << rig.sim.lastAnswer();
            QTimer::singleShot(0, this, [&] { d.timerFiredDuringIt = rig.model.isVisible("PicCounter"); });
        });
        rig.model.trigger("CmdReadByPage");
        disconnect(hook);
        const auto lines = pageLines(rig.fileContent("page.txt"));
        if (lines)
            d.pages = lines->mid(linesBefore);
        else
            d.pages = QStringList{QStringLiteral("page.txt holds a broken line")};
        return d;
    }

private slots:
    void faultAfterTheFirstBlock_data() {
        QTest::addColumn<Line>("line");
        QTest::addColumn<QString>("fault");
        QTest::newRow("noReply") << Line::Virtual << "fault silent";
        QTest::newRow("replyCutShort") << Line::Virtual << "fault short 50";
        QTest::newRow("replyInTwoPartsWithinTheWait") << Line::Virtual << "fault late 100 150";
        QTest::newRow("secondPartAfterTheWait") << Line::Virtual << "fault late 20 800";
        QTest::newRow("noiseBeforeAndAfter") << Line::Virtual << "fault noise";
        QTest::newRow("wrongCrc") << Line::Virtual << "fault badcrc";
        QTest::newRow("anotherStationsReply") << Line::Virtual << "fault wrongstation";
        QTest::newRow("exceptionReply") << Line::Virtual << "fault exception 4";
        QTest::newRow("secondPartAfterTheWaitOnAPty") << Line::Pty << "fault late 20 800";
    }

    void faultAfterTheFirstBlock() {
        QFETCH(Line, line);
        QFETCH(QString, fault);
        ProgramRig* const started = rigOn(line);
        QVERIFY(started);
        ProgramRig& rig = *started;
        const QStringList& healthy = this->healthy[line];
        rig.model.trigger("cmdPoint");
        QString state = rig.model.text("txtState");
        const Download d = downloadAllPages(rig, fault);

        QStringList expected{healthy[0]};
        state = shownHex(replyOf(healthy[0]));
        for (qsizetype i = 1; i < healthy.size(); ++i) {
            const QByteArray arrived = arrivedWithinWait(fault, replyOf(healthy[i]));
            expected << ShowModbusDateHex(arrived);
            if (hasValidCrc(arrived))
                state = shownHex(arrived);
        }
        QCOMPARE(d.pages, expected);
        QCOMPARE(rig.model.text("txtReceive"), expected.join(QString()));
        QCOMPARE(rig.model.text("txtState"), state);
        QVERIFY(d.timerFiredDuringIt);
        QVERIFY(!rig.model.isVisible("PicCounter"));

        // The fault gone, the next command works; a late rest of the last reply is discarded by it.
        QVERIFY2(rig.sim.command("fault none"), qPrintable(rig.sim.lastAnswer()));
        rig.model.setText("txtRecord", {});
        rig.model.trigger("cmdPoint");
        QCOMPARE(rig.model.text("txtRecord"), QString::number(kRecords));
        QCOMPARE(rig.model.text("txtRecPoint"), QString::number(kRecords * 12));
        QVERIFY(rig.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRecordLineFaults)
#include "tst_linefaults.moc"
