#pragma once

#include "archive/archive.h"
#include "archive/collectorstate.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kt {

// The topics and JSON payloads kt3650d publishes on MQTT, and Home Assistant's discovery configs. Pure
// functions: the publisher decides when.

// A name as one topic level: no '+', '#', '/' nor NUL, white space as '_'; an empty name as "_". The
// payloads carry the name itself.
QString mqttTopicLevel(const QString& name);

// kt3650/<site>/availability, kt3650/<site>/<recorder>/state and .../alarm.
QString availabilityTopic(const QString& site);
QString stateTopic(const QString& site, const QString& recorder);
QString alarmTopic(const QString& site, const QString& recorder);

// Home Assistant's node id of a recorder: ASCII letters, digits and '_' only, the same for the same site
// and name.
QString discoveryNode(const QString& site, const QString& recorder);
// homeassistant/sensor/<node>/ch<channel>/config (channel from 1) and
// homeassistant/binary_sensor/<node>/alarm/config.
QString channelConfigTopic(const QString& site, const QString& recorder, int channel);
QString alarmConfigTopic(const QString& site, const QString& recorder);

// Home Assistant's device class and unit for a measurement type code: temperature in °C, humidity in %,
// the other types without a class and with their own unit (none for a type without one).
struct DiscoveryClass {
    QString deviceClass; // empty: none
    QString unit;        // empty: none
};
DiscoveryClass discoveryClass(int typeCode);

// The retained state of a recorder after a poll: its name, site, state, memory fill and, per channel of its
// last reading, the value in its type's unit with the reading's time and offset.
QByteArray statePayload(const QString& site, const WatchedRecorder& recorder);
// An alarm change: the state before and now, the open alarms, the moment (UTC milliseconds).
QByteArray alarmPayload(const QString& site, const QString& recorder, const QString& previous,
                        const QString& state, int openAlarms, std::int64_t utcMs);
// The discovery config of a channel's sensor (typeCode -1: the channel has none and gets no config) and of
// the recorder's alarm; version is the program's.
QByteArray channelConfig(const QString& site, const RegisteredRecorder& recorder, int channel,
                         const QString& version);
QByteArray alarmConfig(const QString& site, const RegisteredRecorder& recorder, const QString& version);

} // namespace kt
