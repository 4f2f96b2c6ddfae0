// A second process for the archive's reliability tests, run by them:
//   kt-archive-tool import PATH COUNT FIRST [--fsize BYTES] [--as-nobody]
//   kt-archive-tool pgimport SOCKETDIR PORT DATABASE USER COUNT FIRST     (password from KT_ARCHIVE_PASSWORD)
//   kt-archive-tool lock PATH        (holds a write lock on the SQLite file until stdin closes)
// An import prints "started" before it begins and then "ok ADDED PRESENT UNREADABLE" or "error REASON".
#include "archive/archive.h"
#include "tests/archive/archivetables.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

using namespace kt;

namespace {
int report(const ArchiveImport& result) {
    if (result.ok)
        std::printf("ok %d %d %d\n", result.added, result.present, result.unreadable);
    else
        std::printf("error %s\n", qPrintable(result.error));
    std::fflush(stdout);
    return result.ok ? 0 : 1;
}

void started() {
    std::printf("started\n");
    std::fflush(stdout);
}

int importSqlite(const QStringList& args) {
    const QString path = args.at(0);
    const int count = args.at(1).toInt();
    const qint64 first = args.at(2).toLongLong();
    const qsizetype fsize = args.indexOf(QStringLiteral("--fsize"));
    if (fsize >= 0) {
        // Writes beyond the limit fail with EFBIG instead of ending the process, as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t bytes = args.at(fsize + 1).toULongLong();
        const rlimit limit{bytes, bytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
    }
    if (args.contains(QStringLiteral("--as-nobody")) && geteuid() == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            return 3;
    }
    Archive archive(ArchiveLocation::sqlite(path));
    const RecordTable table = makeTable(count, first);
    started();
    return report(archive.import(QStringLiteral("COM1-2号站"), table));
}

int importPostgres(const QStringList& args) {
    ArchiveLocation location;
    location.backend = ArchiveSettings::Backend::PostgreSql;
    location.host = args.at(0);
    location.port = args.at(1).toInt();
    location.database = args.at(2);
    location.user = args.at(3);
    location.password = qEnvironmentVariable("KT_ARCHIVE_PASSWORD");
    Archive archive(location);
    const RecordTable table = makeTable(args.at(4).toInt(), args.at(5).toLongLong());
    QString error;
    if (!archive.open(&error)) {
        std::printf("error %s\n", qPrintable(error));
        return 1;
    }
    started();
    // Both processes are told to go at once by a line on stdin, so that their imports overlap.
    std::string go;
    std::getline(std::cin, go);
    return report(archive.import(QStringLiteral("COM1-2号站"), table));
}

int holdLock(const QString& path) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(path);
    if (!db.open())
        return 2;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
        std::printf("error %s\n", qPrintable(query.lastError().text()));
        return 2;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    query.exec(QStringLiteral("ROLLBACK"));
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return 2;
    const QString command = args.takeFirst();
    if (command == u"import" && args.size() >= 3)
        return importSqlite(args);
    if (command == u"pgimport" && args.size() >= 6)
        return importPostgres(args);
    if (command == u"lock" && args.size() == 1)
        return holdLock(args.at(0));
    return 2;
}
