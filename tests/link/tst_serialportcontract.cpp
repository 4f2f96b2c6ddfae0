// One contract for the serial port service, run against the in-memory port the other tests use, against
// the QSerialPort service on a real pseudo-terminal and against the same service on a TCP connection to a
// gateway, so that they cannot drift apart.
#include "link/qtserialport.h"
#include "link/waitms.h"
#include "tests/support/fakeserialport.h"
#include "tests/support/ptypair.h"
#include "tests/support/testbytes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kt;

namespace {
// A port and the far end of its line.
class PortRig {
public:
    virtual ~PortRig() = default;
    virtual SerialPortService& port() = 0;
    // Points the port at a device that exists, or at one that does not.
    virtual void selectPresentDevice() = 0;
    virtual void selectAbsentDevice() = 0;
    // The far end puts bytes on the line.
    virtual void peerSends(const QByteArray& bytes) = 0;
    // What reached the far end within waitMs (sooner once expected bytes came).
    virtual QByteArray peerReceived(int waitMs, qsizetype expected = 0) = 0;
    // The device goes away while the port is open.
    virtual void deviceVanishes() = 0;
    // Whether the port connects again at the next write once it was lost (a network port).
    virtual bool reconnectsAfterLoss() const { return false; }
};

class FakeRig : public PortRig {
public:
    SerialPortService& port() override { return m_port; }
    void selectPresentDevice() override { m_port.setOpenable(true); }
    void selectAbsentDevice() override { m_port.setOpenable(false, QStringLiteral("No such device.")); }
    void peerSends(const QByteArray& bytes) override { m_port.deliver(bytes); }
    QByteArray peerReceived(int, qsizetype) override {
        QByteArray all;
        const QList<QByteArray> written = m_port.written();
        for (qsizetype i = m_taken; i < written.size(); ++i)
            all += written.at(i);
        m_taken = written.size();
        return all;
    }
    void deviceVanishes() override { m_port.loseDevice(QStringLiteral("The device stopped answering.")); }

private:
    FakeSerialPort m_port;
    qsizetype m_taken = 0;
};

class PtyRig : public PortRig {
public:
    PtyRig()
        : m_port(PortMap({{3, m_pty.linkPath()}, {4, m_absent.filePath(QStringLiteral("ttyGone"))}})) {
        EXPECT_TRUE(m_pty.isValid());
    }
    SerialPortService& port() override { return m_port; }
    void selectPresentDevice() override { m_port.setPortNumber(3); }
    void selectAbsentDevice() override { m_port.setPortNumber(4); }
    void peerSends(const QByteArray& bytes) override { EXPECT_TRUE(m_pty.writeToProgram(bytes)); }
    QByteArray peerReceived(int waitMs, qsizetype expected) override {
        return m_pty.readFromProgram(waitMs, expected);
    }
    void deviceVanishes() override { m_pty.closeMaster(); }

private:
    PtyPair m_pty;
    QTemporaryDir m_absent;
    QtSerialPortService m_port;
};

// A gateway on the loopback interface: COM3 stands for its address, COM4 for a port nobody listens on.
class TcpRig : public PortRig {
public:
    TcpRig() {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QTcpServer closed;
        EXPECT_TRUE(closed.listen(QHostAddress::LocalHost));
        const quint16 absent = closed.serverPort();
        closed.close();
        m_port.mapDevice(3, QStringLiteral("tcp://127.0.0.1:%1").arg(m_server.serverPort()));
        m_port.mapDevice(4, QStringLiteral("tcp://127.0.0.1:%1").arg(absent));
    }
    SerialPortService& port() override { return m_port; }
    void selectPresentDevice() override { m_port.setPortNumber(3); }
    void selectAbsentDevice() override { m_port.setPortNumber(4); }
    void peerSends(const QByteArray& bytes) override {
        QTcpSocket* peer = connection();
        ASSERT_NE(peer, nullptr);
        peer->write(bytes);
        peer->flush();
    }
    QByteArray peerReceived(int waitMs, qsizetype expected) override {
        QByteArray bytes;
        const QDeadlineTimer deadline(waitMs);
        while (!deadline.hasExpired() && (expected == 0 || bytes.size() < expected)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (QTcpSocket* peer = connection()) {
                peer->waitForReadyRead(10);
                bytes += peer->readAll();
            }
        }
        return bytes;
    }
    void deviceVanishes() override {
        if (QTcpSocket* peer = connection())
            peer->abort();
        m_peer = nullptr;
    }
    bool reconnectsAfterLoss() const override { return true; }

private:
    // The newest connection the gateway took.
    QTcpSocket* connection() {
        for (int i = 0; i < 50 && !m_server.hasPendingConnections() && !m_peer; ++i)
            m_server.waitForNewConnection(10);
        while (QTcpSocket* next = m_server.nextPendingConnection())
            m_peer = next;
        return m_peer;
    }

