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

namespace {
// The port number a line of ports.set names, or 0.
int numberOfLine(const QByteArray& line) {
    const int comma = line.indexOf(',');
    bool ok = false;
    const int number = comma > 0 ? line.left(comma).trimmed().toInt(&ok) : 0;
    return ok ? number : 0;
}
} // namespace

QByteArray portsSetWithEntry(const QByteArray& content, int portNumber, const QString& device) {
    const QByteArray entry = QByteArray::number(portNumber) + ",\"" + device.toUtf8() + "\"\r\n";
    QByteArray out;
    bool replaced = false;
    qsizetype pos = 0;
    while (pos < content.size()) {
        qsizetype end = content.indexOf('\n', pos);
        end = end < 0 ? content.size() : end + 1;
        const QByteArray line = content.mid(pos, end - pos);
        pos = end;
        if (numberOfLine(line.trimmed()) != portNumber) {
            out += line;
            if (!line.endsWith('\n'))
                out += "\r\n";
        } else if (!replaced) {
            out += entry;
            replaced = true;
        }
    }
    if (!replaced)
        out += entry;
    return out;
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
