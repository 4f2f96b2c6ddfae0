/*
 * Works out the port, line speed, station and channel types of a connection from the command line
 * and the program folder's settings files. resolveConnection reads a file only when the command
 * line leaves something open that it could supply, and lets given options override it.
 * settingsFile and garbled word what is wrong with a file; such problems are collected as
 * warnings, and become a usage error only when no port can be had without the file. Nothing is
 * opened here: the result only describes the connection.
 */
#include "cli/connection.h"

#include "link/portmap.h"
#include "model/settingsfiles.h"
#include "model/textfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};
// A settings file of the program folder as read: its content, or why there is none ("未找到设置文件 …", the
// reason it cannot be read, or that it is garbled) in the operator's words.
struct SettingsRead {
    // Set for an empty file too; unset only when the file is missing or cannot be read.
    std::optional<QByteArray> content;
    // Also filled in by resolveConnection when the content was read but does not parse.
    QString problem;
    // Tells an absent file from an unusable one, which lead to different advice when the port is
    // left open.
    bool missing = false;
};

// exists() follows symbolic links and is false for a dangling one. The isSymLink() test sends that
// case on to the read, so that it is reported as unreadable and not as missing.
SettingsRead settingsFile(const QString& path) {
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {std::nullopt, Texts::tr("未找到设置文件 %1").arg(QDir::toNativeSeparators(path)), true};
    QString error;
    const QByteArray content = readWholeFile(path, &error);
    if (!error.isEmpty())
        return {std::nullopt,
                Texts::tr("无法读取设置文件 %1：%2").arg(QDir::toNativeSeparators(path), error)};
    return {content, {}};
}

QString garbled(const QString& path, const QString& expected) {
    return Texts::tr("设置文件 %1 内容无效（应为 %2），未使用").arg(QDir::toNativeSeparators(path), expected);
}
} // namespace

// Goes from the weakest source to the strongest: the defaults of Connection, then the files, then
// the options.
std::optional<Connection> resolveConnection(const CliArguments& arguments, const QString& programDir,
                                            QString* usageError) {
    Connection c;
    c.programDir = QDir(programDir).absolutePath();
    const QDir dir(c.programDir);
    const PortMap ports = PortMap::load(dir.filePath(QStringLiteral("ports.set")));

    // comm.set matters only for what the command line leaves open.
    std::optional<CommSettings> comm;
    // Declared outside the block because the port's error messages further down need its missing
    // flag and problem.
    SettingsRead commFile;
    if (arguments.port.isEmpty() || !arguments.baud) {
        const QString path = dir.filePath(QStringLiteral("comm.set"));
        commFile = settingsFile(path);
        if (commFile.content) {
            comm = parseCommSet(*commFile.content);
            if (!comm)
                commFile.problem = garbled(path, Texts::tr("一行“串口号,波特率”，如 1,9600"));
        }
        if (!commFile.problem.isEmpty())
            c.warnings << commFile.problem;
    }
    // ModSet.set gives the station and the channels' types; read unless the command line gives what the
    // command needs (info and clock show no readings, and need no types).
    const bool needsTypes = arguments.command == CliArguments::Command::Download ||
                            arguments.command == CliArguments::Command::Live ||
                            arguments.command == CliArguments::Command::Scan;
    // With --station, info and clock do not read the file at all, so a missing ModSet.set gives
    // them no warning.
    if (!arguments.station || (needsTypes && !arguments.types)) {
        const QString path = dir.filePath(QStringLiteral("ModSet.set"));
        SettingsRead modFile = settingsFile(path);
        if (modFile.content) {
            // A file that does not parse changes none of the three values; they stay as Connection
            // sets them.
            if (const auto defaults = parseModSet(*modFile.content)) {
                c.station = defaults->stationAddress;
                c.sensor1Type = defaults->sensor1Type;
                c.sensor2Type = defaults->sensor2Type;
            } else {
                modFile.problem = garbled(path, Texts::tr("一行“通道1类型,通道2类型,站号”，如 1,2,2"));
            }
        }
        if (!modFile.problem.isEmpty())
            c.warnings << modFile.problem;
    }
    // Applied after the file, so that the options win.
    if (arguments.types) {
        c.sensor1Type = arguments.types->first;
        c.sensor2Type = qint16(arguments.types->second);
    }
    if (arguments.station)
        c.station = *arguments.station;
    // Tested on the merged value: 1 and 250 pass, 0 and 251 end as a usage error.
    if (c.station < 1 || c.station > 250) {
        *usageError =
            Texts::tr("ModSet.set 中的设备地址 %1 不在 1 到 250 之间，请用 --station 指定").arg(c.station);
        return std::nullopt;
    }

    // A rate of zero or less in comm.set is passed over and leaves the default of Connection.
    if (arguments.baud)
        c.baud = *arguments.baud;
    else if (comm && comm->baudRate > 0)
        c.baud = comm->baudRate;

    // Takes "com3" as well as "COM3". At most three digits match, so toInt() cannot overflow;
    // "COM1000" falls through to the error at the end, having no slash either.
    static const QRegularExpression comName(QStringLiteral("^COM([0-9]{1,3})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString port = arguments.port.trimmed();
    if (port.isEmpty()) {
        // Three separate messages, since the remedy differs: no file, a file that gave no
        // settings, and a file with a port number below 1.
        if (!comm && commFile.missing) {
            *usageError = Texts::tr("未指定串口：请用 --port 指定，或在 %1 中提供 comm.set")
                              .arg(QDir::toNativeSeparators(c.programDir));
            return std::nullopt;
        }
        if (!comm) {
            *usageError = Texts::tr("未指定串口：%1；请用 --port 指定，或改正该文件").arg(commFile.problem);
            return std::nullopt;
        }
        if (comm->commPortNumber < 1) {
            *usageError =
                Texts::tr("未指定串口：%1 中的串口号 %2 无效（从 1 开始）；请用 --port 指定，或改正该文件")
                    .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("comm.set"))),
                         QString::number(comm->commPortNumber));
            return std::nullopt;
        }
        // The number is kept beside the device that ports.set maps it to.
        c.portNumber = comm->commPortNumber;
        c.device = ports.deviceFor(c.portNumber);
    } else if (const auto match = comName.match(port); match.hasMatch()) {
        c.portNumber = match.captured(1).toInt();
        // "COM0" fits the pattern and is refused only here.
        if (c.portNumber < 1) {
            *usageError = Texts::tr("--port “%1”：COM 编号从 1 开始").arg(port);
            return std::nullopt;
        }
        c.device = ports.deviceFor(c.portNumber);
    } else if (port.contains(u'/')) {
        // A path is used as given: ports.set is not consulted and portNumber keeps its default.
        c.device = port;
    } else {
        *usageError = Texts::tr("--port “%1”应为设备路径（如 /dev/ttyUSB0）或 COMn").arg(port);
        return std::nullopt;
    }
    return c;
}

} // namespace kt
