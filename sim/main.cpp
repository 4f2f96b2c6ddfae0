// kt3650-sim: the KT3650 recorder on a pseudo-terminal, for the program's tests and demos.
//
// stdout: "READY <link>" once the line is up, "RX <hex bytes>" for every request the recorder takes,
// "OVERLAP <hex bytes>" before it when that request came in while a reply was still going out, and
// the answers to the control commands read from stdin (see controlcommand.h). Diagnostics go to stderr.

#include "sim/controlcommand.h"
#include "sim/ptyline.h"
#include "sim/recorder.h"
#include "sim/requestframer.h"
#include "sim/simoptions.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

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
    explicit ControlChannel(Recorder& recorder)
        : m_recorder(recorder)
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
            for (const QString& out : runControlCommand(m_recorder, line))
                printLine(out);
        }
    }

    Recorder& m_recorder;
    QSocketNotifier m_notifier;
    QByteArray m_input;
    bool m_endWithInput = false;
};
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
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

    Recorder recorder(std::uint8_t(options->station));
    if (options->time)
        recorder.setTime(*options->time);
    recorder.setInterval(options->interval);
    recorder.fillRecords(options->records, nullptr);
    recorder.setFault(options->fault);

    PtyLine line(options->baud);
    line.setRequestPacing(options->pacesRequests);
    if (!line.open(options->link, &why)) {
        std::fprintf(stderr, "kt3650-sim: %s\n", qPrintable(why));
        return 1;
    }

    RequestFramer framer;
    const auto take = [&](const QByteArray& frame) {
        const Recorder::Handling h = recorder.handle(frame);
        if (!h.accepted) {
            qCDebug(lcSim).noquote() << "ignored" << hexLine(frame);
            return;
        }
        if (line.isSending())
            printLine(QStringLiteral("OVERLAP ") + hexLine(frame));
        printLine(QStringLiteral("RX ") + hexLine(frame));
        line.send(h.parts, frame.size());
    };
    QObject::connect(&line, &PtyLine::received, [&](const QByteArray& bytes) {
        for (const QByteArray& frame : framer.feed(bytes))
            take(frame);
    });
    QObject::connect(&line, &PtyLine::fellSilent, [&] {
        if (framer.hasPartial())
            take(framer.silence());
    });

    QSocketNotifier endSignals(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&endSignals, &QSocketNotifier::activated, &app, &QCoreApplication::quit);

    QTimer recording;
    QObject::connect(&recording, &QTimer::timeout, [&] { recorder.tick(); });
    recording.start(250);

    ControlChannel control(recorder);
    printLine(QStringLiteral("READY ") + options->link);
    const int rc = app.exec();
    line.removeLink();
    return rc;
}
