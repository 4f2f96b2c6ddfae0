/*
 * Turns the service's command line into a ServiceOptions, or into a reason in the operator's words
 * at the first thing found wrong. parse() walks the arguments once and checks each value as it
 * meets it; the rules between options are tested only after the walk, so the options may come in
 * any order. The usage and help texts are fixed strings that repeat the defaults set in the header
 * and the shortest duration is repeated in an error text, so a change to one of these numbers has
 * to be made in both places.
 */
#include "service/serviceoptions.h"

#include "monitor/duration.h"
#include "service/mqttoptions.h"

#include <QCoreApplication>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650d)
};
// The shortest poll period: a round of a full line at 9600 bit/s takes about a second.
constexpr std::int64_t kShortestPollMs = 1000;
} // namespace

QString ServiceOptions::usage() {
    return Texts::tr("用法：kt3650d --dir 目录 (--archive 文件 | --archive-set) [--poll 60s] "
                     "[--download-every 1h] [--sync-clock] [--verbose] [--mqtt mqtt[s]://主机:端口 "
                     "[--mqtt-credentials 文件] [--mqtt-ca 文件] [--mqtt-site 名称]]");
}

QString ServiceOptions::help() {
    return usage() + QStringLiteral("\n\n") +
           Texts::tr("  --dir DIR              程序目录：archive.set、archive.sqlite、ports.set\n"
                     "  --archive FILE         SQLite 档案\n"
                     "  --archive-set          程序目录中 archive.set 指定的档案\n"
                     "  --poll SPAN            读取当前值的周期，如 30s、5min（默认 60s）\n"
                     "  --download-every SPAN  下载新记录的周期（默认 1h）\n"
                     "  --sync-clock           时钟偏差超过 2 秒时按本机时间校准，每台每天至多一次\n"
                     "  --verbose              输出 kt.* 日志的详细信息\n"
                     "  --mqtt URL             向 MQTT 代理发布当前值与状态，如 mqtt://localhost:1883、"
                     "mqtts://broker:8883\n"
                     "  --mqtt-credentials FILE  用户名（第一行）与密码（第二行），文件权限须为 600\n"
                     "  --mqtt-ca FILE         mqtts 的 CA 证书（默认用系统的）\n"
                     "  --mqtt-site NAME       主题中的现场名（默认本机主机名）\n"
                     "  -h, --help             本说明\n"
                     "  -v, --version          版本\n");
}

std::optional<ServiceOptions> ServiceOptions::parse(const QStringList& arguments, QString* why) {
    ServiceOptions o;
    // Refusals leave through here. It writes *why without testing the pointer, so the caller must
    // pass a real one; on success *why keeps what it held.
    const auto fail = [why](const QString& reason) -> std::optional<ServiceOptions> {
        *why = reason;
        return std::nullopt;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments.at(i);
        if (option == u"--archive-set") {
            o.archiveSet = true;
            continue;
        }
        if (option == u"--sync-clock") {
            o.syncClock = true;
            continue;
        }
        if (option == u"--verbose") {
            o.verbose = true;
            continue;
        }
        // The options that need a value. One added here needs a branch of its own below as well,
        // or it falls to the last else and its value is read as a duration.
        static const QStringList kValued{"--dir",  "--archive",          "--poll",    "--download-every",
                                         "--mqtt", "--mqtt-credentials", "--mqtt-ca", "--mqtt-site"};
        if (!kValued.contains(option))
            return fail(Texts::tr("未知选项 %1").arg(option));
        if (i + 1 >= arguments.size())
            return fail(Texts::tr("%1 需要一个值").arg(option));
        // Steps onto the value, so that the loop's own increment lands on the next option. An
        // option given twice keeps its last value.
        const QString& value = arguments.at(++i);
        if (option == u"--dir") {
            o.programDir = value;
        } else if (option == u"--archive") {
            o.archiveFile = value;
        } else if (option == u"--mqtt") {
            if (!parseMqttUrl(value))
                return fail(Texts::tr("--mqtt 的地址“%1”无效（如 mqtt://主机:1883 或 mqtts://主机:8883）")
                                .arg(value));
            o.mqttUrl = value;
        } else if (option == u"--mqtt-credentials") {
            o.mqttCredentials = value;
        } else if (option == u"--mqtt-ca") {
            o.mqttCa = value;
        } else if (option == u"--mqtt-site") {
            o.mqttSite = value;
        } else {
            // Only --poll and --download-every get this far, and both share the lower limit: 999
            // ms is refused, 1000 ms accepted.
            const std::optional<std::int64_t> ms = durationMs(value);
            if (!ms || *ms < kShortestPollMs)
                return fail(Texts::tr("%1 的时长“%2”无效（如 30s、5min、1h，至少 1 秒）").arg(option, value));
            (option == u"--poll" ? o.pollMs : o.downloadEveryMs) = *ms;
        }
    }
    if (o.programDir.isEmpty())
        return fail(Texts::tr("需要 --dir 目录"));
    // Refuses both wrong cases with one comparison: with neither option the two sides are true,
    // with both options they are false. Only one of the two given makes them differ.
    if (o.archiveFile.isEmpty() == !o.archiveSet)
        return fail(Texts::tr("需要 --archive 文件 或 --archive-set 之一"));
    // These three only refine a broker connection, so without --mqtt they are refused rather than
    // silently ignored.
    if (o.mqttUrl.isEmpty() && !(o.mqttCredentials.isEmpty() && o.mqttCa.isEmpty() && o.mqttSite.isEmpty()))
        return fail(Texts::tr("--mqtt-credentials、--mqtt-ca 与 --mqtt-site 需要 --mqtt"));
    return o;
}

} // namespace kt
