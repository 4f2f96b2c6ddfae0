// The request/response exchange and the writes against the recorder simulator on a real pty, through the
// QSerialPort service, with the link alone: what it tells of an exchange is taken from its signals as a
// presenter would take it; the tables of odd replies, writes and refusals
// on the simulator's logic in virtual time.
#include "link/link.h"
#include "link/qtserialport.h"
#include "link/registermap.h"
#include "link/writes.h"
#include "tests/support/linerig.h"
#include "tests/support/testbytes.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kt;

namespace {
QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Clock read and interval read as their commands make them.
const Link::Exchange kClockRead{Request::read(function::ReadHoldingRegisters, reg::ClockRead, 4), 200, true};
// Neither constant names a station; withStation() puts the current one into a copy, so the tests
// can share them.
const Link::Exchange kIntervalRead{Request::read(function::ReadHoldingRegisters, reg::Interval, 1), 200,
                                   true};
// Register 45 is 00 2D on the wire. The simulator lists its frames without a trailing space, while
// Echo::request ends each frame with one.
const char* const kIntervalReadWire = "02 03 00 2D 00 01 14 30";
// The recorder's answer to the interval read with an interval of 60 s.
const QByteArray kIntervalReply = hexBytes("02 03 02 00 3C FC 55");

// The exchange to the station of the station field, as the commands send it.
// What the link tells of its exchanges, taken as the window takes it: the frames sent since the texts were
// last emptied (a write empties them as it begins), the reply received, notes and requests started.
struct Echo {
    // The lambdas hold this and have no context object to disconnect them, so an Echo must stay at
    // its address and outlive the last signal of the link.
    explicit Echo(Link& link) {
        // Only a write empties the texts by itself. Before a read the caller has to call clear(),
        // as command() does, or the new request is appended to the old one.
        QObject::connect(&link, &Link::exchangeBegun, [this](Link::Exchange::Purpose purpose) {
            if (purpose == Link::Exchange::Purpose::Write)
                clear();
        });
        // Frames are appended, so a second frame sent by the same command would show up in the
        // comparison with the expected text.
        QObject::connect(&link, &Link::frameSent,
                         [this](const QByteArray& frame) { request += requestHex(frame); });
        // The reply replaces the previous one, and its status is ignored: damaged or foreign
        // replies are shown as well.
        QObject::connect(&link, &Link::frameReceived,
                         [this](const QByteArray& bytes, ReplyStatus, Link::Exchange::Purpose) {
                             reply = shownHex(bytes);
                         });
        QObject::connect(&link, &Link::noted, [this](const QString& text) { notes << text; });
        // The quotes keep the note from being empty when the station text is: an empty field gives
        // station '', which still passes a check for a non-empty note.
        QObject::connect(&link, &Link::stationRefused,
                         [this](const QString& text) { notes << QStringLiteral("station '%1'").arg(text); });
        QObject::connect(&link, &Link::requestStarted, [this] { ++started; });
    }
    // Notes and the count of started requests are kept, so they cover the whole test and not just
    // the last command.
    void clear() {
        request.clear();
        reply.clear();
    }
    QString request;
    QString reply;
    QStringList notes;
    int started = 0;
};

// The reply text of a write that was answered; empty when none came.
QString replyTextOf(const Link::Result& result) {
    return result.replied() ? shownHex(result.reply) : QString();
}

// The exchange is taken by value, so setting the station leaves the shared constants untouched.
Link::Exchange withStationOf(Link::Exchange exchange, const Station& station) {
    exchange.station = station;
    return exchange;
}

// The exchange on a line: the simulator process on a pty, or the simulator's logic on the fake port in
// virtual time for the tables of replies, writes and refusals.
class Exchange : public ::testing::Test {
protected:
    // Plain Exchange tests use the pty and real time; the fixtures of the tables derive from this
    // class and pass Line::Virtual.
    explicit Exchange(Line line = Line::Pty)
        : rig(line) {}

