/*
 * Sends each request frame or control line to one recorder, chosen by station number. Frames name
 * the station in their first byte and control lines in an "@N" prefix. The map owns the recorders
 * and keeps them sorted by station, which is what makes its first entry the lowest station.
 */
#include "sim/bus.h"

#include "sim/controlcommand.h"

#include <algorithm>

namespace kt {

Recorder& Bus::add(std::uint8_t station, const Recorder::Clock& pcClock) {
    // The lookup itself creates an empty slot for a new station. For a station already present,
    // pcClock is ignored.
    auto& slot = m_recorders[station];
    if (!slot)
        slot = std::make_unique<Recorder>(station, pcClock);
    return *slot;
}

Recorder* Bus::find(std::uint8_t station) {
    const auto it = m_recorders.find(station);
    return it == m_recorders.end() ? nullptr : it->second.get();
}

QList<std::uint8_t> Bus::stations() const {
    QList<std::uint8_t> list;
    for (const auto& [station, recorder] : m_recorders)
        list << station;
    return list;
}

Recorder& Bus::first() {
    // An empty line gets station 2 here, so the reference is valid even before any add().
    if (m_recorders.empty())
        return add(2);
    return *m_recorders.begin()->second;
}

Recorder::Handling Bus::handle(const QByteArray& request) {
    if (request.isEmpty())
        return {};
    Recorder* recorder = find(std::uint8_t(request.at(0)));
    return recorder ? recorder->handle(request) : Recorder::Handling{};
}

void Bus::tick() {
    for (auto& [station, recorder] : m_recorders)
        recorder->tick();
}

QStringList runBusCommand(Bus& bus, const QString& line) {
    const QString command = line.trimmed();
    if (!command.startsWith(u'@'))
        return runControlCommand(bus.first(), command);
    const qsizetype space = command.indexOf(u' ');
    bool ok = false;
    // In "@12 dump" the space is at 3, so two characters, "12", are taken.
    const int station = command.mid(1, space < 0 ? -1 : space - 1).toInt(&ok);
    // The range is checked before the cast, because 258 would wrap to station 2.
    Recorder* recorder = ok && station >= 0 && station <= 255 ? bus.find(std::uint8_t(station)) : nullptr;
    if (!recorder)
        return {QStringLiteral("ERR no station %1 on the line").arg(command.mid(1, space - 1))};
    return runControlCommand(*recorder, space < 0 ? QString() : command.mid(space + 1));
}

std::optional<QList<int>> parseStationList(const QString& text) {
    QList<int> stations;
    for (const QString& part : text.split(u',')) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        // An empty part is not a number, so "1,,5" and an empty text fail too.
        if (!ok || v < 1 || v > 247 || stations.contains(v))
            return std::nullopt;
        stations << v;
    }
    std::sort(stations.begin(), stations.end());
    return stations;
}

} // namespace kt
