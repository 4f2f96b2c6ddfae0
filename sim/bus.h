#pragma once

#include "sim/recorder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>

namespace kt {

// The recorders on one line: several stations, each with a memory, a clock and faults of its own. A
// request goes to the station its first byte names; requests for a station that is not on the line are not
// answered, as on a bus.
class Bus {
public:
    // Adds a recorder at the station; the one already there is kept.
    Recorder& add(std::uint8_t station, const Recorder::Clock& pcClock = &QDateTime::currentDateTime);
    Recorder* find(std::uint8_t station);
    // The stations on the line, in ascending order.
    QList<std::uint8_t> stations() const;
    // The recorder of the lowest station: control commands without "@N" go to it.
    Recorder& first();

    Recorder::Handling handle(const QByteArray& request);
    // Stores the automatic records that fell due on every recorder.
    void tick();

private:
    std::map<std::uint8_t, std::unique_ptr<Recorder>> m_recorders;
};

// A control command for the line: "@N COMMAND" sends COMMAND to station N, a command without it goes to the
// lowest station (see runControlCommand for the commands).
QStringList runBusCommand(Bus& bus, const QString& line);

// Parses "2" or "1,5,9": stations 1 to 247, each once. Nothing when the text is not such a list.
std::optional<QList<int>> parseStationList(const QString& text);

} // namespace kt
