// kt3650-sim: the KT3650 recorder on a pseudo-terminal, for the program's tests and demos.
//
// stdout: "LISTEN <address>" for each TCP port served ("tcp://127.0.0.1:40123"), then "READY <link>" once
// the line is up (the first TCP address when there is no pty link), "RX <hex bytes>" for every request a
// recorder takes, "OVERLAP <hex bytes>" before it when that request came in on the pty while a reply was
// still going out, and the answers to the control commands read from stdin (see bus.h and
// controlcommand.h; "drop" closes every TCP connection and prints "DROPPED <count>" before its "OK").
// Diagnostics go to stderr.

#include "sim/bus.h"
#include "sim/ptyline.h"
#include "sim/requestframer.h"
#include "sim/simoptions.h"
#include "sim/tcpline.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace kt;

namespace kt {
Q_LOGGING_CATEGORY(lcSim, "kt.sim")
} // namespace kt

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

// SIGTERM, SIGINT and SIGHUP end the event loop, so the link is removed on the way out.
bool catchEndSignals() {
    if (::pipe(g_signalPipe) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

void printLine(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
        std::fflush(stdout) != 0) {
        // Nobody reads the protocol any more: the controller is gone.
        QCoreApplication::quit();
    }
}

QString hexLine(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// Reads control commands from stdin, one a line.
class ControlChannel : public QObject {
public:
    ControlChannel(Bus& bus, std::function<int()> drop)
        : m_bus(bus)
        , m_drop(std::move(drop))
        , m_notifier(STDIN_FILENO, QSocketNotifier::Read) {
        struct stat st {};
        // A pipe that closes means the controlling process went away; a terminal or /dev/null does not.
        m_endWithInput = ::fstat(STDIN_FILENO, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
        connect(&m_notifier, &QSocketNotifier::activated, this, &ControlChannel::readInput);
    }

private:
    void readInput() {
        char buffer[1024];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                return;
            m_notifier.setEnabled(false);
            if (m_endWithInput) {
                qCInfo(lcSim) << "control input closed, ending";
                QCoreApplication::quit();
            }
            return;
        }
        m_input.append(buffer, n);
        for (qsizetype end = m_input.indexOf('\n'); end >= 0; end = m_input.indexOf('\n')) {
            const QString line = QString::fromUtf8(m_input.left(end)).trimmed();
            m_input.remove(0, end + 1);
            if (line.isEmpty())
                continue;
            if (line == u"drop") {
                printLine(QStringLiteral("DROPPED %1").arg(m_drop()));
                printLine(QStringLiteral("OK"));
                continue;
            }
            for (const QString& out : runBusCommand(m_bus, line))
                printLine(out);
        }
    }

    Bus& m_bus;
    std::function<int()> m_drop;
    QSocketNotifier m_notifier;
    QByteArray m_input;
    bool m_endWithInput = false;
};
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (SimOptions::asksForHelp(app.arguments().mid(1))) {
        std::fputs(qPrintable(SimOptions::help()), stdout);
        return 0;
    }
    QString why;
    const auto options = SimOptions::parse(app.arguments().mid(1), &why);
    if (!options) {
        std::fprintf(stderr, "kt3650-sim: %s\n%s", qPrintable(why), qPrintable(SimOptions::usage()));
        return 2;
    }
    if (!catchEndSignals()) {
        std::fprintf(stderr, "kt3650-sim: cannot set up signal handling\n");
        return 1;
    }

    Bus bus;
    for (const int station : options->stations) {
        Recorder& recorder = bus.add(std::uint8_t(station));
        if (options->time)
            recorder.setTime(*options->time);
        recorder.setInterval(options->interval);
        recorder.fillRecords(options->records, nullptr);
        recorder.setFault(options->fault);
    }

    std::optional<PtyLine> line;
    if (!options->link.isEmpty()) {
        line.emplace(options->baud);
        line->setRequestPacing(options->pacesRequests);
        if (!line->open(options->link, &why)) {
            std::fprintf(stderr, "kt3650-sim: %s\n", qPrintable(why));
            return 1;
        }
    }

    // A request a recorder took: printed, and its reply's parts for the line.
    const auto take = [&](const QByteArray& frame) -> std::optional<QList<ReplyPart>> {
        const Recorder::Handling h = bus.handle(frame);
        if (!h.accepted) {
            qCDebug(lcSim).noquote() << "ignored" << hexLine(frame);
            return std::nullopt;
        }
        if (line && line->isSending())
            printLine(QStringLiteral("OVERLAP ") + hexLine(frame));
        printLine(QStringLiteral("RX ") + hexLine(frame));
        return h.parts;
    };
    RequestFramer framer;
    const auto takeFromPty = [&](const QByteArray& frame) {
        if (const auto parts = take(frame))
            line->send(*parts, frame.size());
    };
    if (line) {
        QObject::connect(&*line, &PtyLine::received, [&](const QByteArray& bytes) {
            for (const QByteArray& frame : framer.feed(bytes))
                takeFromPty(frame);
        });
        QObject::connect(&*line, &PtyLine::fellSilent, [&] {
            if (framer.hasPartial())
                takeFromPty(framer.silence());
        });
    }

    std::vector<std::unique_ptr<TcpLine>> gateways;
    const auto serve = [&](std::optional<quint16> port, TcpLine::Framing framing) {
        if (!port)
            return true;
        auto gateway = std::make_unique<TcpLine>(framing, options->baud, take);
        if (!gateway->listen(*port, &why))
            return false;
        gateways.push_back(std::move(gateway));
        return true;
    };
    if (!serve(options->tcpPort, TcpLine::Framing::Rtu) ||
        !serve(options->modbusTcpPort, TcpLine::Framing::Mbap)) {
        std::fprintf(stderr, "kt3650-sim: %s\n", qPrintable(why));
        return 1;
    }
    const auto dropConnections = [&] {
        int dropped = 0;
        for (const auto& gateway : gateways)
            dropped += gateway->dropConnections();
        return dropped;
    };

    QSocketNotifier endSignals(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&endSignals, &QSocketNotifier::activated, &app, &QCoreApplication::quit);

    QTimer recording;
    QObject::connect(&recording, &QTimer::timeout, [&] { bus.tick(); });
    recording.start(250);

    ControlChannel control(bus, dropConnections);
    for (const auto& gateway : gateways)
        printLine(QStringLiteral("LISTEN ") + gateway->address());
    printLine(QStringLiteral("READY ") + (line ? options->link : gateways.front()->address()));
    const int rc = app.exec();
    if (line)
        line->removeLink();
    return rc;
}
