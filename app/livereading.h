#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMetaObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace kt {

class MainModel;
class Link;
struct ChannelSetup;

// Decodes the live values of a read reply: value k is bytes 3 + 2k (high) and 4 + 2k. Channels 1 and 2 show
// their value in txtValue1(0) and txtValue1(1) when their divisor in the channel setup is set; later values
// have no field. A reply of fewer than 6 bytes decodes nothing; decoding stops at the first value whose bytes
// are missing.
void DoData(MainModel& model, const ChannelSetup& channels, const QByteArray& reply, std::int64_t count);

// The request of a live reading as the four fields of the live data tab give it.
struct LiveRequest {
    std::uint8_t station;
    std::uint8_t function;
    std::uint8_t addressLow; // first register − 1
    std::uint8_t count;
};

// txtStationID, txtFunID, txtStartID and txtDataLength, each rounded down to a whole number 0 to 255 (the
// first register 1 to 255). When a field gives none, *problem names it and its text.
[[nodiscard]] std::optional<LiveRequest> liveRequestFields(const MainModel& model, QString* problem);

// The live data tab: single and cyclic reading of the current values, shown by the channel setup's divisors.
class LiveReading {
public:
    LiveReading(MainModel& model, Link& link, const ChannelSetup& channels);
    ~LiveReading();
    // The PC clock that dates the readings (the program environment's).
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    LiveReading(const LiveReading&) = delete;
    LiveReading& operator=(const LiveReading&) = delete;

    // Attaches the three buttons and the Timer2 tick.
    void wire();

    void comDoOnce_Click();   // "单次"
    void cmdOneM_Click();     // "循环"
    void cmdStopOnce_Click(); // "停止"
    void Timer2_Timer();

    // One live request; the caller holds the link's command scope.
    void ReadModule(std::uint8_t station, std::uint8_t function, std::uint8_t addressLow, std::uint8_t count,
                    std::uint8_t addressHigh);

private:
    // The request fields; a note names the first field that gives no byte.
    std::optional<LiveRequest> requestFields(const QString& command);
    std::int64_t counterValue() const;

    // After every live reading: a value field that this reading did not fill is shown stale; its tool tip
    // says when its value was read.
    void showFreshness(const QByteArray& reply, std::int64_t count);

    MainModel& m_model;
    Link& m_link;
    const ChannelSetup& m_channels;
    QMetaObject::Connection m_tick;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
    std::array<QDateTime, 2> m_readAt;
};

} // namespace kt
