/*
 * Publishes recorder states, alarm changes and discovery configs through one libmosquitto client,
 * whose own thread does the network work. Register, latest states and connection flag belong to
 * this object's thread; connection changes reach it as queued calls. Nothing is queued here while
 * the broker is away: each new connection sends the configs and latest states again from memory.
 * start() must succeed before anything is sent, and stop() announces the end and joins the thread.
 */
#include "service/mqttpublisher.h"

#include "service/mqttpayloads.h"

#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QMetaObject>

#include <mosquitto.h>

#include <algorithm>
#include <mutex>

namespace kt {

namespace {
Q_LOGGING_CATEGORY(lcMqtt, "kt.service.mqtt")

constexpr int kKeepAliveS = 30;
constexpr unsigned kFirstWaitS = 1;
// The wait between connection tries grows from the first value and is capped at this one.
constexpr unsigned kLongestWaitS = 60;
constexpr char kSystemCaPath[] = "/etc/ssl/certs";

// libmosquitto's library state is process-wide: set up once, before the first client.
void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

// For MOSQ_ERR_ERRNO the reason lies in errno, so this must be called before another call can
// overwrite it.
QString reasonOf(int rc) {
    return rc == MOSQ_ERR_ERRNO ? QString::fromLocal8Bit(strerror(errno))
                                : QString::fromUtf8(mosquitto_strerror(rc));
}
} // namespace

// Holds neither user nor password, as the text goes into logs and messages.
QString MqttSettings::broker() const {
    return QStringLiteral("%1://%2:%3")
        .arg(tls ? QStringLiteral("mqtts") : QStringLiteral("mqtt"), host)
        .arg(port);
}

// The deleter is mosquitto_destroy, so each reset of m_client frees the client. The library must
// be set up before start() creates one.
MqttPublisher::MqttPublisher(MqttSettings settings, QString version, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_version(std::move(version))
    , m_client(nullptr, mosquitto_destroy) {
    initLibrary();
}

// The network thread holds a pointer to this object and must have ended before the object goes.
MqttPublisher::~MqttPublisher() {
    stop();
}

bool MqttPublisher::start(QString* error) {
    // With a null id the library makes up a random one, which requires the clean session asked for
    // by true. The last argument comes back to the callbacks as self.
    m_client.reset(mosquitto_new(nullptr, true, this));
    if (!m_client) {
        *error = reasonOf(MOSQ_ERR_ERRNO);
        return false;
    }
    mosquitto* client = m_client.get();
    // The callbacks run on libmosquitto's thread: they only hand the change over to this object's thread.
    mosquitto_connect_callback_set(client, [](mosquitto*, void* self, int rc) {
        auto* publisher = static_cast<MqttPublisher*>(self);
        const QString reason = rc == 0 ? QString() : QString::fromUtf8(mosquitto_connack_string(rc));
        // Found by name at run time: renaming connectionChanged or changing its parameters still
        // compiles, but the call then fails.
        QMetaObject::invokeMethod(publisher, "connectionChanged", Qt::QueuedConnection, Q_ARG(bool, rc == 0),
                                  Q_ARG(QString, reason));
    });
    mosquitto_disconnect_callback_set(client, [](mosquitto*, void* self, int rc) {
        auto* publisher = static_cast<MqttPublisher*>(self);
        const QString reason = rc == 0 ? QString() : reasonOf(rc);
        QMetaObject::invokeMethod(publisher, "connectionChanged", Qt::QueuedConnection, Q_ARG(bool, false),
                                  Q_ARG(QString, reason));
    });
    const QByteArray offline("offline");
    // The will has to be set before connecting. The broker publishes it, retained, when the
    // connection ends without a proper disconnect, so a crash shows as offline too.
    const QByteArray willTopic = availabilityTopic(m_settings.site).toUtf8();
    int rc =
        mosquitto_will_set(client, willTopic.constData(), int(offline.size()), offline.constData(), 1, true);
    if (rc == MOSQ_ERR_SUCCESS && !m_settings.user.isEmpty())
        rc = mosquitto_username_pw_set(client, m_settings.user.toUtf8().constData(),
                                       m_settings.password.toUtf8().constData());
    if (rc == MOSQ_ERR_SUCCESS && m_settings.tls) {
        const QByteArray caFile = QFile::encodeName(m_settings.caFile);
        // Without a CA file the system's certificate directory is used; the library wants at least
        // one of the two.
        rc = mosquitto_tls_set(client, caFile.isEmpty() ? nullptr : caFile.constData(),
                               caFile.isEmpty() ? kSystemCaPath : nullptr, nullptr, nullptr, nullptr);
    }
    if (rc == MOSQ_ERR_SUCCESS)
        rc = mosquitto_reconnect_delay_set(client, kFirstWaitS, kLongestWaitS, true);
    // Covers all the steps above, since each runs only if the one before succeeded. Dropping the
    // client leaves the object as it was before start().
    if (rc != MOSQ_ERR_SUCCESS) {
        *error = reasonOf(rc);
        m_client.reset();
        return false;
    }
    // A broker away at the start is tried again by the network thread, as after a lost connection.
    if (rc = mosquitto_connect_async(client, m_settings.host.toUtf8().constData(), m_settings.port,
                                     kKeepAliveS);
        rc != MOSQ_ERR_SUCCESS)
        qCWarning(lcMqtt).noquote() << "broker" << m_settings.broker() << "not reached:" << reasonOf(rc);
    if (rc = mosquitto_loop_start(client); rc != MOSQ_ERR_SUCCESS) {
        *error = reasonOf(rc);
        m_client.reset();
        return false;
    }
    // Connection changes are ignored until this is set. One reported already by the network thread
    // is still queued and is handled only once the event loop runs again.
    m_started = true;
    return true;
}

// The order matters: "offline" goes out while still connected, the disconnect lets the network
// loop end, and loop_stop, not forced, waits for the thread before the client is freed. A second
// call does nothing.
void MqttPublisher::stop() {
    if (!m_started)
        return;
    m_started = false;
    // A proper disconnect makes the broker discard the will, so "offline" has to be published
    // here.
    if (m_connected)
        publish(availabilityTopic(m_settings.site), QByteArrayLiteral("offline"), 1, true);
    mosquitto_disconnect(m_client.get());
    mosquitto_loop_stop(m_client.get(), false);
    m_client.reset();
    // The flag stayed true until now because publish() sends nothing without it. With m_started
    // false, connectionChanged ignores the disconnect's own report, so the signal is emitted here.
    if (m_connected) {
        m_connected = false;
        emit connectedChanged(false);
    }
}

void MqttPublisher::connectionChanged(bool connected, const QString& reason) {
    if (!m_started)
        return;
    // No change but a reason means that another try failed, for instance on a wrong password; it
    // is logged without emitting the signal again.
    if (connected == m_connected) {
        if (!reason.isEmpty())
            qCWarning(lcMqtt).noquote() << "broker" << m_settings.broker() << "refused:" << reason;
        return;
    }
    m_connected = connected;
    if (connected) {
        qCInfo(lcMqtt).noquote() << "connected to" << m_settings.broker();
        publish(availabilityTopic(m_settings.site), QByteArrayLiteral("online"), 1, true);
        // Whatever changed while the broker was away was not sent, so all configs and then each
        // recorder's last state follow.
        for (const RegisteredRecorder& r : m_register)
            publishConfigs(r);
        for (const auto& [name, state] : m_latest)
            publish(stateTopic(m_settings.site, name), statePayload(m_settings.site, state), 0, true);
    } else {
        qCWarning(lcMqtt).noquote() << "broker" << m_settings.broker() << "lost:" << reason;
    }
    emit connectedChanged(connected);
}

void MqttPublisher::publish(const QString& topic, const QByteArray& payload, int qos, bool retained) {
    if (!m_connected)
        return;
    const QByteArray t = topic.toUtf8();
    // An empty payload with the retained flag makes the broker delete the message it keeps on that
    // topic; removeConfigs relies on this.
    if (const int rc = mosquitto_publish(m_client.get(), nullptr, t.constData(), int(payload.size()),
                                         payload.isEmpty() ? nullptr : payload.constData(), qos, retained);
        rc != MOSQ_ERR_SUCCESS)
        qCWarning(lcMqtt).noquote() << "not published on" << topic << ":" << reasonOf(rc);
}

void MqttPublisher::publishConfigs(const RegisteredRecorder& recorder) {
    for (int channel = 1; channel <= 2; ++channel) {
        const QString topic = channelConfigTopic(m_settings.site, recorder.name, channel);
        // A channel without a type has no sensor: an old config of it goes.
        publish(topic, channelConfig(m_settings.site, recorder, channel, m_version), 1, true);
    }
    publish(alarmConfigTopic(m_settings.site, recorder.name),
            alarmConfig(m_settings.site, recorder, m_version), 1, true);
}

// Clears the same topics that publishConfigs fills, and the retained state. The alarm topic needs
// no clearing, as its messages are not retained.
void MqttPublisher::removeConfigs(const RegisteredRecorder& recorder) {
    for (int channel = 1; channel <= 2; ++channel)
        publish(channelConfigTopic(m_settings.site, recorder.name, channel), {}, 1, true);
    publish(alarmConfigTopic(m_settings.site, recorder.name), {}, 1, true);
    publish(stateTopic(m_settings.site, recorder.name), {}, 1, true);
}

// Removal goes by name, publishing by the whole entry: a recorder whose port changed under the
// same name is not removed, its configs are just overwritten.
void MqttPublisher::setRegister(const std::vector<RegisteredRecorder>& recorders) {
    for (const RegisteredRecorder& old : m_register) {
        const bool kept = std::any_of(recorders.begin(), recorders.end(),
                                      [&](const RegisteredRecorder& r) { return r.name == old.name; });
        if (!kept) {
            removeConfigs(old);
            // Otherwise the next connection would publish the removed recorder's state again.
            m_latest.erase(old.name);
        }
    }
    for (const RegisteredRecorder& r : recorders) {
        const bool same = std::find(m_register.begin(), m_register.end(), r) != m_register.end();
        if (!same)
            publishConfigs(r);
    }
    // Replaced last, as both loops compare with the old list. This also happens while
    // disconnected, so the next connection uses the new register.
    m_register = recorders;
}

void MqttPublisher::publishRound(const RoundReport& round) {
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    for (const WatchReport& report : round.recorders) {
        const auto known = m_latest.find(report.name);
        // The first report of a recorder has nothing to compare with and sends no alarm message.
        // Later, a change from "alarm" to "no_contact" sends one with both states, while an
        // unchanged state sends none.
        if (known != m_latest.end() && known->second.state != report.state.state)
            publish(alarmTopic(m_settings.site, report.name),
                    alarmPayload(m_settings.site, report.name, known->second.state, report.state.state,
                                 report.state.openAlarms, now),
                    1, false);
        // Stored after the comparison, which needs the previous state, and whether or not the
        // broker is connected.
        m_latest[report.name] = report.state;
        publish(stateTopic(m_settings.site, report.name), statePayload(m_settings.site, report.state), 0,
                true);
    }
}

} // namespace kt
