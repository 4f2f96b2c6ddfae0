#pragma once

#include "archive/archive.h"
#include "monitor/linecollector.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <vector>

struct mosquitto;

namespace kt {

// Where and how kt3650d publishes: mqtt://HOST:PORT or mqtts://HOST:PORT (TLS with the system's CAs or the
// given file), a user and password when the broker wants them, and the site's name in the topics.
struct MqttSettings {
    QString host;
    int port = 1883;
    bool tls = false;
    QString caFile; // empty: the system's
    QString user;   // empty: none
    QString password;
    QString site;
    // The broker as the service tells it ("mqtt://host:1883").
    QString broker() const;
};

// Publishes the collector's results on an MQTT broker through libmosquitto, whose own thread keeps the
// connection and reconnects with a growing wait (1 s doubling to 60 s). Everything else runs on the
// thread that owns the publisher: the connection's changes come to it queued. While the broker is away
// only each recorder's latest state is kept, and published with the discovery configs once it is back.
class MqttPublisher : public QObject {
    Q_OBJECT
public:
    MqttPublisher(MqttSettings settings, QString version, QObject* parent = nullptr);
    ~MqttPublisher() override;

    // Starts the connection in the background; false with libmosquitto's reason when it cannot be set up
    // (a CA file that cannot be read, for one). A broker that does not answer yet is no failure.
    [[nodiscard]] bool start(QString* error);
    // "offline" on the site's availability, then the connection ends.
    void stop();

    // The recorders of the register: their discovery configs published, those of recorders no longer in
    // it removed.
    void setRegister(const std::vector<RegisteredRecorder>& recorders);
    // A round's recorders: the state of each, an alarm message for each whose state changed.
    void publishRound(const RoundReport& round);

    bool isConnected() const { return m_connected; }
    const MqttSettings& settings() const { return m_settings; }

signals:
    void connectedChanged(bool connected);

private:
    // Called queued from libmosquitto's thread.
    Q_INVOKABLE void connectionChanged(bool connected, const QString& reason);
    void publish(const QString& topic, const QByteArray& payload, int qos, bool retained);
    void publishConfigs(const RegisteredRecorder& recorder);
    void removeConfigs(const RegisteredRecorder& recorder);

    const MqttSettings m_settings;
    const QString m_version;
    std::unique_ptr<mosquitto, void (*)(mosquitto*)> m_client;
    bool m_connected = false;
    bool m_started = false;
    std::vector<RegisteredRecorder> m_register;
    std::map<QString, WatchedRecorder> m_latest; // by name: the state published, or to publish when back
};

} // namespace kt
