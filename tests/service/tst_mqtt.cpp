// kt3650d publishing on a Mosquitto broker the test starts on a free port: Home Assistant's discovery
// configs, the recorders' live states, the availability with its last will, a broker that goes away and
// comes back, names that are no topic levels, and recorders leaving the register.
#include "archive/archive.h"
#include "tests/cli/ctlprocess.h"
#include "tests/support/simulatorprocess.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <mosquitto.h>

#include <csignal>
#include <functional>
#include <mutex>
#include <vector>

using namespace kt;

namespace {

// Runs kt3650d between a simulated serial line and a real Mosquitto broker, and checks what the
// broker hands to an independent client. The fixture starts the broker first; a test then enrols
// its recorders, starts the service and listens with one or more subscribers. A subscriber
// collects messages on libmosquitto's thread under a mutex, and the test reads copies of that
// growing list. To tell new messages from old ones, a test notes the list's length at a chosen
// moment and searches from that index on. Waiting is done by polling with a time limit, mostly
// through one helper.
QString serviceExecutable() {
    return QDir(qEnvironmentVariable("KT_BIN_DIR")).filePath(QStringLiteral("kt3650d"));
}

// The condition is tried every 50 ms and once more after the time is up, so one that came true
// during the last sleep still counts, and a limit of 0 still tries it once. A slow condition can
// stretch the wait beyond timeoutMs, since the clock is looked at between tries alone.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    return condition();
}

// Mosquitto on 127.0.0.1 at a port that was free, anonymous, without persistence.
class Broker {
public:
    explicit Broker(const QString& dir)
        : m_conf(QDir(dir).filePath(QStringLiteral("mosquitto.conf"))) {
        QTcpServer probe;
        // Port 0 lets the system choose a free port. The probe closes when the constructor ends,
        // which leaves the port for Mosquitto to bind; the number is then kept for the broker's
        // whole life, so clients find it at the same address after a restart.
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
    }
    ~Broker() { stop(); }
    // Can be called again after stop(), on the same port. True means that the broker accepts
    // connections, not merely that its process runs.
    bool start() {
        QFile conf(m_conf);
        if (!conf.open(QIODevice::WriteOnly))
            return false;
        // Without persistence a restarted broker knows nothing of its earlier retained messages,
        // so whatever it hands out then was published to it anew.
        conf.write(QStringLiteral("listener %1 127.0.0.1\nallow_anonymous true\npersistence false\nlog_type "
                                  "error\nlog_type warning\n")
                       .arg(m_port)
                       .toUtf8());
        conf.close();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("mosquitto"), {"-c", m_conf});
        if (!m_process.waitForStarted())
            return false;
        return waitUntil(
            [this] {
                // A new socket for each try, given 200 ms; it closes at the end of the try, and
                // the broker sees no more than a connection that says nothing.
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, m_port);
                return socket.waitForConnected(200);
            },
            10000);
    }
    void stop() {
        // Makes a second call harmless: the destructor calls stop() also when a test has already
        // stopped the broker.
        if (m_process.state() == QProcess::NotRunning)
            return;
        // Asks first and kills after 5 s, and waits in both cases, so the port is given up before
        // start() binds it again.
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    quint16 port() const { return m_port; }
    QString url() const { return QStringLiteral("mqtt://127.0.0.1:%1").arg(m_port); }

private:
    QString m_conf;
    quint16 m_port = 0;
    QProcess m_process;
};

struct Message {
    QString topic;
    QByteArray payload;
    bool retained = false;
    // A payload that is no JSON object, such as "online" or the empty one of a removed config,
    // gives an empty object, whose lookups yield undefined values. Callers can therefore ask any
    // message without checking it first.
    QJsonObject json() const { return QJsonDocument::fromJson(payload).object(); }
};

