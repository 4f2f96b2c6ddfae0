#include "link/portmap.h"

#include <QFile>
#include <QLoggingCategory>

namespace kt {

Q_DECLARE_LOGGING_CATEGORY(lcLink)

PortMap PortMap::load(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLink) << "cannot read" << path << file.errorString();
        return {};
    }
    return parse(file.readAll());
}

PortMap PortMap::parse(const QByteArray& content) {
    QMap<int, QString> entries;
    for (QByteArray line : content.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const int comma = line.indexOf(',');
        if (comma <= 0)
            continue;
        bool ok = false;
        const int number = line.left(comma).trimmed().toInt(&ok);
        QByteArray device = line.mid(comma + 1).trimmed();
        if (device.size() >= 2 && device.startsWith('"') && device.endsWith('"'))
            device = device.mid(1, device.size() - 2);
        if (!ok || number < 1 || device.isEmpty() || device.contains('"'))
            continue;
        entries.insert(number, QString::fromUtf8(device));
    }
    return PortMap(std::move(entries));
}

QString PortMap::deviceFor(int portNumber) const {
    const auto it = m_entries.constFind(portNumber);
    if (it != m_entries.constEnd())
        return *it;
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(portNumber);
#else
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
#endif
}

} // namespace kt
