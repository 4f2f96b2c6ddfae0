#include "app/portadvice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <QCoreApplication>
#include <vector>
#endif

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::PortAdvice)
};
#ifdef Q_OS_UNIX
bool processHasGroup(gid_t gid) {
    if (getegid() == gid)
        return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int n = getgroups(count, groups.data());
    for (int i = 0; i < n; ++i) {
        if (groups[std::size_t(i)] == gid)
            return true;
    }
    return false;
}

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

bool modemManagerRuns() {
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isEmpty() || !entry.at(0).isDigit())
            continue;
        QFile comm(proc.filePath(entry + QStringLiteral("/comm")));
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
    facts.deviceGroup = info.exists() && !info.group().isEmpty() ? info.group() : QStringLiteral("dialout");
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(info.exists() ? info.canonicalFilePath() : device);
    facts.accessDenied = info.exists() && ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
    const passwd* user = getpwuid(geteuid());
    if (user)
        facts.userName = QString::fromLocal8Bit(user->pw_name);
    if (const group* g = getgrnam(facts.deviceGroup.toLocal8Bit().constData())) {
        facts.inGroupNow = processHasGroup(g->gr_gid);
        facts.inGroupConfigured = facts.inGroupNow || (user && groupListsUser(*g, *user));
    }
#endif
    return facts;
}

QString portOpenAdvice(const PortAccessFacts& facts) {
    QStringList lines;
    if (facts.accessDenied) {
        const QString& group = facts.deviceGroup;
        if (facts.inGroupNow)
            lines << Texts::tr("用户 %1 已在 %2 组中，但该设备不允许此组读写，请检查设备的权限。")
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
