/*
 * Builds the publisher's MqttSettings in two steps: the URL gives broker, port and TLS, then a
 * file adds user and password. A URL that carries user info is refused, and the file's mode is
 * checked before its content is read.
 */
#include "service/mqttoptions.h"

#include "model/textfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

#include <sys/stat.h>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650d)
};
constexpr int kPlainPort = 1883;
constexpr int kTlsPort = 8883;
} // namespace

std::optional<MqttSettings> parseMqttUrl(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    if (!parsed.isValid() || (scheme != u"mqtt" && scheme != u"mqtts") || parsed.host().isEmpty() ||
        !(parsed.path().isEmpty() || parsed.path() == u"/") || !parsed.userInfo().isEmpty() ||
        parsed.hasQuery())
        return std::nullopt;
    MqttSettings settings;
    settings.tls = scheme == u"mqtts";
    settings.host = parsed.host();
    settings.port = parsed.port(settings.tls ? kTlsPort : kPlainPort);
    return settings;
}

bool readMqttCredentials(const QString& path, MqttSettings* settings, QString* why) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        *why = Texts::tr("无法读取 %1：%2")
                   .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // One bit for group or others is enough to refuse: 0640 fails, 0600 and 0400 pass.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        *why = Texts::tr("%1 的权限为 %2：只许其所有者读写（chmod 600）")
                   .arg(QDir::toNativeSeparators(path))
                   .arg(info.st_mode & 0777, 3, 8, QChar(u'0'));
        return false;
    }
    QString error;
    const QByteArray content = readWholeFile(path, &error);
    if (!error.isEmpty()) {
        *why = Texts::tr("无法读取 %1：%2").arg(QDir::toNativeSeparators(path), error);
        return false;
    }
    const QStringList lines = QString::fromUtf8(content).split(u'\n');
    const QString user = lines.value(0).trimmed();
    if (user.isEmpty()) {
        *why = Texts::tr("%1 的第一行应为用户名，第二行为密码").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // Settings are written only from here on, so a false return leaves them unchanged.
    settings->user = user;
    // A missing second line gives an empty password. Spaces are kept, unlike in the user name;
    // only a CRLF file's '\r' goes.
    QString password = lines.value(1);
    if (password.endsWith(u'\r'))
        password.chop(1);
    settings->password = password;
    return true;
}

} // namespace kt