// A client subscribed to every topic from its first connection on, again after each reconnection.
class Subscriber {
public:
    // The client has a generated id and a clean session, so the broker remembers no subscription
    // for it between connections. That is why it subscribes in the connect callback, which runs
    // after each connection, and not once here. The callbacks are set before the network thread
    // starts, so that the first connection does not slip past them.
    explicit Subscriber(quint16 port) {
        mosquitto_lib_init();
        m_client = mosquitto_new(nullptr, true, this);
        mosquitto_connect_callback_set(m_client, [](mosquitto* client, void*, int rc) {
            if (rc == 0)
                mosquitto_subscribe(client, nullptr, "#", 1);
        });
        // Runs on the library's network thread. The C interface takes a plain function, so the
        // lambda captures nothing and gets the object through the user pointer given to
        // mosquitto_new. Topic and payload belong to the library and are gone after the callback,
        // hence the copies. The broker sets the retain flag on messages it had stored before the
        // subscription; one passed on live to an existing subscription comes without it.
        mosquitto_message_callback_set(m_client, [](mosquitto*, void* self, const mosquitto_message* m) {
            auto* subscriber = static_cast<Subscriber*>(self);
            const std::lock_guard lock(subscriber->m_mutex);
            subscriber->m_messages.push_back({QString::fromUtf8(m->topic),
                                              QByteArray(static_cast<const char*>(m->payload), m->payloadlen),
                                              m->retain});
        });
        // Tries again a second after a loss, without growing delays, so that the subscriber is
        // soon back when the broker restarts.
        mosquitto_reconnect_delay_set(m_client, 1, 1, false);
        mosquitto_connect_async(m_client, "127.0.0.1", port, 10);
        mosquitto_loop_start(m_client);
    }
    ~Subscriber() {
        // The order matters: disconnecting lets the network thread end, loop_stop without force
        // waits for that end, and the client is freed after it. No callback can then reach a
        // message list that is being destroyed.
        mosquitto_disconnect(m_client);
        mosquitto_loop_stop(m_client, false);
        mosquitto_destroy(m_client);
    }
    std::vector<Message> messages() const {
        const std::lock_guard lock(m_mutex);
        // A copy made under the lock, so a caller can walk through it while further messages
        // arrive.
        return m_messages;
    }
    // The last message on the topic, waited for at most timeoutMs, after the first `from` messages.
    std::optional<Message> last(const QString& topic, int timeoutMs = 20000, std::size_t from = 0) const {
        // The wait ends at the first poll that finds a message on the topic, and gives the newest
        // one of that poll. It does not wait for later ones: a caller who expects a change must
        // pass the length of the list from before the change as `from`, or an old message answers
        // at once.
        std::optional<Message> found;
        waitUntil(
            [&] {
                const std::vector<Message> all = messages();
                // Goes on to the end without stopping at a match, so a later message replaces an
                // earlier one.
                for (std::size_t i = from; i < all.size(); ++i)
                    if (all[i].topic == topic)
                        found = all[i];
                return found.has_value();
            },
            timeoutMs);
        return found;
    }

private:
    mosquitto* m_client = nullptr;
    mutable std::mutex m_mutex;
    std::vector<Message> m_messages;
};

// The members' order matters. The broker takes its configuration's path from dir, so dir is built
// before it; on destruction the broker stops before the directory goes.
class Mqtt : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A failure here skips the test's body, so no test runs without a broker.
        ASSERT_TRUE(broker.start());
    }
    void TearDown() override {
        if (service.state() != QProcess::NotRunning) {
            service.kill();
            service.waitForFinished();
        }
    }
    QString archivePath() const { return dir.filePath(QStringLiteral("archive.sqlite")); }
    // The two types decide what the channels measure, and with that the name, unit and divisor the
    // tests expect; -1 stands for a channel without a type.
    void enrol(const QString& name, const QString& port, int station, int type0, int type1) {
        Archive archive(ArchiveLocation::sqlite(archivePath()));
        QString error;
        ASSERT_TRUE(archive.registerRecorder({name, port, station, 9600, type0, type1, {}}, &error))
            << error.toStdString();
    }
    void startService(const QStringList& options = {}) {
        service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The site's name holds a blank on purpose: the topics must carry it as 站_1, while the
        // state's payload keeps "站 1".
        service.start(serviceExecutable(),
                      QStringList{"--dir", dir.path(), "--archive", archivePath(), "--poll", "1s", "--mqtt",
                                  broker.url(), "--mqtt-site", "站 1"} +
                          options);
        ASSERT_TRUE(service.waitForStarted());
    }
    // kt3650ctl status's "mqtt" of the collector, waited for until it says `connected`.
    bool statusSays(bool connected) {
        // The broker's address is compared as well as the flag. In a status without an "mqtt"
        // object the flag would read as false, and waiting for a lost connection would succeed
        // before the service had reported on any.
        return waitUntil(
            [&] {
                const CtlRun status =
                    runCtl({"status", "--archive", archivePath(), "--json", "--dir", dir.path()});
                const QJsonObject mqtt = status.json().value("collector").toObject().value("mqtt").toObject();
                return mqtt.value("broker").toString() == broker.url() &&
                       mqtt.value("connected").toBool() == connected;
            },
            20000);
    }
    // The node of a recorder in Home Assistant's topics, as the state's config names it.
    static QString configTopicOf(const std::vector<Message>& messages, const QString& recorder, int channel) {
        // Recorders are found by the device name inside the config, since the topic's middle part
        // is not known to the tests. An emptied config has no device name and is passed over; with
        // no match the result is an empty string.
        for (const Message& m : messages) {
            const QJsonObject config = m.json();
            if (m.topic.startsWith(u"homeassistant/sensor/") &&
                m.topic.endsWith(QStringLiteral("/ch%1/config").arg(channel)) &&
                config.value("device").toObject().value("name").toString() == recorder)
                return m.topic;
        }
        return {};
    }

    QTemporaryDir dir;
    Broker broker{dir.path()};
    QProcess service;
};

