#pragma once

#include <QMap>
#include <QString>

namespace kt {

// Maps port numbers to device paths. ports.set in the program's folder may name a device per number,
// one line each: 3,"/dev/ttyUSB0" and CR LF. Without an entry COMn is /dev/ttyS<n-1>.
class PortMap {
public:
    PortMap() = default;
    explicit PortMap(QMap<int, QString> entries)
        : m_entries(std::move(entries)) {}

    // Reads ports.set; a missing file gives the default mapping, unreadable lines are skipped.
    static PortMap load(const QString& path);
    static PortMap parse(const QByteArray& content);

    QString deviceFor(int portNumber) const;

private:
    QMap<int, QString> m_entries;
};

} // namespace kt