    QTcpServer m_server;
    QTcpSocket* m_peer = nullptr;
    QtSerialPortService m_port;
};

struct RigKind {
    const char* name;
    std::function<std::unique_ptr<PortRig>()> make;
};

class SerialPortContract : public ::testing::TestWithParam<RigKind> {
protected:
    void SetUp() override { rig = GetParam().make(); }
    SerialPortService& port() { return rig->port(); }
    void openPresent() {
        rig->selectPresentDevice();
        QString reason;
        ASSERT_TRUE(port().open(&reason)) << reason.toStdString();
    }
    // Lets the line deliver what is under way, as the exchange's wait does.
    void letBytesArrive() { waiter.WaitMs(100); }

    std::unique_ptr<PortRig> rig;
    Waiter waiter;
};

const QByteArray kRequest = hexBytes("02 03 00 1C 00 04 85 FC");
const QByteArray kReply = hexBytes("02 03 08 15 30 15 09 06 11 20 24 FC 31");

TEST_P(SerialPortContract, OpensClosesAndReopens) {
    EXPECT_FALSE(port().isOpen());
    openPresent();
    EXPECT_TRUE(port().isOpen());
    QString reason;
    EXPECT_TRUE(port().open(&reason)) << "opening an open port is no error";
    port().close();
    EXPECT_FALSE(port().isOpen());
    port().close();
    EXPECT_FALSE(port().isOpen());
    openPresent();
    EXPECT_TRUE(port().isOpen());
}

TEST_P(SerialPortContract, OpeningAnAbsentDeviceFailsWithAReason) {
    rig->selectAbsentDevice();
    QString reason;
    EXPECT_FALSE(port().open(&reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(port().isOpen());
    EXPECT_FALSE(port().write(kRequest));
    EXPECT_TRUE(port().readAll().isEmpty());
    EXPECT_EQ(port().bytesWaiting(), 0);
}

TEST_P(SerialPortContract, AWriteReachesThePeer) {
    openPresent();
    EXPECT_TRUE(port().write(kRequest));
    EXPECT_EQ(rig->peerReceived(1000, kRequest.size()), kRequest);
}

TEST_P(SerialPortContract, AClosedPortSendsNothing) {
    openPresent();
    port().close();
    EXPECT_FALSE(port().write(kRequest));
    EXPECT_TRUE(rig->peerReceived(100).isEmpty());
}

TEST_P(SerialPortContract, BytesArriveDuringAnEventProcessingWaitAndAreReadWhole) {
    openPresent();
    rig->peerSends(kReply.left(5));
    rig->peerSends(kReply.mid(5));
    letBytesArrive();
    EXPECT_EQ(port().bytesWaiting(), kReply.size());
    EXPECT_EQ(port().readAll(), kReply);
    EXPECT_EQ(port().bytesWaiting(), 0) << "a read empties the buffer";
    EXPECT_TRUE(port().readAll().isEmpty());
}

TEST_P(SerialPortContract, DiscardInputDropsWaitingBytesAndTheLineGoesOn) {
    openPresent();
    rig->peerSends(kReply);
    letBytesArrive();
    port().discardInput();
    EXPECT_EQ(port().bytesWaiting(), 0);
    letBytesArrive();
    EXPECT_TRUE(port().readAll().isEmpty()) << "nothing of the discarded bytes comes back";
    rig->peerSends(kRequest);
    letBytesArrive();
    EXPECT_EQ(port().readAll(), kRequest);
}

TEST_P(SerialPortContract, ClosingDropsReceivedBytes) {
    openPresent();
    rig->peerSends(kReply);
    letBytesArrive();
    port().close();
    EXPECT_EQ(port().bytesWaiting(), 0);
    EXPECT_TRUE(port().readAll().isEmpty());
}

TEST_P(SerialPortContract, SettingsRoundTripClosedAndOpen) {
    port().setPortNumber(7);
    EXPECT_EQ(port().portNumber(), 7);
    port().setSettings(QStringLiteral("19200,N,8,1"));
    EXPECT_EQ(port().settings(), QStringLiteral("19200,N,8,1"));
    openPresent();
    port().setSettings(QStringLiteral("38400,N,8,1"));
    EXPECT_EQ(port().settings(), QStringLiteral("38400,N,8,1"));
    port().setReceiveThreshold(13);
    EXPECT_EQ(port().receiveThreshold(), 13);
    EXPECT_TRUE(port().isOpen());
}

TEST_P(SerialPortContract, AVanishedDeviceClosesThePortAndSaysWhy) {
    openPresent();
    QStringList reasons;
    QObject::connect(&port(), &SerialPortService::portLost, [&](const QString& why) { reasons << why; });
    rig->deviceVanishes();
    for (int i = 0; i < 20 && reasons.isEmpty(); ++i)
        letBytesArrive();
    ASSERT_EQ(reasons.size(), 1);
    EXPECT_FALSE(reasons.first().isEmpty());
    if (!rig->reconnectsAfterLoss()) {
        EXPECT_FALSE(port().isOpen());
        EXPECT_FALSE(port().write(kRequest));
        return;
    }
    // The next command's request connects again and goes out on the new connection.
    EXPECT_TRUE(port().isOpen());
    EXPECT_TRUE(port().write(kRequest));
    EXPECT_EQ(rig->peerReceived(1000, kRequest.size()), kRequest);
    rig->peerSends(kReply);
    letBytesArrive();
    EXPECT_EQ(port().readAll(), kReply);
    EXPECT_EQ(reasons.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, SerialPortContract,
    ::testing::Values(RigKind{"FakeSerialPort", [] { return std::make_unique<FakeRig>(); }},
                      RigKind{"QtSerialPortOnPty", [] { return std::make_unique<PtyRig>(); }},
                      RigKind{"QtSerialPortOnTcp", [] { return std::make_unique<TcpRig>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// What only a real line has: the settings reach the device.
TEST(QtSerialPortOnPty, LineSettingsReachTheDevice) {
    PtyPair pty;
    QtSerialPortService port(PortMap({{1, pty.linkPath()}}));
    port.setPortNumber(1);
    port.setSettings(QStringLiteral("19200,N,8,1"));
    QString reason;
    ASSERT_TRUE(port.open(&reason)) << reason.toStdString();
    termios line = pty.termiosOfSlave();
    EXPECT_EQ(PtyPair::baudOf(line), 19200);
    EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB), tcflag_t(0));
    port.setSettings(QStringLiteral("38400,N,8,1"));
    EXPECT_EQ(PtyPair::baudOf(pty.termiosOfSlave()), 38400) << "applied at once while open";
    EXPECT_EQ(port.deviceName(), pty.linkPath());
}
// A port this program holds already, as the window holds it while kt3650ctl is started beside it: the
// second opening names the holder, not the user's groups.
TEST(QtSerialPortOnPty, APortHeldElsewhereIsNotAPermissionProblem) {
    PtyPair pty;
    QtSerialPortService window(PortMap({{1, pty.linkPath()}}));
    QString reason;
    ASSERT_TRUE(window.open(&reason)) << reason.toStdString();
    QtSerialPortService tool(PortMap({{1, pty.linkPath()}}));
    ASSERT_FALSE(tool.open(&reason));
    const std::string why = reason.toStdString();
    EXPECT_NE(why.find("held by another program"), std::string::npos) << why;
    EXPECT_EQ(why.find("dialout"), std::string::npos) << why;
    EXPECT_EQ(why.find("Permission denied"), std::string::npos) << why;
    // Where Qt keeps a lock file, its process is named: this one.
    if (why.find("lock file") != std::string::npos) {
        EXPECT_NE(why.find("process " + std::to_string(QCoreApplication::applicationPid())),
                  std::string::npos)
            << why;
    }
    window.close();
    EXPECT_TRUE(tool.open(&reason)) << reason.toStdString();
}
} // namespace