// Holds UTF-8 bytes, so it is turned into a QString with fromUtf8 wherever it is used. The topic
// names the site and no recorder: both recorders' configs point to it.
constexpr char kAvailability[] = "kt3650/站_1/availability";

// Shows that messages are retained by using two clients. The first one proves that the service has
// published; the second connects after that, so what the broker had kept for it arrives with the
// retain flag set. The last step kills the service to bring out its will.
TEST_F(Mqtt, DiscoveryConfigsArriveRetainedWithTheirClassesAndTheStateCarriesTheLiveValues) {
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start({"--station", "2,3", "--records", "3"}));
    // The simulator answers 2534 and 6000 on every station.
    enrol(QStringLiteral("冷库"), sim.linkPath(), 2, 1, 2); // ambient temperature, ambient humidity
    enrol(QStringLiteral("温室"), sim.linkPath(), 3, 3, 5); // soil moisture, voltage
    startService();
    {
        const Subscriber first(broker.port());
        ASSERT_TRUE(first.last(QStringLiteral("kt3650/站_1/温室/state")));
    }
    // A client that comes later gets every config and state the broker keeps.
    const Subscriber later(broker.port());
    ASSERT_TRUE(later.last(QStringLiteral("kt3650/站_1/温室/state")));
    const std::vector<Message> all = later.messages();

    struct Expected {
        QString recorder;
        int channel;
        QString name;
        // Undefined stands for a key that must be missing: looking up an absent key gives
        // Undefined, which equals neither null nor an empty string.
        QJsonValue deviceClass;
        QString unit;
    };
    const std::vector<Expected> expected{
        {QStringLiteral("冷库"), 1, QStringLiteral("环境温度"), QStringLiteral("temperature"),
         QStringLiteral("°C")},
        {QStringLiteral("冷库"), 2, QStringLiteral("环境湿度"), QStringLiteral("humidity"),
         QStringLiteral("%")},
        {QStringLiteral("温室"), 1, QStringLiteral("土壤水分"), QJsonValue(QJsonValue::Undefined),
         QStringLiteral("%")},
        {QStringLiteral("温室"), 2, QStringLiteral("电 压 值"), QJsonValue(QJsonValue::Undefined),
         QStringLiteral("V")},
    };
    for (const Expected& e : expected) {
        // Names the recorder and channel in each failure message of this round, as all rows share
        // the same checks.
        SCOPED_TRACE(e.recorder.toStdString() + " ch" + std::to_string(e.channel));
        const QString topic = configTopicOf(all, e.recorder, e.channel);
        ASSERT_FALSE(topic.isEmpty());
        // Finds something for certain, as the topic was itself taken from this list.
        const auto config =
            std::find_if(all.begin(), all.end(), [&](const Message& m) { return m.topic == topic; });
        EXPECT_TRUE(config->retained);
        const QJsonObject json = config->json();
        EXPECT_EQ(json.value("name").toString(), e.name);
        EXPECT_EQ(json.value("device_class"), e.deviceClass);
        EXPECT_EQ(json.value("unit_of_measurement").toString(), e.unit);
        EXPECT_EQ(json.value("state_class").toString(), QStringLiteral("measurement"));
        EXPECT_EQ(json.value("state_topic").toString(),
                  QStringLiteral("kt3650/站_1/%1/state").arg(e.recorder));
        EXPECT_EQ(json.value("availability_topic").toString(), QString::fromUtf8(kAvailability));
        // Channels count from 1 and the JSON array from 0, so channel 2 reads channels[1].
        EXPECT_EQ(json.value("value_template").toString(),
                  QStringLiteral("{{ value_json.channels[%1].value }}").arg(e.channel - 1));
        EXPECT_FALSE(json.value("unique_id").toString().isEmpty());
        const QJsonObject device = json.value("device").toObject();
        EXPECT_EQ(device.value("model").toString(), QStringLiteral("KT3650"));
        EXPECT_TRUE(device.value("sw_version").toString().startsWith(u"kt3650d "));
        // The serial number is made of the port and the station, which tells apart two recorders
        // on the same line.
        EXPECT_EQ(device.value("serial_number").toString(),
                  QStringLiteral("%1 #%2").arg(sim.linkPath()).arg(e.recorder == u"冷库" ? 2 : 3));
    }
    // Two recorders, two channels each: four sensors with four ids, and an alarm each.
    std::set<QString> ids;
    int alarms = 0;
    for (const Message& m : all) {
        if (m.topic.startsWith(u"homeassistant/sensor/"))
            ids.insert(m.json().value("unique_id").toString());
        if (m.topic.startsWith(u"homeassistant/binary_sensor/") && m.topic.endsWith(u"/alarm/config")) {
            ++alarms;
            EXPECT_TRUE(m.retained);
            EXPECT_EQ(m.json().value("device_class").toString(), QStringLiteral("problem"));
        }
    }
    // The set drops repeated ids, so four remain only when all the sensors' ids differ.
    EXPECT_EQ(ids.size(), 4U);
    EXPECT_EQ(alarms, 2);

    const std::optional<Message> online = later.last(QString::fromUtf8(kAvailability));
    ASSERT_TRUE(online);
    EXPECT_TRUE(online->retained);
    EXPECT_EQ(online->payload, QByteArray("online"));

    // 2534 and 6000 over the types' divisors: 100 and 100; 100 and 1000.
    const std::optional<Message> cold = later.last(QStringLiteral("kt3650/站_1/冷库/state"));
    ASSERT_TRUE(cold);
    EXPECT_TRUE(cold->retained);
    const QJsonObject state = cold->json();
    EXPECT_EQ(state.value("recorder").toString(), QStringLiteral("冷库"));
    EXPECT_EQ(state.value("site").toString(), QStringLiteral("站 1"));
    EXPECT_EQ(state.value("state").toString(), QStringLiteral("ok"));
    const QJsonArray channels = state.value("channels").toArray();
    ASSERT_EQ(channels.size(), 2);
    EXPECT_DOUBLE_EQ(channels.at(0).toObject().value("value").toDouble(), 25.34);
    EXPECT_EQ(channels.at(0).toObject().value("unit").toString(), QStringLiteral("°C"));
    EXPECT_DOUBLE_EQ(channels.at(1).toObject().value("value").toDouble(), 60.0);
    // The reading's time with this computer's offset, within the last minute.
    const QDateTime time = QDateTime::fromString(state.value("time").toString(), Qt::ISODate);
    ASSERT_TRUE(time.isValid());
    // secsTo compares instants, whatever offset each time is written with, so a wrong offset in
    // the text would show as a difference of hours. The absolute value also catches a time that
    // lies ahead.
    EXPECT_LT(std::abs(time.secsTo(QDateTime::currentDateTimeUtc())), 60);
    // The tolerance is less than one record's share, 12 / 65532 or about 0.00018, so a record too
    // many or too few is noticed.
    EXPECT_NEAR(state.value("memory_fill").toDouble(), 36.0 / 65532.0, 1e-4); // 3 records of 12 bytes
    const std::optional<Message> green = later.last(QStringLiteral("kt3650/站_1/温室/state"));
    const QJsonArray greenChannels = green->json().value("channels").toArray();
    EXPECT_DOUBLE_EQ(greenChannels.at(0).toObject().value("value").toDouble(), 25.34);
    // The same raw 6000 that reads 60.0 as humidity is 6.0 V here, for voltage is divided by 1000.
    EXPECT_DOUBLE_EQ(greenChannels.at(1).toObject().value("value").toDouble(), 6.0);
    EXPECT_EQ(greenChannels.at(1).toObject().value("unit").toString(), QStringLiteral("V"));

    // Killed without a word, the broker speaks its last will.
    const std::size_t before = later.messages().size();
    ::kill(pid_t(service.processId()), SIGKILL);
    // Searched from the length noted before the kill, or the earlier "online" would be found
    // instead. The killed process cannot publish, so this message is the one the broker was given
    // to send when the connection breaks.
    const std::optional<Message> offline = later.last(QString::fromUtf8(kAvailability), 20000, before);
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->payload, QByteArray("offline"));
}

