// The topic levels made from names and Home Assistant's class and unit of each measurement type.
#include "service/mqttoptions.h"
#include "service/mqttpayloads.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kt;

// Each forbidden character becomes one underscore, without merging: "冷库 A/1#" holds a space, a
// slash and a hash, so it gets three. An empty name gives "_", so its topic level is not empty.
TEST(MqttTopicLevel, KeepsTheNameButForWildcardsSeparatorsNulAndWhiteSpace) {
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("冷库A"), QStringLiteral("冷库A")},
        {QStringLiteral("冷库 A/1#"), QStringLiteral("冷库_A_1_")},
        {QStringLiteral("a+b"), QStringLiteral("a_b")},
        {QStringLiteral("tab\there\nline"), QStringLiteral("tab_here_line")},
        {QString(QChar(0)) + QStringLiteral("x"), QStringLiteral("_x")},
        {QString(), QStringLiteral("_")},
    };
    for (const auto& [name, level] : cases)
        EXPECT_EQ(mqttTopicLevel(name), level) << name.toStdString();
}

// Codes 0 and 1 share one class and unit, and from 3 on the class is empty. Code 7 has no unit
// either. -1 and 12 stand for codes without an entry: they give two empty strings, not an error.
TEST(MqttDiscoveryClass, TemperatureAndHumidityHaveClassesTheOthersTheirUnitsOnly) {
    struct Case {
        int code;
        const char* deviceClass;
        const char* unit;
    };
    const std::vector<Case> cases{{0, "temperature", "°C"},
                                  {1, "temperature", "°C"},
                                  {2, "humidity", "%"},
                                  {3, "", "%"},
                                  {4, "", "LUX"},
                                  {5, "", "V"},
                                  {6, "", "A"},
                                  {7, "", ""},
                                  {8, "", "ppm"},
                                  {11, "", "ug/m3"},
                                  {-1, "", ""},
                                  {12, "", ""}};
    for (const Case& c : cases) {
        const DiscoveryClass cls = discoveryClass(c.code);
        // fromUtf8 is needed for the degree sign. An empty C string equals an empty QString here,
        // whether that one is null or not.
        EXPECT_EQ(cls.deviceClass, QString::fromUtf8(c.deviceClass)) << c.code;
        EXPECT_EQ(cls.unit, QString::fromUtf8(c.unit)) << c.code;
    }
}

TEST(MqttOptions, BrokerAddressesAndCredentialsOnlyFromAFileOfItsOwner) {
    // No port is named here, so 1883 has to come from the parser; the mqtts address below brings
    // its own.
    const std::optional<MqttSettings> plain = parseMqttUrl(QStringLiteral("mqtt://broker.local"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->port, 1883);
    EXPECT_FALSE(plain->tls);
    const std::optional<MqttSettings> tls = parseMqttUrl(QStringLiteral("mqtts://10.0.0.5:9883"));
    ASSERT_TRUE(tls);
    EXPECT_EQ(tls->port, 9883);
    EXPECT_TRUE(tls->tls);
    // Refused in turn: a foreign scheme, a missing host, credentials inside the address, a topic
    // path, and an address without a scheme.
    for (const char* bad : {"http://x:1883", "mqtt://", "mqtt://user:pw@x", "mqtt://x/topic", "x:1883"})
        EXPECT_FALSE(parseMqttUrl(QString::fromUtf8(bad))) << bad;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mqtt.cred"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // User on the first line, password on the second. The space inside the password must survive,
    // the line end must not.
    file.write("kt3650\ns3cret pw\n");
    file.close();
    // Each mode lets one party besides the owner read, first the group, then others, so the two
    // bits are tested apart.
    for (const auto mode : {QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup,
                            QFileDevice::ReadOwner | QFileDevice::ReadOther}) {
        ASSERT_TRUE(QFile::setPermissions(path, mode));
        MqttSettings settings;
        QString why;
        EXPECT_FALSE(readMqttCredentials(path, &settings, &why));
        EXPECT_TRUE(why.contains(u"600")) << why.toStdString();
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    MqttSettings settings;
    QString why;
    ASSERT_TRUE(readMqttCredentials(path, &settings, &why)) << why.toStdString();
    EXPECT_EQ(settings.user, QStringLiteral("kt3650"));
    EXPECT_EQ(settings.password, QStringLiteral("s3cret pw"));
}
