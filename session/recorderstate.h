#pragma once

#include "link/station.h"

#include <utility>

namespace kt {

// What the program knows of the recorder it serves, held once and read by every command that addresses it:
// the station its requests go to. The window's station field sets it (app/stationfield.h), kt3650ctl's
// connection gives it.
class RecorderState {
public:
    // A station that names none (its refusal in the operator's words) sends nothing.
    const Station& station() const { return m_station; }
    void setStation(Station station) { m_station = std::move(station); }

private:
    Station m_station;
};

} // namespace kt
