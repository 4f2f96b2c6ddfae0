#pragma once

#include <QString>

#include <cstdint>

namespace kt {

// A UTC moment as ISO 8601 in this computer's zone with its offset ("2027-01-04T21:30:00+08:00"), as the
// JSON outputs and the MQTT payloads write it.
QString localMomentIso(std::int64_t utcMs);

} // namespace kt
