#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace kt {

// Maps port numbers to device paths. ports.set in the program's folder may name a device per number,
// one line each: 3,"/dev/ttyUSB0" and CR LF (LF or CR alone end a line too; a UTF-8 byte order mark is
// skipped). Without an entry COMn is /dev/ttyS<n-1>.
class PortMap {
public:
    PortMap() = default;
    explicit PortMap(QMap<int, QString> entries)
        : m_entries(std::move(entries)) {}

    // Reads ports.set; a missing file gives the default mapping. A file that is not a regular file of a
    // settings file's size is refused and unreadable lines are skipped; each is logged and, when
    // problems is given, described there for the operator.
    static PortMap load(const QString& path, QStringList* problems = nullptr);
    // skipped receives the 1-based numbers of the lines that are neither blank nor an entry.
    static PortMap parse(const QByteArray& content, QList<int>* skipped = nullptr);

    QString deviceFor(int portNumber) const;
    void insert(int portNumber, const QString& device) { m_entries.insert(portNumber, device); }

private:
    QMap<int, QString> m_entries;
};

// ports.set with the port number standing for the device: its line replaced (or a line added at the end),
// every other line kept as it was. The device must not contain a double quote.
QByteArray portsSetWithEntry(const QByteArray& content, int portNumber, const QString& device);

} // namespace kt
