/*
 * Turns port numbers into device names, using a text file of lines such as 3,"COM7". load() reads
 * the file and reports what it had to skip, parse() does the line work, and deviceFor() falls back
 * to the platform's usual name for a number without an entry. portsSetWithEntry() works on the raw
 * text instead of the map, so that lines for other ports survive a change, even those parse()
 * would skip.
 */
#include "link/portmap.h"

#include "model/textfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace kt {

namespace {
// Gives tr() the context kt::PortMap outside a QObject; translations are looked up under that
// name.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::PortMap)
};
} // namespace

Q_DECLARE_LOGGING_CATEGORY(lcLink)

PortMap PortMap::load(const QString& path, QStringList* problems) {
    // A missing file is normal and is not reported: every port then gets its default name.
    if (!QFileInfo::exists(path))
        return {};
    const auto report = [&](const QString& problem) {
        qCWarning(lcLink).noquote() << problem;
        if (problems)
            problems->append(problem);
    };
    QString error;
    const QByteArray content = readWholeFile(path, &error);
    if (!error.isEmpty()) {
        report(Texts::tr("端口文件 %1 未读取：%2").arg(QDir::toNativeSeparators(path), error));
        return {};
    }
    QList<int> skipped;
    PortMap map = parse(content, &skipped);
    if (!skipped.isEmpty()) {
        QStringList numbers;
        for (const int line : skipped)
            numbers << QString::number(line);
        report(Texts::tr("端口文件 %1 第 %2 行无效，已跳过")
                   .arg(QDir::toNativeSeparators(path), numbers.join(QStringLiteral(", "))));
    }
    return map;
}

PortMap PortMap::parse(const QByteArray& content, QList<int>* skipped) {
    QMap<int, QString> entries;
    const QList<QByteArrayView> lines = textLines(content);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].toByteArray().trimmed();
        if (line.isEmpty())
            continue;
        const int comma = line.indexOf(',');
        bool ok = false;
        // With no comma, or nothing before it, ok stays false and the line is skipped below.
        const int number = comma > 0 ? line.left(comma).trimmed().toInt(&ok) : 0;
        QByteArray device = comma > 0 ? line.mid(comma + 1).trimmed() : QByteArray();
        if (device.size() >= 2 && device.startsWith('"') && device.endsWith('"'))
            device = device.mid(1, device.size() - 2);
        // A device of a byte order mark alone decodes to nothing.
        const QString name = QString::fromUtf8(device);
        // One enclosing pair of quotes is gone by now, so a quote still present means a malformed
        // name. Skipped lines are counted from 1, blank ones included.
        if (!ok || number < 1 || name.isEmpty() || device.contains('"')) {
            if (skipped)
                skipped->append(int(i + 1));
            continue;
        }
        // When a number occurs twice, the later line wins.
        entries.insert(number, name);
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

// Needs a portNumber of at least 1: numberOfLine() gives 0 for blank and unreadable lines, which
// must not match.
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
            // Ends an unfinished last line, so that an entry appended after it starts on its own
            // line.
            if (!line.endsWith('\n'))
                out += "\r\n";
        } else if (!replaced) {
            // The new entry takes the place of the first match, and further lines for that port
            // are left out, so no old duplicate can override it.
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
    // These devices count from 0, so port 3 becomes /dev/ttyS2.
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
#endif
}

} // namespace kt
