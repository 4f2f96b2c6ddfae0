#include "sim/requestframer.h"

#include "sim/modbuscrc.h"

namespace kt {

std::optional<qsizetype> RequestFramer::requestLength(QByteArrayView head) {
    if (head.size() < 2)
        return std::nullopt;
    const int function = std::uint8_t(head[1]);
    if (function >= 1 && function <= 6)
        return 8;
    if (function == 15 || function == 16) {
        if (head.size() < 7)
            return std::nullopt;
        return 9 + std::uint8_t(head[6]);
    }
    return std::nullopt;
}

QList<QByteArray> RequestFramer::feed(QByteArrayView bytes) {
    m_buffer.append(bytes);
    QList<QByteArray> frames;
    for (;;) {
        const auto length = requestLength(m_buffer);
        if (!length) {
            if (!skipToLaterFrame())
                break;
            continue;
        }
        if (m_buffer.size() < *length)
            break;
        const QByteArray candidate = m_buffer.left(*length);
        if (endsInModbusCrc(candidate)) {
            frames << candidate;
            m_buffer.remove(0, *length);
        } else {
            m_buffer.remove(0, 1);
            ++m_dropped;
        }
    }
    return frames;
}

bool RequestFramer::skipToLaterFrame() {
    // A head of unknown function is either a request the framer cannot measure (it ends with the silence)
    // or noise in front of one: a complete valid request further on settles it.
    for (qsizetype start = 1; start < m_buffer.size(); ++start) {
        const QByteArrayView rest = QByteArrayView(m_buffer).sliced(start);
        const auto length = requestLength(rest);
        if (length && rest.size() >= *length && endsInModbusCrc(rest.first(*length))) {
            m_buffer.remove(0, start);
            m_dropped += start;
            return true;
        }
    }
    return false;
}

QByteArray RequestFramer::silence() {
    return std::exchange(m_buffer, {});
}

} // namespace kt
