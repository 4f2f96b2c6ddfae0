#pragma once

#include "sim/fault.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <memory>

class QSocketNotifier;

namespace kt {

// The recorder's end of the serial line: the master side of a pseudo-terminal whose slave is reached
// through a symlink. Replies go out at the pace of the line (10 bits per byte at the baud rate): no byte
// before its time, and the last byte of a reply at its time to within the system's timer latency, not on a
// millisecond tick. The end of a request is also told by the line falling silent for 3.5 byte times.
class PtyLine : public QObject {
    Q_OBJECT
public:
    explicit PtyLine(int baud, QObject* parent = nullptr);
    ~PtyLine() override;

    // Creates the pty, puts the slave in raw mode at the baud rate and points linkPath at it (a stale
    // link there is replaced; any other file is left alone and the open fails).
    bool open(const QString& linkPath, QString* why);
    QString slaveName() const { return m_slaveName; }
    // Takes the link away if it still points at this pty.
    void removeLink();

    // Queues reply parts; each starts delayMs after now, and never before the bytes queued earlier. With
    // request pacing on, the reply starts no sooner than the request's own line time (requestBytes byte
    // times) after the request's first byte came in: a pty delivers a request at once, a line does not.
    void send(const QList<ReplyPart>& parts, qsizetype requestBytes = 0);
    void setRequestPacing(bool on) { m_pacesRequests = on; }
    // Whether reply bytes are still waiting to go on the line.
    bool isSending() const { return !m_pending.empty(); }

signals:
    void received(const QByteArray& bytes);
    void fellSilent();

private:
    void readMaster();
    void writeDue();
    // The next writeDue() in waitNs nanoseconds (at once for 0 or less).
    void wakeIn(qint64 waitNs);
    qint64 byteTimeNs() const;

    int m_baud;
    bool m_pacesRequests = false;
    qint64 m_requestStartNs = -1; // first byte of the request being received
    int m_master = -1;
    int m_slave = -1; // kept open so the master stays usable while the program has the port closed
    QString m_slaveName;
    QString m_link;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    QTimer m_silenceTimer;
    // A timer of nanoseconds in the event loop: a QTimer counts whole milliseconds.
    int m_writeTimer = -1;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    QElapsedTimer m_clock;
    struct Pending {
        qint64 dueNs;
        char byte;
    };
    std::deque<Pending> m_pending;
};

} // namespace kt
