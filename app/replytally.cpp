/*
 * Counts the link's replies to chosen functions as they arrive and words the outcome from the two
 * counts.
 */
#include "app/replytally.h"

namespace kt {

ReplyTally::ReplyTally(Link& link, QList<int> functions) {
    QObject::connect(
        &link, &Link::replied, &m_receiver,
        [this, functions = std::move(functions)](std::uint8_t, std::uint8_t function, ReplyStatus status) {
            // Replies to other functions change neither count, so reads between writes leave the
            // outcome alone.
            if (!functions.contains(int(function)))
                return;
            ++m_sent;
            m_confirmed += status == ReplyStatus::Complete ? 1 : 0;
        });
}

QString ReplyTally::outcomeText() const {
    if (m_confirmed == m_sent)
        return QStringLiteral("记录仪已确认");
    return QStringLiteral("记录仪未确认（%1帧中%2帧无应答或应答有误）").arg(m_sent).arg(m_sent - m_confirmed);
}

} // namespace kt
