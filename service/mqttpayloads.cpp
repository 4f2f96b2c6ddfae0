/*
 * Builds the topic names and JSON texts for MQTT from a site, a recorder and its readings, without
 * keeping any state. Topics carry cleaned names, while Home Assistant's ids come from a digest of
 * the raw names. The discovery configs point at the state and availability topics built here and
 * read fields of statePayload by path, so a change to that JSON's layout or to a topic must be
 * made in the configs as well.
 */
#include "service/mqttpayloads.h"

#include "model/localmoment.h"
#include "model/measurementtypes.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace kt {

namespace {
constexpr char kRoot[] = "kt3650";
constexpr char kDiscoveryRoot[] = "homeassistant";

// Every config of a recorder carries this same block; the shared identifier lets Home Assistant
// group the channel sensors and the alarm under one device.
QJsonObject deviceBlock(const QString& site, const RegisteredRecorder& recorder, const QString& version) {
    return {{"identifiers", QJsonArray{discoveryNode(site, recorder.name)}},
            {"name", recorder.name},
            {"manufacturer", "KT"},
            {"model", "KT3650"},
            {"serial_number", QStringLiteral("%1 #%2").arg(recorder.port).arg(recorder.station)},
            {"sw_version", QStringLiteral("kt3650d %1").arg(version)}};
}

// The payload words must match what the publisher sends on the availability topic, its will
// included; otherwise Home Assistant cannot tell whether the entities are available.
QJsonObject commonConfig(const QString& site, const RegisteredRecorder& recorder, const QString& version) {
    return {{"state_topic", stateTopic(site, recorder.name)},
            {"availability_topic", availabilityTopic(site)},
            {"payload_available", "online"},
            {"payload_not_available", "offline"},
            {"device", deviceBlock(site, recorder, version)}};
}

QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
} // namespace

// Replaces character by character, so the length stays the same: "A/1 +" becomes "A_1__". '+' and
// '#' are MQTT wildcards and not allowed in a topic that is published to, and '/' would add a
// level. Other characters, Chinese ones included, pass unchanged.
QString mqttTopicLevel(const QString& name) {
    QString level;
    level.reserve(name.size());
    for (const QChar c : name) {
        if (c == u'+' || c == u'#' || c == u'/' || c.isNull() || c.isSpace() ||
            c.category() == QChar::Other_Control)
            level += u'_';
        else
            level += c;
    }
    return level.isEmpty() ? QStringLiteral("_") : level;
}

QString availabilityTopic(const QString& site) {
    return QStringLiteral("%1/%2/availability").arg(QLatin1String(kRoot), mqttTopicLevel(site));
}

QString stateTopic(const QString& site, const QString& recorder) {
    // The arg() with several strings fills all places in one pass, so a "%3" inside a site's name
    // is not taken for a place.
    return QStringLiteral("%1/%2/%3/state")
        .arg(QLatin1String(kRoot), mqttTopicLevel(site), mqttTopicLevel(recorder));
}

QString alarmTopic(const QString& site, const QString& recorder) {
    return QStringLiteral("%1/%2/%3/alarm")
        .arg(QLatin1String(kRoot), mqttTopicLevel(site), mqttTopicLevel(recorder));
}