    // The arguments set the simulator's initial state. A failed assertion here leaves only
    // start(), and the test body goes on after the call.
    void start(const QStringList& arguments = {}) {
        ASSERT_TRUE(rig.openLine(arguments)) << rig.why.toStdString();
    }

    // One command routine of a single exchange: scope, texts emptied, exchange.
    Link::Result command(const Link::Exchange& request,
                         const std::function<void(const QByteArray&)>& decode = {}) {
        // The scope lives until the function returns, so it spans the whole exchange and the port
        // is free for the next command afterwards. EXPECT is used because ASSERT cannot return
        // from a function that yields a value.
        const auto scope = link->beginCommand(QStringLiteral("读参数"));
        EXPECT_TRUE(scope);
        echo.clear();
        return link->exchange(withStation(request), decode);
    }

    Link::Exchange withStation(const Link::Exchange& exchange) const {
        return withStationOf(exchange, station());
    }
    // The text is parsed anew on each call, so a test that changes stationText affects the next
    // exchange without further steps.
    Station station() const { return Station::fromText(stationText); }

    // Proves that nothing went out before: a known request afterwards must be the only one the recorder
    // took since the frames were last cleared (the line keeps the order of what was sent).
    void expectNothingSentBefore() {
        // The refusal tests leave an unusable station behind and the closed-port tests a closed
        // port. Both must be put right first, or the known request would itself not go out.
        stationText = QStringLiteral("2");
        if (!port->isOpen()) {
            QString reason;
            ASSERT_TRUE(port->open(&reason)) << reason.toStdString();
        }
        command(kIntervalRead);
        ASSERT_TRUE(sim.waitForFrames(1));
        // The whole list is compared: an earlier frame would stand in front of the interval read
        // and make the lists differ.
        EXPECT_EQ(sim.receivedFrames(), QStringList{kIntervalReadWire});
    }

