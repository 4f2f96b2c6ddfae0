/*
 * Binds a link and a tapped port to one recorder and repeats a step until its replies are valid.
 * run() empties the tap's list, runs the step and returns the exchanges it made; runChecked()
 * judges that list and decides whether to try again. The verdicts and the loss of the port arrive
 * through the link's signals while the step runs. The lost and stopped flags are never reset, so
 * they hold for the rest of the session.
 */
#include "session/recordersession.h"

#include "link/retries.h"
#include "session/sessionlog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};
} // namespace

Q_LOGGING_CATEGORY(lcSession, "kt.session", QtWarningMsg)

RecorderSession::OwnLine::OwnLine(const Connection& connection)
    : serial(PortMap({{std::max(1, connection.portNumber), connection.device}})) {}

RecorderSession::RecorderSession(const Connection& connection)
    : RecorderSession(connection, std::make_unique<OwnLine>(connection), nullptr, nullptr) {}

RecorderSession::RecorderSession(Connection connection, Link& link, TappedPort& tap)
    : RecorderSession(std::move(connection), nullptr, &link, &tap) {
    // An own line gets this mapping when OwnLine is built; a borrowed one is told here. A port
    // known only by its path has number 0 and is mapped as 1, the number the shared constructor
    // selects.
    m_tap.mapDevice(std::max(1, m_connection.portNumber), m_connection.device);
}

// Needs either `own` or both pointers, which are dereferenced when `own` is null. m_own must stay
// declared before m_tap and m_link, since their initialisers test it.
RecorderSession::RecorderSession(Connection connection, std::unique_ptr<OwnLine> own, Link* link,
                                 TappedPort* tap)
    : m_connection(std::move(connection))
    , m_own(std::move(own))
    , m_tap(m_own ? m_own->tap : *tap)
    , m_link(m_own ? m_own->link : *link) {
    m_state.setStation(Station::of(std::uint8_t(m_connection.station)));
    m_tap.setPortNumber(std::max(1, m_connection.portNumber));
    m_tap.setSettings(QString::number(m_connection.baud) + QStringLiteral(",N,8,1"));

    // The link's notes say how commands went.
    QObject::connect(&m_link, &Link::noted, &m_context,
                     [](const QString& text) { qCInfo(lcSession).noquote() << text; });
    // Without this verdict an exchange never counts as complete, and runChecked() would retry good
    // replies.
    QObject::connect(&m_link, &Link::replied, &m_context,
                     [this](std::uint8_t, std::uint8_t, ReplyStatus status) { m_tap.judgeLast(status); });
    QObject::connect(&m_link, &Link::portLost, &m_context, [this](const QString& reason) {
        m_portLost = true;
        m_portLostReason = reason;
    });
}

RecorderSession::~RecorderSession() {
    // A line of the session's own ends with it; a Site's line goes on to its next session.
    if (m_own)
        m_link.waiter().shutdown();
    m_tap.close();
}

SessionResult RecorderSession::open() {
    QString reason;
    if (m_tap.open(&reason))
        return {};
    return {SessionResult::Status::PortNotOpened,
            Texts::tr("无法打开串口 %1：%2").arg(m_connection.portLabel(), reason)};
}

QList<Exchange> RecorderSession::run(const std::function<void()>& step) {
    m_tap.clearExchanges();
    step();
    return m_tap.exchanges();
}

SessionResult RecorderSession::runChecked(const std::function<void()>& step, const QString& what,
                                          int attempts) {
    QString problem;
    qint64 waitMs = 0;
    std::optional<SessionResult> ended;
    // The first run is no retry, so 3 attempts give 2 here. Done with `ended` empty means a stop;
    // Again leaves `problem` and `waitMs` for the final message.
    Retries{attempts - 1}.run([&](int attempt) {
        if (m_stopRequested)
            return Retries::Try::Done;
        m_last = run(step);
        // Tested before the exchanges, because a lost port can leave them incomplete and would
        // then be retried as a missing answer.
        if (m_portLost) {
            ended = {SessionResult::Status::PortNotOpened,
                     Texts::tr("串口 %1 已断开：%2").arg(m_connection.portLabel(), m_portLostReason)};
            return Retries::Try::Done;
        }
        // An empty list would pass the search below as a success.
        if (m_last.isEmpty()) {
            ended = {SessionResult::Status::Failure, Texts::tr("“%1”未发送请求").arg(what)};
            return Retries::Try::Done;
        }
        // The first failed exchange gives the reason, even when later ones succeeded.
        const auto failed =
            std::find_if(m_last.cbegin(), m_last.cend(), [](const Exchange& e) { return !e.complete(); });
        if (failed == m_last.cend()) {
            ended = SessionResult{};
            return Retries::Try::Done;
        }
        problem = failed->problem();
        waitMs = failed->waitMs();
        qCInfo(lcSession).noquote() << what << "attempt" << attempt + 1 << "failed:" << problem;
        return Retries::Try::Again;
    });
    if (ended)
        return *ended;
    // Also reached when the stop came during the last failed attempt; a step that completed has
    // already returned Ok.
    if (m_stopRequested)
        return {SessionResult::Status::Failure, Texts::tr("已中止")};
    return {SessionResult::Status::NoAnswer,
            Texts::tr("记录仪无应答：“%1”%2 次请求均未得到有效回复（%3，每次等待 %4 ms；最后一次：%5）")
                .arg(what, QString::number(attempts), lineDescription(), QString::number(waitMs), problem)};
}

void RecorderSession::requestStop() {
    m_stopRequested = true;
    if (m_pause)
        m_pause->quit();
}

bool RecorderSession::pause(int ms) {
    if (m_stopRequested)
        return false;
    if (ms > 0) {
        QEventLoop loop;
        // The loop is the timer's context, so a timer still pending after an early stop goes with
        // it.
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        m_pause = &loop;
        loop.exec();
        // Cleared before the loop is destroyed, since requestStop() calls quit() on a pointer that
        // is set.
        m_pause = nullptr;
    }
    return !m_stopRequested;
}

QString RecorderSession::lineDescription() const {
    return Texts::tr("站号 %1，%2，%3 bit/s")
        .arg(QString::number(m_connection.station), m_connection.portLabel(),
             QString::number(m_connection.baud));
}

} // namespace kt
