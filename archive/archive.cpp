#include "archive/archive.h"
#include "archive/archivesql.h"

#include "model/textfiles.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kt {

Q_LOGGING_CATEGORY(lcArchive, "kt.archive")

namespace {

QAtomicInt connectionCounter;

// The SQLite file before the driver opens it: a link or a node in its place is refused, and a new file is
// made readable by its owner alone (the journal SQLite keeps beside it takes the same mode). Empty when the
// file can be opened, else the reason.
QString prepareSqliteFile(const QString& path) {
    if (QString unsafe = unsafeTargetReason(path); !unsafe.isEmpty())
        return unsafe;
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0)
        ::close(fd);
    // EEXIST: the file is there; any other reason the driver's open reports in its own words.
    return {};
}

} // namespace

QString sqlErrorText(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (text.isEmpty())
        text = driver;
    else if (!driver.isEmpty() && !text.contains(driver))
        text = driver + QStringLiteral(": ") + text;
    return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}

ArchiveLocation ArchiveLocation::fromSettings(const ArchiveSettings& settings, const QString& sqlitePath,
                                              const QString& password) {
    ArchiveLocation location;
    location.backend = settings.backend;
    location.sqlitePath = sqlitePath;
    location.host = settings.host;
    location.port = settings.port;
    location.database = settings.database;
    location.user = settings.user;
    location.password = password;
    location.busyTimeoutMs = settings.lockWaitSeconds * 1000;
    location.lockTimeoutMs = settings.lockWaitSeconds * 1000;
    return location;
}

Archive::Archive(ArchiveLocation location)
    : m_location(std::move(location))
    , m_connection(QStringLiteral("kt_archive_%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
    , m_actor(systemUserName()) {}

Archive::~Archive() {
    close();
}

QString Archive::name() const {
    if (isSqlite())
        return QDir::toNativeSeparators(m_location.sqlitePath);
    return QStringLiteral("postgresql://%1@%2:%3/%4")
        .arg(m_location.user, m_location.host, QString::number(m_location.port), m_location.database);
}

void Archive::close() {
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_open = false;
}

QString Archive::failure(const QString& what, const QString& reason) {
    QString text = ArchiveTexts::tr("档案 %1：%2失败：%3").arg(name(), what, reason);
    qCWarning(lcArchive).noquote() << text;
    // Only closed here: the caller may still hold queries on the connection; the next open replaces it.
    if (QSqlDatabase::contains(m_connection))
        QSqlDatabase::database(m_connection, false).close();
    m_open = false;
    return text;
}

ArchiveWrite Archive::inTransaction(const QString& what, const std::function<QString(QSqlQuery&)>& work) {
    return whenOpen<ArchiveWrite>([&](ArchiveWrite& result) {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QSqlQuery query(db);
        QString reason;
        if (!query.exec(isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")))
            reason = sqlErrorText(query.lastError());
        if (reason.isEmpty())
            reason = work(query);
        if (reason.isEmpty() && !query.exec(QStringLiteral("COMMIT")))
            reason = sqlErrorText(query.lastError());
        if (!reason.isEmpty()) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            result.error = failure(what, reason);
            return;
        }
        result.ok = true;
    });
}

bool Archive::open(QString* error) {
    if (m_open)
        return true;
    close();
    const QString driver = isSqlite() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        const QString package =
            isSqlite() ? QStringLiteral("libqt6sql6-sqlite") : QStringLiteral("libqt6sql6-psql");
        *error = failure(ArchiveTexts::tr("打开"),
                         ArchiveTexts::tr("缺少 Qt 数据库驱动 %1（软件包 %2）").arg(driver, package));
        return false;
    }
    if (isSqlite() && m_location.creation == ArchiveLocation::Creation::Refused &&
        !QFileInfo::exists(m_location.sqlitePath)) {
        *error = failure(ArchiveTexts::tr("打开"), ArchiveTexts::tr("档案文件不存在"));
        return false;
    }
    if (isSqlite()) {
        if (const QString reason = prepareSqliteFile(m_location.sqlitePath); !reason.isEmpty()) {
            *error = failure(ArchiveTexts::tr("打开"), reason);
            return false;
        }
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connection);
    if (isSqlite()) {
        db.setDatabaseName(m_location.sqlitePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_location.busyTimeoutMs));
    } else {
        db.setHostName(m_location.host);
        db.setPort(m_location.port);
        db.setDatabaseName(m_location.database);
        db.setUserName(m_location.user);
        db.setPassword(m_location.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(m_location.connectTimeoutSeconds));
    }
    if (!db.open()) {
        *error = failure(ArchiveTexts::tr("打开"), sqlErrorText(db.lastError()));
        return false;
    }
    m_open = true;
    if (isSqlite()) {
        // Range reads of a year go through memory-mapped pages rather than a read call per page. The cache's
        // size reads the schema: under another program's lock it waits the one wait, and then opening ends
        // with the lock's reason rather than waiting again at each later step.
        QSqlQuery pragmas(db);
        for (const QString& sql : {QStringLiteral("PRAGMA mmap_size = 1073741824"),
                                   QStringLiteral("PRAGMA cache_size = -32768")}) {
            if (!pragmas.exec(sql)) {
                *error = failure(ArchiveTexts::tr("打开"), sqlErrorText(pragmas.lastError()));
                return false;
            }
        }
    } else {
        QSqlQuery timeouts(db);
        for (const QString& sql :
             {QStringLiteral("SET lock_timeout = %1").arg(m_location.lockTimeoutMs),
              QStringLiteral("SET statement_timeout = %1").arg(m_location.statementTimeoutMs)}) {
            if (!timeouts.exec(sql)) {
                *error = failure(ArchiveTexts::tr("打开"), sqlErrorText(timeouts.lastError()));
                return false;
            }
        }
    }
    if (!migrate(error) || !refuseForeignObjects(error))
        return false;
    qCInfo(lcArchive).noquote() << "archive open:" << name();
    return true;
}

} // namespace kt
