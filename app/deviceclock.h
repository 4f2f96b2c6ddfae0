#pragma once

#include "device/clockfields.h"
#include "device/deviceservice.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace kt {

class MainModel;
class Link;
class RecorderState;
struct ProgramEnvironment;

// The clock fields txtTime(0) to txtTime(6): second, minute, hour, weekday (1 = Sunday, hidden), day,
// month, year within the century. The recorder holds each value as one BCD byte, so the fields show and
// take its two digits.

// Fills the clock fields from a clock read reply (function 03, registers 28 to 31), each as the byte's
// upper-case hexadecimal digits without a leading zero. Only a reply whose function byte is 3 is used; a
// field whose byte is missing keeps its text.
void showClockReply(MainModel& model, const QByteArray& reply);

// The seven field texts for a PC date and time, in decimal without leading zeros.
[[nodiscard]] std::array<QString, 7> clockFieldsOf(const QDateTime& time);

// The BCD bytes of the seven field texts, or the names of the fields that do not hold one or two decimal
// digits ("年", "星期", ...), in field order.
struct ClockBytes {
    std::array<std::uint8_t, 7> bytes{};
    QStringList wrongFields;
};
[[nodiscard]] ClockBytes clockBytesOf(const std::array<QString, 7>& fields);

// "仪器比电脑慢 12 秒", "仪器比电脑快 1 小时 2 分 5 秒", "仪器与电脑时间一致": the recorder's clock minus
// this computer's, in seconds.
QString clockOffsetText(qint64 seconds);

// The panel "设备时钟". After "读时钟", and after "写时钟" (which reads the clock back when it is done),
// lblClockOffset shows the recorder's offset from this computer; only "读时钟" fills the fields from it.
class DeviceClock {
public:
    // The station is the recorder state's.
    DeviceClock(MainModel& model, Link& link, const ProgramEnvironment& env, const RecorderState& recorder);

    void wire();

    void cmdTimeRead_Click();  // "读时钟"
    void cmdCurrent_Click();   // "当前时间"
    void cmdTimeWrite_Click(); // "写时钟"
    // "同步时钟": fills the fields for the moment the coil applies them, writes as "写时钟" does and reads
    // the clock back.
    void syncClock();

private:
    enum class Fields { Filled, Kept };
    // One clock read: the offset line, and the fields when they are to be filled.
    void readClock(Fields fields);
    // A clock more than a minute off, or no valid time: the offset line marked, and "同步时钟" offered in
    // its tool tip (a note would stand over the reply's own).
    void markOffset(bool far);
    static constexpr qint64 kMarkedOffsetSeconds = 60;
    // After "写时钟": the recorder's offset now, with everything else left as the write left it.
    void readClockBack();
    // The four register writes, the coil and the read-back, inside the caller's command scope.
    void writeClock(const ClockBytes& clock);
    Station station() const;

    MainModel& m_model;
    Link& m_link;
    const ProgramEnvironment& m_env;
    const RecorderState& m_recorder;
};

} // namespace kt
