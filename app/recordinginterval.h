#pragma once

#include "device/deviceservice.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kt {

class MainModel;
class Link;
class RecorderState;

// The recording interval in seconds, holding register 45 (0x002D).

// What the interval write sends for the text of txtRecInt.
struct IntervalWrite {
    enum class Refusal { None, NotANumber, OutOfRange };
    Refusal refusal = Refusal::None;
    std::int64_t n = 0;    // the text rounded, halves to the even neighbour
    std::uint8_t high = 0; // value bytes as they go out
    std::uint8_t low = 0;
    bool truncated = false; // n is outside 0 to 65535, so the register does not receive n
};
[[nodiscard]] IntervalWrite intervalWriteOf(const QString& text);

// The panel "记录时间间隔".
class RecordingInterval {
public:
    // The station is the recorder state's.
    RecordingInterval(MainModel& model, Link& link, const RecorderState& recorder);

    void wire();

    void cmdReadInterv_Click(); // "读参数"
    void cmdSetRecInt_Click();  // "写参数"

private:
    Station station() const;

    MainModel& m_model;
    Link& m_link;
    const RecorderState& m_recorder;
};

} // namespace kt
