#pragma once

#include "service/mqttpublisher.h"

#include <QString>

#include <optional>

namespace kt {

// mqtt://HOST[:PORT] (1883 without one) or mqtts://HOST[:PORT] (8883); nothing for anything else.
std::optional<MqttSettings> parseMqttUrl(const QString& url);

// The user (first line) and password (second line) from a file that only its owner may read or write
// (mode 0600 or stricter); false with the reason otherwise.
bool readMqttCredentials(const QString& path, MqttSettings* settings, QString* why);

} // namespace kt
