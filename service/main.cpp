// kt3650d: the collector service. Serves every recorder of the archive's register until it is stopped:
// live values every poll, new records every download period, the state of each recorder in the archive.
#include "archive/archive.h"
#include "archive/archivesettings.h"
#include "link/portmap.h"
#include "model/stopsignals.h"
#include "model/textfiles.h"
#include "monitor/collector.h"
#include "service/mqttoptions.h"
#include "service/mqttpublisher.h"
#include "service/serviceoptions.h"
#include "service/systemdnotify.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QSysInfo>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

#include <csignal>
#include <memory>
#include <optional>

namespace kt {
namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650d)
};
Q_LOGGING_CATEGORY(lcService, "kt.service")

// While the archive cannot be read at the start, the service tries again this often.
constexpr int kStartRetryMs = 10'000;

// The archive the options name: the SQLite file, or what archive.set in the program folder names
// (archive.sqlite there without one). Nothing with the reason when archive.set cannot be used.
std::optional<ArchiveLocation> archiveLocation(const ServiceOptions& options, QString* why) {
    if (!options.archiveFile.isEmpty())
        return ArchiveLocation::sqlite(QDir::current().absoluteFilePath(options.archiveFile));
    const QDir dir(options.programDir);
    ArchiveSettings settings;
    const QString path = dir.filePath(QStringLiteral("archive.set"));
    if (QFile::exists(path)) {
        QString error;
        const QByteArray content = readWholeFile(path, &error);
        const auto parsed = error.isEmpty() ? parseArchiveSet(content, &error) : std::nullopt;
        if (!parsed) {
            *why = Texts::tr("无法使用 %1：%2").arg(QDir::toNativeSeparators(path), error);
            return std::nullopt;
        }
        settings = *parsed;
    }
    return ArchiveLocation::fromSettings(settings, dir.filePath(QStringLiteral("archive.sqlite")), {});
}

// The English texts beside the program or where it is installed, for an English environment.
void loadTranslation(QTranslator& translator) {
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& folder :
         {dir + QStringLiteral("/translations"), dir + QStringLiteral("/../share/kt3650/translations")}) {
        if (translator.load(QLocale(), QStringLiteral("kt3650"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(&translator);
            return;
        }
    }
}

// The publisher the options ask for, its user and password read; nothing with the reason when they cannot
// be used.
std::optional<MqttSettings> mqttSettings(const ServiceOptions& options, QString* why) {
    std::optional<MqttSettings> settings = parseMqttUrl(options.mqttUrl);
    if (!settings) {
        *why = Texts::tr("--mqtt 的地址“%1”无效").arg(options.mqttUrl);
        return std::nullopt;
    }
    if (!options.mqttCredentials.isEmpty() && !readMqttCredentials(options.mqttCredentials, &*settings, why))
        return std::nullopt;
    settings->caFile = options.mqttCa;
    settings->site = options.mqttSite.isEmpty() ? QSysInfo::machineHostName() : options.mqttSite;
    return settings;
}

// The register's recorders for the publisher's discovery configs; a register that cannot be read leaves
// the configs as they are.
void publishRegister(Archive& archive, MqttPublisher* publisher) {
    if (!publisher)
        return;
    const ArchiveRegister registered = archive.registeredRecorders();
    if (!registered.ok) {
        qCWarning(lcService).noquote() << "register not read for MQTT:" << registered.error;
        return;
    }
    publisher->setRegister({registered.recorders.begin(), registered.recorders.end()});
}

int fail(const QString& reason, int status) {
    QTextStream(stderr) << "kt3650d: " << reason << '\n';
    return status;
}

} // namespace
} // namespace kt

int main(int argc, char** argv) {
    using namespace kt;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kt3650d"));
    QTranslator translator;
    loadTranslation(translator);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        QTextStream(stdout) << ServiceOptions::help();
        return 0;
    }
    if (arguments.contains(QStringLiteral("--version")) || arguments.contains(QStringLiteral("-v"))) {
        QTextStream(stdout) << "kt3650d " << KT_VERSION << '\n';
        return 0;
    }
    QString why;
    const std::optional<ServiceOptions> options = ServiceOptions::parse(arguments, &why);
    if (!options)
        return fail(why + u'\n' + ServiceOptions::usage(), 2);
    if (options->verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("kt.*.info=true\nkt.link.hex.debug=false"));
    const std::optional<ArchiveLocation> location = archiveLocation(*options, &why);
    if (!location)
        return fail(why, 2);

    Archive archive(*location);
    archive.setActor(QStringLiteral("kt3650d"));
    WatchSettings settings;
    settings.pollMs = options->pollMs;
    settings.downloadEveryMs = options->downloadEveryMs;
    settings.syncClock = options->syncClock;
    // The readings wait here, in the program folder, while the archive cannot be reached.
    ReadingSpool spool(QDir(options->programDir).filePath(QStringLiteral("kt3650d-spool.sqlite")));
    Collector collector(archive, settings,
                        PortMap::load(QDir(options->programDir).filePath(QStringLiteral("ports.set"))),
                        QSysInfo::machineHostName(), &spool);
    std::unique_ptr<MqttPublisher> publisher;
    if (!options->mqttUrl.isEmpty()) {
        const std::optional<MqttSettings> mqtt = mqttSettings(*options, &why);
        if (!mqtt)
            return fail(why, 2);
        publisher = std::make_unique<MqttPublisher>(*mqtt, QStringLiteral(KT_VERSION));
        if (!publisher->start(&why))
            return fail(Texts::tr("无法连接 MQTT 代理 %1：%2").arg(mqtt->broker(), why), 2);
        QObject::connect(&collector, &Collector::roundReported, publisher.get(),
                         &MqttPublisher::publishRound);
        collector.setBroker(mqtt->broker(), false);
        QObject::connect(publisher.get(), &MqttPublisher::connectedChanged, &collector,
                         [&collector, broker = mqtt->broker()](bool connected) {
                             collector.setBroker(broker, connected);
                         });
    }
    SystemdNotify notify;
    StopSignals stopSignals;

    QTimer retry;
    retry.setSingleShot(true);
    retry.setInterval(kStartRetryMs);
    const auto start = [&] {
        QString error;
        if (collector.start(&error)) {
            publishRegister(archive, publisher.get());
            notify.status(Texts::tr("%1 条线路，档案 %2").arg(collector.lineCount()).arg(archive.name()));
            qCInfo(lcService).noquote() << "serving" << collector.lineCount() << "lines of" << archive.name();
            return;
        }
        qCWarning(lcService).noquote()
            << "archive not readable, trying again in" << kStartRetryMs / 1000 << "s:" << error;
        notify.status(Texts::tr("档案无法读取：%1").arg(error));
        retry.start();
    };
    QObject::connect(&retry, &QTimer::timeout, start);
    // SIGTERM and SIGINT end the service after the exchange in progress; SIGHUP reads the register again.
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &app, [&](int signalNumber) {
        if (signalNumber == SIGHUP) {
            QString error;
            if (collector.reload(&error)) {
                publishRegister(archive, publisher.get());
                qCInfo(lcService).noquote() << "register read again:" << collector.lineCount() << "lines";
            } else {
                qCWarning(lcService).noquote() << "register not read again:" << error;
            }
            return;
        }
        notify.stopping();
        retry.stop();
        collector.stop();
        if (publisher)
            publisher->stop();
        app.quit();
    });
    notify.ready();
    QTimer::singleShot(0, &app, start);
    return QCoreApplication::exec();
}