// The NUL between the names keeps pairs apart that would join to the same text, such as "a" with
// "bc" and "ab" with "c". The result is 23 characters long: the prefix of 7 and 16 hex digits.
// Changing the recipe gives every recorder new ids and topics, and the configs retained under the
// old ones stay at the broker.
QString discoveryNode(const QString& site, const QString& recorder) {
    // The names may be Chinese: the node is a digest of both, so that it stays the same and fits.
    const QByteArray digest =
        QCryptographicHash::hash((site + QChar(0) + recorder).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return QStringLiteral("kt3650_") + QString::fromLatin1(digest);
}

QString channelConfigTopic(const QString& site, const QString& recorder, int channel) {
    return QStringLiteral("%1/sensor/%2/ch%3/config")
        .arg(QLatin1String(kDiscoveryRoot), discoveryNode(site, recorder))
        .arg(channel);
}

QString alarmConfigTopic(const QString& site, const QString& recorder) {
    return QStringLiteral("%1/binary_sensor/%2/alarm/config")
        .arg(QLatin1String(kDiscoveryRoot), discoveryNode(site, recorder));
}

// An unknown code gives both fields empty. The one-character "℃" of the type table is replaced by
// "°C", a degree sign and a letter, which is the spelling Home Assistant knows.
DiscoveryClass discoveryClass(int typeCode) {
    const std::optional<MeasurementType> type = measurementType(typeCode);
    if (!type)
        return {};
    const QString unit = type->unit.trimmed();
    if (unit == u"℃")
        return {QStringLiteral("temperature"), QStringLiteral("°C")};
    if (unit == u"%RH")
        return {QStringLiteral("humidity"), QStringLiteral("%")};
    return {{}, unit};
}

// Without a last reading the time stays null and the channel list empty, but all keys are still
// present.
QByteArray statePayload(const QString& site, const WatchedRecorder& recorder) {
    QJsonArray channels;
    QJsonValue time;
    if (const std::optional<CurrentReading>& reading = recorder.lastReading) {
        time = localMomentIso(reading->utcMs);
        int channel = 0;
        for (const CurrentReading::Channel& c : reading->channels) {
            // Counted before use, so the first channel is 1 although it stands at index 0 of the
            // array.
            ++channel;
            const std::optional<MeasurementType> type =
                c.type ? measurementType(*c.type) : std::optional<MeasurementType>();
            // A channel without a known type or with a divisor of 0 is sent as its raw number with
            // a null quantity, which also avoids a division by zero. With a divisor of 10, a raw
            // 253 becomes 25.3.
            const bool typed = type && type->divisor > 0;
            const DiscoveryClass cls = c.type ? discoveryClass(*c.type) : DiscoveryClass{};
            channels.append(
                QJsonObject{{"channel", channel},
                            {"quantity", typed ? QJsonValue(type->caption.trimmed()) : QJsonValue()},
                            {"value", typed ? double(c.raw) / type->divisor : double(c.raw)},
                            {"unit", cls.unit.isEmpty() ? QJsonValue() : QJsonValue(cls.unit)}});
        }
    }
    // The fill is rounded to four decimals: 0.123456 becomes 1234.56, then 1235, then 0.1235.
    // Unknown fill and contact time are sent as null, not as 0.
    return compact(
        {{"site", site},
         {"recorder", recorder.name},
         {"state", recorder.state},
         {"time", time},
         {"channels", channels},
         {"memory_fill",
          recorder.memoryFill ? QJsonValue(std::round(*recorder.memoryFill * 1e4) / 1e4) : QJsonValue()},
         {"open_alarms", recorder.openAlarms},
         {"last_contact",
          recorder.lastContactMs ? QJsonValue(localMomentIso(*recorder.lastContactMs)) : QJsonValue()}});
}

QByteArray alarmPayload(const QString& site, const QString& recorder, const QString& previous,
                        const QString& state, int openAlarms, std::int64_t utcMs) {
    return compact({{"site", site},
                    {"recorder", recorder},
                    {"previous", previous},
                    {"state", state},
                    {"open_alarms", openAlarms},
                    {"time", localMomentIso(utcMs)}});
}

QByteArray channelConfig(const QString& site, const RegisteredRecorder& recorder, int channel,
                         const QString& version) {
    // Channel 1 takes type0 and any other number type1, so callers must pass 1 or 2.
    const int code = channel == 1 ? recorder.type0 : recorder.type1;
    const std::optional<MeasurementType> type = measurementType(code);
    // The empty result is meaningful: the publisher sends it retained, which clears the channel's
    // config at the broker.
    if (!type)
        return {};
    const DiscoveryClass cls = discoveryClass(code);
    const QString node = discoveryNode(site, recorder.name);
    QJsonObject config = commonConfig(site, recorder, version);
    config.insert("name", type->caption.trimmed());
    config.insert("unique_id", QStringLiteral("%1_ch%2").arg(node).arg(channel));
    config.insert("object_id", QStringLiteral("%1_ch%2").arg(node).arg(channel));
    // The array counts from 0: channel 2 reads channels[1]. This relies on statePayload appending
    // the channels in order.
    config.insert("value_template", QStringLiteral("{{ value_json.channels[%1].value }}").arg(channel - 1));
    config.insert("state_class", "measurement");
    // Class and unit are left out when empty instead of being sent as empty strings.
    if (!cls.deviceClass.isEmpty())
        config.insert("device_class", cls.deviceClass);
    if (!cls.unit.isEmpty())
        config.insert("unit_of_measurement", cls.unit);
    return compact(config);
}

QByteArray alarmConfig(const QString& site, const RegisteredRecorder& recorder, const QString& version) {
    const QString node = discoveryNode(site, recorder.name);
    QJsonObject config = commonConfig(site, recorder, version);
    config.insert("name", "报警");
    config.insert("unique_id", node + QStringLiteral("_alarm"));
    config.insert("object_id", node + QStringLiteral("_alarm"));
    config.insert("device_class", "problem");
    // Lost contact counts as a problem just like an alarm; every other state gives OFF. The state
    // names must match those in WatchedRecorder's state.
    config.insert("value_template",
                  QStringLiteral("{{ 'ON' if value_json.state in ['alarm', 'no_contact'] else 'OFF' }}"));
    return compact(config);
}

} // namespace kt
