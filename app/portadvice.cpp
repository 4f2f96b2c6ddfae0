/*
 * Collects what the system knows about a serial device that did not open and turns it into advice
 * for the operator. Probing and wording are kept apart: probePortAccess fills a PortAccessFacts
 * from the device file, the account database and /proc, and portOpenAdvice works from that struct
 * alone. The group and permission checks exist on Unix builds only; elsewhere their fields keep
 * the defaults, so access never counts as denied.
 */
#include "app/portadvice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <QCoreApplication>
#include <vector>
#endif

namespace kt {

namespace {

// Gives the free functions below a static tr() with its own translation context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::PortAdvice)
};
#ifdef Q_OS_UNIX
// Asks about the running process, not the account database. The effective group is tested
// separately because getgroups() need not include it.
bool processHasGroup(gid_t gid) {
    if (getegid() == gid)
        return true;
    // A size of 0 returns the number of groups without writing any.
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int n = getgroups(count, groups.data());
    // On failure n is -1, so the loop is skipped and the answer is false.
    for (int i = 0; i < n; ++i) {
        if (groups[std::size_t(i)] == gid)
            return true;
    }
    return false;
}

// The primary group stands in the passwd entry and is usually not repeated in gr_mem, so both
// places are looked at.
bool groupListsUser(const group& g, const passwd& user) {
    if (user.pw_gid == g.gr_gid)
        return true;
    for (char** member = g.gr_mem; member && *member; ++member) {
        if (qstrcmp(*member, user.pw_name) == 0)
            return true;
    }
    return false;
}
#endif

// Without a /proc directory the list is empty and the answer is false.
bool modemManagerRuns() {
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isEmpty() || !entry.at(0).isDigit())
            continue;
        QFile comm(proc.filePath(entry + QStringLiteral("/comm")));
        // A process may end between the listing and this open; it is then skipped. trimmed()
        // removes the newline that ends comm.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "ModemManager")
            return true;
    }
    return false;
}
} // namespace

PortAccessFacts probePortAccess(const QString& device) {
    PortAccessFacts facts;
    facts.modemManagerRunning = modemManagerRuns();
    const QFileInfo info(device);
    facts.deviceExists = info.exists();
    facts.device = device;
    facts.deviceOwner = info.owner();
    facts.deviceGroup = info.exists() && !info.group().isEmpty() ? info.group() : QStringLiteral("dialout");
#ifdef Q_OS_UNIX
    // A missing file has an empty canonical path, so the given name is used instead.
    const QByteArray path = QFile::encodeName(info.exists() ? info.canonicalFilePath() : device);
    // errno is read straight after the failed access(); a failure other than EACCES does not count
    // as denied.
    facts.accessDenied = info.exists() && ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
    // The mask drops the file type: 020660 for a character device becomes 0660.
    if (struct stat st{}; info.exists() && ::stat(path.constData(), &st) == 0)
        facts.deviceMode = unsigned(st.st_mode) & 07777U;
    const passwd* user = getpwuid(geteuid());
    if (user)
        facts.userName = QString::fromLocal8Bit(user->pw_name);
    if (const group* g = getgrnam(facts.deviceGroup.toLocal8Bit().constData())) {
        facts.inGroupNow = processHasGroup(g->gr_gid);
        // Configured but not active now means that the login session predates the membership.
        facts.inGroupConfigured = facts.inGroupNow || (user && groupListsUser(*g, *user));
    }
#endif
    return facts;
}

QString portOpenAdvice(const PortAccessFacts& facts) {
    QStringList lines;
    // Joining a group helps only when it is one meant for serial ports and the device lets it read and write.
    static const QStringList serialGroups{QStringLiteral("dialout"), QStringLiteral("uucp"),
                                          QStringLiteral("tty")};
    // Both group bits are needed: 0660 gives 0060 and passes, 0640 gives 0040 and fails.
    const bool groupMayUse = serialGroups.contains(facts.deviceGroup) && (facts.deviceMode & 0060U) == 0060U;
    if (facts.accessDenied && !groupMayUse) {
        lines << Texts::tr("设备 %1 属于 %2:%3，权限 %4，用户 %5 无权读写：需由管理员授予访问权限"
                           "（例如一条 udev 规则，见 README）。")
                     .arg(facts.device, facts.deviceOwner, facts.deviceGroup,
                          QStringLiteral("%1").arg(facts.deviceMode, 4, 8, QLatin1Char('0')), facts.userName);
    } else if (facts.accessDenied) {
        const QString& group = facts.deviceGroup;
        // Tested first, since the probe sets inGroupConfigured as well whenever inGroupNow is
        // true.
        if (facts.inGroupNow)
            lines << Texts::tr("用户 %1 已在 %2 组中，但仍不能读写该设备，请检查设备的权限。")
                         .arg(facts.userName, group);
        else if (facts.inGroupConfigured)
            lines << Texts::tr("用户 %1 已加入 %2 组，但本次登录尚未生效：请注销后重新登录。")
                         .arg(facts.userName, group);
        else
            lines << Texts::tr("用户 %1 不在 %2 组中：执行 sudo adduser %1 %2，然后注销并重新登录。")
                         .arg(facts.userName, group);
    }
    if (facts.modemManagerRunning && facts.deviceExists)
        lines << Texts::tr("ModemManager 正在运行，它可能占用新插入的串口适配器"
                           "（sudo systemctl stop ModemManager 可停止它）。");
    return lines.join(u'\n');
}

} // namespace kt
