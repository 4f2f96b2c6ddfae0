#pragma once

#include "link/link.h"

#include <QList>
#include <QObject>
#include <QString>

namespace kt {

// Counts the requests of the given functions (by default the writes: 05, 06, 15, 16) that went out on a
// link while it lives, and how many of them the recorder answered completely: what an audit entry says of
// a write's outcome.
class ReplyTally {
public:
    explicit ReplyTally(Link& link, QList<int> functions = {5, 6, 15, 16});
    ReplyTally(const ReplyTally&) = delete;
    ReplyTally& operator=(const ReplyTally&) = delete;

    int sent() const { return m_sent; }
    int confirmed() const { return m_confirmed; }
    // "记录仪已确认" or "记录仪未确认（4帧中1帧无应答或应答有误）".
    QString outcomeText() const;

private:
    QObject m_receiver; // the connection ends with the tally
    int m_sent = 0;
    int m_confirmed = 0;
};

} // namespace kt
