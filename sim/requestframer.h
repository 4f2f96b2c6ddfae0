#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

namespace kt {

// Cuts the byte stream from the master into request frames. A request ends when its known length has
// arrived (8 bytes for functions 01 to 06, 9 + byte count for 15 and 16) and its CRC holds, or when the
// line falls silent for 3.5 byte times. Bytes that cannot start a valid frame are dropped one at a time,
// so the framer finds the next request after noise.
class RequestFramer {
public:
    // Takes received bytes; returns every complete request with a valid CRC, in order.
    QList<QByteArray> feed(QByteArrayView bytes);
    // The line fell silent: what is buffered is all there is of the frame. Returns it (it may be a
    // request of a function whose length the framer does not know) and starts afresh.
    QByteArray silence();
    bool hasPartial() const { return !m_buffer.isEmpty(); }
    // Bytes dropped as noise since the start.
    qsizetype droppedBytes() const { return m_dropped; }

    // The length of a request whose first bytes are given; nothing while it cannot be told (yet).
    static std::optional<qsizetype> requestLength(QByteArrayView head);

private:
    bool skipToLaterFrame();

    QByteArray m_buffer;
    qsizetype m_dropped = 0;
};

} // namespace kt
