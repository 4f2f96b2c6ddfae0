// Network addresses of ports and the Modbus TCP framing of the gateway connection, the last against the
// simulator serving Modbus TCP.
#include "link/link.h"
#include "link/networkline.h"
#include "link/portmap.h"
#include "link/qtserialport.h"
#include "link/registermap.h"
#include "tests/support/simulatorprocess.h"
#include "tests/support/testbytes.h"

#include <gtest/gtest.h>

using namespace kt;

namespace {
struct AddressCase {
    const char* text;
    bool valid;
    NetworkAddress::Framing framing;
    const char* host;
    int port;
};

TEST(NetworkAddress, Parse) {
    using F = NetworkAddress::Framing;
    const AddressCase cases[] = {
        {"tcp://10.0.0.7:4001", true, F::Rtu, "10.0.0.7", 4001},
        {"modbus-tcp://gateway.farm:502", true, F::Mbap, "gateway.farm", 502},
        {"tcp://[fe80::1]:4001", true, F::Rtu, "fe80::1", 4001},
        {" tcp://10.0.0.7:1 ", true, F::Rtu, "10.0.0.7", 1},
        {"tcp://10.0.0.7", false, F::Rtu, "", 0},
        {"tcp://10.0.0.7:0", false, F::Rtu, "", 0},
        {"tcp://10.0.0.7:65536", false, F::Rtu, "", 0},
        {"tcp://:4001", false, F::Rtu, "", 0},
        {"udp://10.0.0.7:4001", false, F::Rtu, "", 0},
        {"tcp://10.0.0.7:4001/x", false, F::Rtu, "", 0},
        {"/dev/ttyUSB0", false, F::Rtu, "", 0},
    };
    for (const AddressCase& c : cases) {
        const auto a = NetworkAddress::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(a.has_value(), c.valid) << c.text;
        if (!a)
            continue;
        EXPECT_EQ(a->framing, c.framing) << c.text;
        EXPECT_EQ(a->host, QString::fromUtf8(c.host)) << c.text;
        EXPECT_EQ(a->port, c.port) << c.text;
        EXPECT_EQ(NetworkAddress::parse(a->text())->host, a->host) << "the text reads back";
    }
}

TEST(NetworkLineFraming, RequestsLeaveTheirCrcAndRepliesGetOne) {
    EXPECT_EQ(NetworkLine::mbapRequest(0x0102, hexBytes("02 03 00 1C 00 04 85 FC")),
              hexBytes("01 02 00 00 00 06 02 03 00 1C 00 04"));

    // A late reply to transaction 6, the awaited one of 7 in two pieces, and the start of another.
    QByteArray buffer = hexBytes("00 06 00 00 00 03 02 83 02") +
                        hexBytes("00 07 00 00 00 0B 02 03 08 15 30 15 09 06 11 20 24 00 07 00");
    QByteArray rtu;
    EXPECT_TRUE(NetworkLine::takeMbapReplies(buffer, 7, &rtu));
    EXPECT_EQ(rtu, hexBytes("02 03 08 15 30 15 09 06 11 20 24 FC 31"));
    EXPECT_EQ(buffer, hexBytes("00 07 00"));

    QByteArray garbled = hexBytes("00 07 00 09 00 03 02 83 02");
    rtu.clear();
    EXPECT_FALSE(NetworkLine::takeMbapReplies(garbled, 7, &rtu));
    EXPECT_TRUE(garbled.isEmpty());
    EXPECT_TRUE(rtu.isEmpty());
}

// The interval read of station 2 and the recorder's reply for 60 s.
Link::Result readInterval(Link& link, std::int32_t waitMs) {
    Link::Exchange exchange(Request::read(function::ReadHoldingRegisters, reg::Interval, 1), waitMs, true);
    exchange.station = Station::of(2);
    exchange.endsWhenComplete = true;
    return link.exchange(exchange);
}

TEST(NetworkLineFraming, AReplysLateTailDoesNotCostTheNextReply) {
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start({"--modbus-tcp", "0", "--interval", "60"})) << sim.lastAnswer().toStdString();
    QtSerialPortService port;
    port.setPortMap(PortMap({{1, sim.networkAddress(QStringLiteral("modbus-tcp"))}}));
    port.setPortNumber(1);
    QString why;
    ASSERT_TRUE(port.open(&why)) << why.toStdString();
    Link link(port);
    const auto scope = link.beginCommand(QStringLiteral("读参数"));
    // The frame's header and the PDU's first bytes at once, its last byte 400 ms later: after the first
    // read gave up, while the next one waits.
    ASSERT_TRUE(sim.command(QStringLiteral("fault late 4 400")));
    EXPECT_EQ(readInterval(link, 100).status, ReplyStatus::Missing);
    ASSERT_TRUE(sim.command(QStringLiteral("fault none")));
    const Link::Result next = readInterval(link, 2000);
    EXPECT_EQ(next.status, ReplyStatus::Complete);
    EXPECT_EQ(next.reply, hexBytes("02 03 02 00 3C FC 55"));
}
} // namespace
