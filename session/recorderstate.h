#pragma once

#include "link/station.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace kt {

// What the program knows of the recorder it serves, held once and read by every command that addresses it:
// the station its requests go to and its record count. The window's fields set them (app/recorderfields.h),
// kt3650ctl's connection gives the station.
class RecorderState {
public:
    // A station that names none (the operator's text of it kept) sends nothing.
    const Station& station() const { return m_station; }
    void setStation(Station station) { m_station = std::move(station); }

    // The record count as its number reads, whole or not: the recorder's last answer or the operator's
    // entry; none when it is no number.
    std::optional<double> records() const { return m_records; }
    // Rounded down, when it fits.
    std::optional<std::int64_t> wholeRecords() const;
    void setRecords(std::optional<double> records) { m_records = records; }

private:
    Station m_station;
    std::optional<double> m_records;
};

} // namespace kt
