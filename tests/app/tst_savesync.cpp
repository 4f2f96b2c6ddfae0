// A safe save puts its bytes on the disk before the rename makes them the file: after a crash or a power
// cut the file holds either its old content or the whole new one. The test binary stands between the
// program and the C library's fsync, fdatasync and rename, and records the order of the calls.
#include "app/rawdatacommands.h"
#include "tests/support/programrig.h"

#include <QFileInfo>
#include <QTest>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool g_tracing = false;
QStringList g_calls; // "sync PATH", "rename FROM TO", in the order they came

QString pathOfDescriptor(int fd) {
    return QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
}

template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

void traceSync(int fd) {
    if (g_tracing)
        g_calls << QStringLiteral("sync ") + pathOfDescriptor(fd);
}

} // namespace

extern "C" int fsync(int fd) {
    traceSync(fd);
    static const auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    traceSync(fd);
    static const auto real = next<int (*)(int)>("fdatasync");
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    if (g_tracing)
        g_calls << QStringLiteral("rename %1 %2").arg(QFile::decodeName(from), QFile::decodeName(to));
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

using namespace kt;

class TestSaveSync : public QObject {
    Q_OBJECT

private slots:
    // A page download from the recorder, then "保存原始数据": the temporary file is synced before it is
    // renamed over the target.
    void rawDataIsOnTheDiskBeforeTheRename() {
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start({"--records", "20"}), qPrintable(rig.why));
        rig.model.trigger("cmdPoint");
        rig.model.trigger("CmdReadByPage");
        QVERIFY(!rig.model.text("txtReceive").isEmpty());
        const QString path = QFileInfo(rig.file("raw.txt")).absoluteFilePath();
        rig.controller->rawData().setPathChooser([&](const PathRequest&) { return path; });
        g_calls.clear();
        g_tracing = true;
        rig.model.trigger("cmdSaveRaw");
        g_tracing = false;
        QCOMPARE(rig.fileContent("raw.txt"), rig.model.text("txtReceive").toUtf8());

        const qsizetype renamed = g_calls.indexOf(
            QRegularExpression(QStringLiteral("^rename \\S+ %1$").arg(QRegularExpression::escape(path))));
        QVERIFY2(renamed >= 0, qPrintable(g_calls.join(u'\n')));
        const QString temporary = g_calls.at(renamed).section(u' ', 1, 1);
        QVERIFY(temporary != path);
        QVERIFY2(g_calls.mid(0, renamed).contains(QStringLiteral("sync ") + temporary),
                 qPrintable(g_calls.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestSaveSync)
#include "tst_savesync.moc"