    // The rig has to stay the first member, since the references and pointers below and the Echo
    // are initialised from it in order of declaration.
    LineRig rig;
    RecorderPeer& sim = rig.sim;
    SerialPortService* const port = &rig.port;
    Link* const link = &rig.link;
    Echo echo{rig.link};
    QString stationText = QStringLiteral("2"); // as the operator typed it
};

// Four registers make a reply of 13 bytes: three in front, eight of data and two of CRC. The same
// number is expected as the receive threshold of the port after the exchange.
TEST_F(Exchange, ClockReadShowsItsRequestTextAndThirteenReplyValues) {
    start({"--time", "2024-11-15 09:15:30"});
    QByteArray decoded = "not called";
    const auto reply = command(kClockRead, [&](const QByteArray& r) { decoded = r; });
    ASSERT_TRUE(reply);
    EXPECT_EQ(echo.request, "02 03 00 1C 00 04 85 FC ");
    // The shown text takes three characters per byte, two digits and a space.
    EXPECT_EQ(echo.reply.size(), 13 * 3);
    EXPECT_EQ(echo.reply, shownHex(*reply));
    EXPECT_EQ(decoded, *reply);
    EXPECT_EQ(spaced(reply->left(3)), "02 03 08");
    // Data starts at index 3; its first two bytes are left out of the comparison. The values are
    // decimal digits written as hex, so day 15 is the byte 0x15. That date is a Friday and reads
    // 06, which fits a week counted from Sunday as 01.
    EXPECT_EQ(spaced(reply->mid(5, 6)), "15 09 06 11 20 24") << "day, hour, weekday, month, century, year";
    EXPECT_EQ(port->receiveThreshold(), 13);
    EXPECT_EQ(echo.started, 1);
    ASSERT_TRUE(sim.waitForFrames(1));
    EXPECT_EQ(sim.receivedFrames(), QStringList{"02 03 00 1C 00 04 85 FC"});
}

TEST_F(Exchange, NoReplyLeavesTheReplyTextEmptyAndTheFieldsAsTheyWere) {
    start({"--fault", "silent"});
    QString day = QStringLiteral("7");
    echo.reply = QStringLiteral("old");
    // The size check keeps the field at 7 even if the decoder is called with an empty reply;
    // without it, r[4] would be read past the end.
    const auto reply = command(kClockRead, [&](const QByteArray& r) {
        if (r.size() > 4)
            day = QString::number(std::uint8_t(r[4]), 16).toUpper();
    });
    // A result is true once the request has been sent. Whether anything came back has to be asked
    // separately, here through isEmpty().
    ASSERT_TRUE(reply) << "the request went out";
    EXPECT_TRUE(reply->isEmpty());
    EXPECT_EQ(echo.reply, "");
    EXPECT_EQ(day, "7");
    EXPECT_EQ(echo.request, "02 03 00 1C 00 04 85 FC ");
    EXPECT_EQ(echo.started, 1);
    EXPECT_EQ(sim.receivedFrames(), QStringList{"02 03 00 1C 00 04 85 FC"});
}

struct OddReply {
    const char* name;
    const char* fault;
    QByteArray reply;
};

// The fixture supplies the line and the parameter interface the table row, so the helpers of
// Exchange serve these tests too.
class OddReplies : public Exchange, public ::testing::WithParamInterface<OddReply> {
protected:
    OddReplies()
        : Exchange(Line::Virtual) {}
};

TEST_P(OddReplies, AreShownAsTheyCame) {
    start({"--interval", "60"});
    // The fault is switched on in the running simulator, after start() has set the interval of 60
    // on which the expected replies are based.
    ASSERT_TRUE(sim.command(utf8(GetParam().fault))) << sim.lastAnswer().toStdString();
    const auto reply = command(kIntervalRead);
    ASSERT_TRUE(reply);
    EXPECT_EQ(spaced(*reply), spaced(GetParam().reply));
    EXPECT_EQ(echo.reply, shownHex(GetParam().reply));
}

// No reply is trimmed or repaired. The noise row expects all twelve bytes, three in front of the
// seven-byte reply and two behind it; badCrc has the two CRC bytes with every bit inverted, FC 55
// becoming 03 AA.
INSTANTIATE_TEST_SUITE_P(
    Faults, OddReplies,
    ::testing::Values(OddReply{"exception", "fault exception 2", hexBytes("02 83 02 30 F1")},
                      OddReply{"shortReply", "fault short 4", kIntervalReply.left(4)},
                      OddReply{"badCrc", "fault badcrc", hexBytes("02 03 02 00 3C 03 AA")},
                      OddReply{"wrongStation", "fault wrongstation", hexBytes("03 03 02 00 3C C1 95")},
                      OddReply{"noise", "fault noise",
                               hexBytes("00 FF 5A") + kIntervalReply + hexBytes("A5 00")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Exchange, AReplyInTwoPartsGivesTheFirstAndTheNextExchangeDropsTheRest) {
    // The fault splits the seven-byte reply after three bytes, and the other four arrive only
    // after the first exchange has returned.
    start({"--interval", "60", "--fault", "late 3 400"});
    const auto first = command(kIntervalRead);
    ASSERT_TRUE(first);
    EXPECT_EQ(spaced(*first), spaced(kIntervalReply.left(3)));
    EXPECT_EQ(echo.reply, shownHex(kIntervalReply.left(3)));

    // The wait is twice the delay given to the fault, so the rest has arrived before the second
    // exchange begins. That makes the test depend on old input being dropped, not on it still
    // being under way.
    link->WaitMs(800);
    EXPECT_EQ(port->bytesWaiting(), kIntervalReply.size() - 3) << "the late part is waiting in the port";
    // The fault has to be off before the second read, or that reply would be split in the same
    // way.
    ASSERT_TRUE(sim.command("fault none"));
    const auto second = command(kIntervalRead);
    ASSERT_TRUE(second);
    EXPECT_EQ(spaced(*second), spaced(kIntervalReply)) << "nothing of the late part is left in front";
}

TEST_F(Exchange, AClosedPortSendsNothingAndEmptiesBothTexts) {
    start();
    port->close();
    const auto scope = link->beginCommand(QStringLiteral("读时钟"));
    ASSERT_TRUE(scope);
    echo.request = QStringLiteral("old request");
    echo.reply = QStringLiteral("old reply");
    // A read does not empty the texts, so the test does it as a command routine would. The writes
    // below get no such call.
    echo.clear();
    EXPECT_FALSE(link->exchange(withStation(kClockRead)));
    EXPECT_EQ(echo.request, "");
    EXPECT_EQ(echo.reply, "");
    EXPECT_EQ(echo.started, 0) << "no request started";

    // Each write must empty both texts although the port is closed: its exchangeBegun signal, with
    // the purpose Write, comes before the failure. All three run inside the one scope taken above.
    for (const auto& write : std::initializer_list<std::function<void()>>{
             [&] { ModbusSetReg(*link, station(), 0, 45, 0, 60); },
             [&] { ModbusSetCoil(*link, station(), 0, 0, 1); },
             [&] { EXPECT_FALSE(ModbusSetRegs(*link, station(), 38, 1, hexBytes("00 00")).replied()); }}) {
        echo.request = QStringLiteral("old request");
        echo.reply = QStringLiteral("old reply");
        write();
        EXPECT_EQ(echo.request, "");
        EXPECT_EQ(echo.reply, "");
    }
    EXPECT_EQ(echo.started, 0);
}

TEST_F(Exchange, AClosedPortSentNothing) {
    start();
    port->close();
    {
        // The inner block releases the scope before expectNothingSentBefore() starts its own
        // command, which would otherwise be refused because one is still running.
        const auto scope = link->beginCommand(QStringLiteral("读时钟"));
        link->exchange(withStation(kClockRead));
        ModbusSetReg(*link, station(), 0, 45, 0, 60);
        ModbusSetCoil(*link, station(), 0, 0, 1);
        ModbusSetRegs(*link, station(), 38, 1, hexBytes("00 00"));
    }
    expectNothingSentBefore();
}

TEST_F(Exchange, ASecondCommandWhileOneWaitsIsRefusedWithANote) {
    start();
    bool secondRefused = false;
    bool tickRefused = false;
    // The timer fires while the first exchange is waiting for its reply, as that wait processes
    // events. This is how a second click or a periodic tick would come in.
    QTimer::singleShot(50, [&] {
        const auto second = link->beginCommand(QStringLiteral("读参数"));
        secondRefused = !second;
        // If the second command were let in by mistake, it would send its frame, and the list of
        // received frames below would show it.
        if (second)
            link->exchange(withStation(kIntervalRead));
        tickRefused = !link->beginTick();
    });
    {
        const auto first = link->beginCommand(QStringLiteral("读时钟"));
        ASSERT_TRUE(first);
        echo.clear();
        ASSERT_TRUE(link->exchange(withStation(kClockRead)));
    }
    EXPECT_TRUE(secondRefused);
    EXPECT_TRUE(tickRefused);
    // The last note must name the refused command, not the running one. value() gives an empty
    // string for index -1, so a missing note fails the check instead of reading outside the list.
    EXPECT_TRUE(echo.notes.value(echo.notes.size() - 1).contains("读参数"))
        << echo.notes.value(echo.notes.size() - 1).toStdString();
    EXPECT_EQ(echo.request, "02 03 00 1C 00 04 85 FC ");
    EXPECT_EQ(echo.reply.size(), 13 * 3);
    EXPECT_EQ(sim.receivedFrames(), QStringList{"02 03 00 1C 00 04 85 FC"});
    EXPECT_TRUE(link->beginCommand(QStringLiteral("读参数"))) << "the port is free again";
}

TEST_F(Exchange, ASendWithoutACommandScopeIsRefused) {
    start();
    // exchange() itself checks for a running command, so the refusal does not rely on callers
    // having gone through beginCommand().
    EXPECT_FALSE(link->exchange(withStation(kClockRead)));
    sim.clearReceivedFrames();
    expectNothingSentBefore();
}

// Each row holds a call, the one frame it must send and the reply text it must leave. ModbusSetReg
// and ModbusSetCoil are read through the Echo, ModbusSetRegs through the Result it returns.
struct WriteCase {
    const char* name;
    std::function<QString(Link&, const Station&, const Echo&)>
        write; // returns the reply text the routine gives its caller
    const char* wire;
    QByteArray reply;
};

class Writes : public Exchange, public ::testing::WithParamInterface<WriteCase> {
protected:
    Writes()
        : Exchange(Line::Virtual) {}
};

TEST_P(Writes, SendTheExactFrameAndShowTheReply) {
    start();
    QString replyText;
    {
        const auto scope = link->beginCommand(QStringLiteral("写参数"));
        replyText = GetParam().write(*link, station(), echo);
    }
    ASSERT_TRUE(sim.waitForFrames(1));
    EXPECT_EQ(sim.receivedFrames(), QStringList{GetParam().wire});
    // The text must be exactly one frame with its trailing space, which also rules out a repeated
    // send.
    EXPECT_EQ(echo.request, QString(GetParam().wire) + " ");
    EXPECT_EQ(replyText, shownHex(GetParam().reply));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, Writes,
    ::testing::Values(WriteCase{"setRegClockYear",
                                [](Link& l, const Station& s, const Echo& e) {
                                    // The address is given as two parts, 0 and 37, and the value
                                    // as two bytes. The recorder answers a single-register write
                                    // by repeating the frame.
                                    ModbusSetReg(l, s, 0, 37, 0x20, 0x24);
                                    return e.reply;
                                },
                                "02 06 00 25 20 24 81 E9", hexBytes("02 06 00 25 20 24 81 E9")},
                      WriteCase{"setRegInterval600",
                                [](Link& l, const Station& s, const Echo& e) {
                                    // 600 is 0x0258, so the high byte is 02 and the low byte 58.
                                    ModbusSetReg(l, s, 0, 45, 0x02, 0x58);
                                    return e.reply;
                                },
                                "02 06 00 2D 02 58 19 6A", hexBytes("02 06 00 2D 02 58 19 6A")},
                      WriteCase{"coil8OnWithoutAClockToSet",
                                [](Link& l, const Station& s, const Echo& e) {
                                    // The request is valid but the recorder answers with exception
                                    // 03. That reply is shown like any other and does not count as
                                    // a refusal by the link.
                                    ModbusSetCoil(l, s, 0, 8, 1);
                                    return e.reply;
                                },
                                "02 05 00 08 FF 00 0D CB", hexBytes("02 85 03 F2 91")},
                      WriteCase{"coil8ValueZeroIsOff",
                                [](Link& l, const Station& s, const Echo& e) {
                                    ModbusSetCoil(l, s, 0, 8, 0);
                                    return e.reply;
                                },
                                "02 05 00 08 00 00 4C 3B", hexBytes("02 05 00 08 00 00 4C 3B")},
                      WriteCase{"coil8ValueTwoIsOff",
                                [](Link& l, const Station& s, const Echo& e) {
                                    // Only the value 1 switches a coil on, sent as FF 00. Other
                                    // values, here 2, are sent as 00 00 and not refused.
                                    ModbusSetCoil(l, s, 0, 8, 2);
                                    return e.reply;
                                },
                                "02 05 00 08 00 00 4C 3B", hexBytes("02 05 00 08 00 00 4C 3B")},
                      WriteCase{"coil0ManualRecord",
                                [](Link& l, const Station& s, const Echo& e) {
                                    ModbusSetCoil(l, s, 0, 0, 1);
                                    return e.reply;
                                },
                                "02 05 00 00 FF 00 8C 09", hexBytes("02 05 00 00 FF 00 8C 09")},
                      WriteCase{"clearRecordCount",
                                [](Link& l, const Station& s, const Echo&) {
                                    // ModbusSetRegs takes the address as one number, then the
                                    // count of registers and two data bytes for each. The reply
                                    // repeats address and count only, so it differs from the
                                    // request.
                                    return replyTextOf(ModbusSetRegs(l, s, 38, 1, hexBytes("00 00")));
                                },
                                "02 10 00 26 00 01 02 00 00 B5 A6", hexBytes("02 10 00 26 00 01 E0 31")},
                      WriteCase{"clearRecordPointer",
                                [](Link& l, const Station& s, const Echo&) {
                                    return replyTextOf(ModbusSetRegs(l, s, 39, 2, hexBytes("00 00 00 00")));
                                },
                                "02 10 00 27 00 02 04 00 00 00 00 BF 15",
                                hexBytes("02 10 00 27 00 02 F1 F0")}),
    [](const auto& info) { return std::string(info.param.name); });

// The effect is checked in the recorder's memory and not just on the wire: two records at the
// start and one from coil 0 make three.
TEST_F(Exchange, AManualRecordReachesTheRecorder) {
    start({"--records", "2"});
    {
        const auto scope = link->beginCommand(QStringLiteral("手动记录"));
        ModbusSetCoil(*link, station(), 0, 0, 1);
    }
    EXPECT_EQ(sim.dump().size(), 3);
}

struct Refusal {
    const char* name;
    const char* station;
    std::function<void(Link&, const Station&)> attempt;
};

class Refusals : public Exchange, public ::testing::WithParamInterface<Refusal> {
protected:
    Refusals()
        : Exchange(Line::Virtual) {}
};

// A refusal has to leave a note, keep both texts empty and put nothing on the line. The final
// check sets the station back to 2 and runs a command of its own, so the scope must have ended by
// then.
TEST_P(Refusals, SendNothingAndSayWhyInTheStatusLine) {
    start();
    stationText = utf8(GetParam().station);
    echo.request = QStringLiteral("old request");
    echo.reply = QStringLiteral("old reply");
    {
        const auto scope = link->beginCommand(QStringLiteral("写参数"));
        ASSERT_TRUE(scope);
        echo.clear();
        GetParam().attempt(*link, station());
    }
    EXPECT_FALSE(echo.notes.value(echo.notes.size() - 1).isEmpty());
    EXPECT_EQ(echo.request, "");
    EXPECT_EQ(echo.reply, "");
    expectNothingSentBefore();
}

// The register and value are valid, so the station alone can be the reason for the refusal in the
// rows that use this.
void setRegister45(Link& l, const Station& s) {
    ModbusSetReg(l, s, 0, 45, 0, 60);
}

// Each row breaks one rule and keeps the others. 124 registers come with the matching 248 bytes,
// so the count alone is too large, Modbus allowing 123 in one write; two registers with two bytes
// fail on length, since four are needed. 65536 is the first address that no longer fits 16 bits.
// Stations 0 and 251 lie just outside the accepted range, and 2.5 is refused, not rounded to 2.
INSTANTIATE_TEST_SUITE_P(
    Arguments, Refusals,
    ::testing::Values(
        Refusal{"setRegAddressAbove255", "2",
                [](Link& l, const Station& s) { ModbusSetReg(l, s, 0, 256, 0, 1); }},
        Refusal{"setRegNegativeValue", "2",
                [](Link& l, const Station& s) { ModbusSetReg(l, s, 0, 45, -1, 0); }},
        Refusal{"setRegValueAbove255", "2",
                [](Link& l, const Station& s) { ModbusSetReg(l, s, 0, 45, 0, 300); }},
        Refusal{"setCoilAddressAbove255", "2",
                [](Link& l, const Station& s) { ModbusSetCoil(l, s, 300, 0, 1); }},
        Refusal{"setRegsNoRegisters", "2", [](Link& l, const Station& s) { ModbusSetRegs(l, s, 38, 0, {}); }},
        Refusal{"setRegsDataOfAnotherLength", "2",
                [](Link& l, const Station& s) { ModbusSetRegs(l, s, 39, 2, hexBytes("00 00")); }},
        Refusal{"setRegsTooManyRegisters", "2",
                [](Link& l, const Station& s) { ModbusSetRegs(l, s, 0, 124, QByteArray(248, '\0')); }},
        Refusal{"setRegsAddressAbove65535", "2",
                [](Link& l, const Station& s) { ModbusSetRegs(l, s, 65536, 1, hexBytes("00 00")); }},
        Refusal{"stationZero", "0", setRegister45}, Refusal{"stationAbove250", "251", setRegister45},
        Refusal{"stationNotANumber", "abc", [](Link& l, const Station& s) { ModbusSetCoil(l, s, 0, 0, 1); }},
        Refusal{"stationFraction", "2.5",
                [](Link& l, const Station& s) { ModbusSetRegs(l, s, 38, 1, hexBytes("00 00")); }},
        Refusal{"stationEmpty", "",
                [](Link& l, const Station& s) { l.exchange(withStationOf(kClockRead, s)); }},
        Refusal{"stationNegative", "-2",
                [](Link& l, const Station& s) { l.exchange(withStationOf(kClockRead, s)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaitMs, ZeroProcessesThePendingEventsOnce) {
    Waiter waiter;
    QObject context;
    int first = 0;
    int queuedByFirst = 0;
    // Queued delivery keeps the call from running at once, so the counters change only while
    // WaitMs processes events.
    QMetaObject::invokeMethod(
        &context,
        [&] {
            ++first;
            QMetaObject::invokeMethod(
                &context, [&] { ++queuedByFirst; }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    // True means that the wait ran to its end; a wait cut off by shutdown gives false.
    EXPECT_TRUE(waiter.WaitMs(0));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(queuedByFirst, 0) << "an event posted during the pass waits for the next one";
    EXPECT_TRUE(waiter.WaitMs(0));
    EXPECT_EQ(queuedByFirst, 1);
}

// A wait must not block the event loop. A 20 ms timer could fire about fifteen times in 300 ms;
// asking for two leaves room for a slow machine.
TEST(WaitMs, TimerTicksRunDuringTheWait) {
    Waiter waiter;
    QTimer ticker;
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    EXPECT_TRUE(waiter.WaitMs(300));
    EXPECT_GE(ticks, 2);
}

TEST(WaitMs, ShutdownEndsAWaitInProgressAndLaterWaits) {
    Waiter waiter;
    bool laterTimerFired = false;
    QTimer::singleShot(50, [&] { waiter.shutdown(); });
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, [&] { laterTimerFired = true; });
    // This timer serves as the clock of the test: had a wait lasted beyond three seconds, it would
    // have fired during it.
    later.start(3000);
    EXPECT_FALSE(waiter.WaitMs(10000));
    EXPECT_FALSE(laterTimerFired) << "the wait ended long before its time";
    EXPECT_TRUE(waiter.isShuttingDown());
    // Five seconds would be enough for the timer to fire, so its silence shows that a wait begun
    // after shutdown returns without running its time.
    EXPECT_FALSE(waiter.WaitMs(5000));
    EXPECT_FALSE(laterTimerFired);
}

TEST_F(Exchange, AfterShutdownNoCommandStarts) {
    start();
    // The shutdown arrives while the exchange is waiting. The exchange still counts as sent,
    // because the result tells of the request and not of the wait.
    QTimer::singleShot(50, [&] { link->waiter().shutdown(); });
    {
        const auto scope = link->beginCommand(QStringLiteral("读时钟"));
        echo.clear();
        EXPECT_TRUE(link->exchange(withStation(kClockRead))) << "the request went out before the shutdown";
    }
    // The first scope has ended by now, so these refusals come from the shutdown and not from a
    // command still holding the port.
    EXPECT_FALSE(link->beginCommand(QStringLiteral("读参数")));
    EXPECT_FALSE(link->beginTick());
    ASSERT_TRUE(sim.waitForFrames(1));
    EXPECT_EQ(sim.receivedFrames(), QStringList{"02 03 00 1C 00 04 85 FC"});
}
} // namespace
