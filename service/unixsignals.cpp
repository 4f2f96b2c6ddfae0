/*
 * Carries Unix signals into the event loop: the handler writes the signal's number as one byte
 * into a socket pair, and a notifier on the other end reads it and emits the matching Qt signal.
 */
#include "service/unixsignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kt {

namespace {
// The handler's end of the pair: a signal handler can reach nothing but a file descriptor.
int g_pipe[2] = {-1, -1};

void onSignal(int number) {
    const char byte = char(number);
    // This end is non-blocking, so a full buffer loses the byte instead of stalling the handler.
    [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1); // async-signal-safe
}

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
} // namespace

UnixSignals::UnixSignals(QObject* parent)
    : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(g_pipe[0], &byte, 1) != 1)
            return;
        if (byte == SIGHUP)
            emit reloadRequested();
        else
            emit stopRequested();
    });
    // Installed last, when the pair and its reader already exist.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals)
        ::sigaction(number, &action, nullptr);
}

UnixSignals::~UnixSignals() {
    // The handlers go first, so that none writes to a closed or reused descriptor.
    for (const int number : kSignals)
        std::signal(number, SIG_DFL);
    // Deleted while its descriptor is still open.
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

} // namespace kt