// One service runs through the whole test, and the steps build on each other: names first, then
// the broker's loss and return, then a recorder taken out of the register, and SIGTERM last.
TEST_F(Mqtt, BackAfterTheBrokerReturnsThenNamesMadeSafeRemovedConfigsAndOfflineOnSigterm) {
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start({"--station", "2,3", "--records", "2"}));
    // In a topic "/" would begin a new level, and "#" and "+" are wildcards that MQTT forbids in a
    // published topic. The blank and these three each become "_", which gives 冷库_A_1__.
    enrol(QStringLiteral("冷库 A/1#+"), sim.linkPath(), 2, 1, 2);
    enrol(QStringLiteral("乙"), sim.linkPath(), 3, 1, -1);
    startService();
    const QString safeState = QStringLiteral("kt3650/站_1/冷库_A_1__/state");
    const Subscriber subscriber(broker.port());
    const std::optional<Message> first = subscriber.last(safeState);
    ASSERT_TRUE(first);
    // The payload keeps the name as it was enrolled; the replacement is for the topic alone.
    EXPECT_EQ(first->json().value("recorder").toString(), QStringLiteral("冷库 A/1#+"));
    // A channel without a type has no sensor.
    EXPECT_TRUE(configTopicOf(subscriber.messages(), QStringLiteral("乙"), 2).isEmpty());
    EXPECT_FALSE(configTopicOf(subscriber.messages(), QStringLiteral("乙"), 1).isEmpty());

    EXPECT_TRUE(statusSays(true));

    // The broker goes away for a few polls; its retained messages go with it.
    broker.stop();
    // Besides checking the status, this holds the test until the service has noticed the loss, so
    // that the broker returns to a service that knows it must reconnect.
    EXPECT_TRUE(statusSays(false));
    ASSERT_TRUE(broker.start());
    // Whatever the subscriber gets from this index on comes from the restarted broker, so a state
    // found there shows that the service is publishing again.
    const std::size_t restarted = subscriber.messages().size();
    // Back within its wait (1 s doubling: the third try comes 7 s after the loss), the current state.
    const std::optional<Message> again = subscriber.last(safeState, 20000, restarted);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->json().value("channels").toArray().at(0).toObject().value("value").toDouble(), 25.34);
    EXPECT_EQ(subscriber.last(QString::fromUtf8(kAvailability), 20000, restarted)->payload,
              QByteArray("online"));
    EXPECT_FALSE(configTopicOf(subscriber.messages(), QStringLiteral("乙"), 1).isEmpty());
    EXPECT_TRUE(statusSays(true));

    // 乙 leaves the register: after SIGHUP its configs are emptied, retained.
    const QString gone = configTopicOf(subscriber.messages(), QStringLiteral("乙"), 1);
    {
        // The connection has a name of its own, and the inner block ends the lives of db and query
        // before removeDatabase, as Qt requires for a connection that is to be removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("unregister"));
        db.setDatabaseName(archivePath());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // Deletes the row directly in the archive's file while the service runs; the signal sent
        // below is what makes the service look at its register again.
        ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM recorder_register WHERE name = '乙'")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("unregister"));
    const std::size_t beforeHup = subscriber.messages().size();
    ::kill(pid_t(service.processId()), SIGHUP);
    const std::optional<Message> removed = subscriber.last(gone, 20000, beforeHup);
    ASSERT_TRUE(removed);
    // In MQTT an empty retained message deletes the one the broker holds for the topic, and Home
    // Assistant takes an empty config as the removal of the entity.
    EXPECT_TRUE(removed->payload.isEmpty());
    {
        // The running subscriber has seen the emptying itself; a new client shows what the broker
        // still keeps. Its wait for the other recorder's state makes sure that it is subscribed
        // and receiving before the list is judged.
        const Subscriber late(broker.port());
        ASSERT_TRUE(late.last(safeState));
        const std::vector<Message> kept = late.messages();
        EXPECT_TRUE(
            std::none_of(kept.begin(), kept.end(), [&](const Message& m) { return m.topic == gone; }));
    }

    // A clean stop says offline itself.
    const std::size_t beforeStop = subscriber.messages().size();
    ::kill(pid_t(service.processId()), SIGTERM);
    // Unlike the kill in the other test, SIGTERM lets the service publish "offline" and leave in
    // order, which the exit code 0 confirms.
    ASSERT_TRUE(service.waitForFinished(10000));
    EXPECT_EQ(service.exitCode(), 0);
    const std::optional<Message> offline =
        subscriber.last(QString::fromUtf8(kAvailability), 5000, beforeStop);
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->payload, QByteArray("offline"));
    const CtlRun status = runCtl({"status", "--archive", archivePath(), "--json", "--dir", dir.path()});
    EXPECT_FALSE(
        status.json().value("collector").toObject().value("mqtt").toObject().value("connected").toBool());
}

} // namespace
