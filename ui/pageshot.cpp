// Pictures of the main window's pages at work, for the documentation: the program assembled as it runs,
// without the login, against a recorder (normally the simulator) on COM1.
// Usage: kt3650-pageshot SERIAL_DEVICE OUTPUT_FOLDER [--workspace|--limits] [--lang=en]
// With --workspace: the whole record memory downloaded, decoded and shown on "记录分析" (workspace.png).
// With --limits: a cold store's range judged against its limits (workspace-limits.png) and the first page
// of its report, signed twice (report.png).
// With --lang=en: the English interface, each picture named with "-en" (livepage-en.png).
#include "app/languagesetting.h"
#include "app/linkpresenter.h"
#include "app/maincontroller.h"
#include "app/mainmodel.h"
#include "archive/archive.h"
#include "link/link.h"
#include "link/qtserialport.h"
#include "login/passwordhash.h"
#include "model/language.h"
#include "model/sitesetting.h"
#include "ui/mainwindow.h"
#include "ui/recordchartview.h"
#include "ui/recordsworkspacepage.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <cmath>
#include <cstdio>

using namespace kt;

namespace {
void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

// Areas that received text paint a moment later (at most every 40 ms): the picture waits for them.
constexpr int kSettleMs = 150;

bool savePicture(QWidget& window, const QString& path) {
    QEventLoop settle;
    QTimer::singleShot(kSettleMs, &settle, &QEventLoop::quit);
    settle.exec();
    const bool saved = window.grab().save(path);
    std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}
// A cold store's day and a half, a reading a minute: 2 to 8 °C with the door opened three times, and the
// humidity beside it.
RecordTable coldStoreRecords() {
    RecordTable t;
    t.channelTypes = {1, 2};
    t.values = {{}, {}};
    const std::int64_t start = QDateTime(QDate(2026, 12, 29), QTime(6, 0), Qt::UTC).toSecsSinceEpoch();
    for (int i = 0; i < 36 * 60; ++i) {
        double temperature = 4.6 + 1.2 * std::sin(i * 2 * M_PI / 1440) + 0.3 * std::sin(i * 0.07);
        for (const int door : {9 * 60 + 10, 15 * 60 + 40, 1440 + 11 * 60}) {
            const int after = 360 + i - door;
            if (after >= 0 && after < 70)
                temperature += 4.8 * std::exp(-after / 35.0) * std::min(1.0, after / 6.0);
        }
        t.numbers << i + 1;
        t.times << start + 60LL * i;
        t.timeTexts << QString();
        t.values[0] << std::round(temperature * 100) / 100;
        t.values[1] << std::round((72 + 8 * std::cos(i * 0.004) - (temperature - 4.6) * 1.5) * 100) / 100;
    }
    return t;
}
// Two accounts of the program folder, each with a password made for this run, and their names.
struct Signer {
    QString account;
    QString meaning;
    QString password;
};
QVector<Signer> writeSigners(const QString& programDir) {
    QVector<Signer> signers{{QStringLiteral("zhang"), QStringLiteral("编写"), QUuid::createUuid().toString()},
                            {QStringLiteral("li"), QStringLiteral("审核"), QUuid::createUuid().toString()}};
    QByteArray accounts;
    for (const Signer& s : signers)
        accounts += "\"" + s.account.toUtf8() + "\",\"" + hashPassword(s.password).toUtf8() + "\"\r\n";
    writeFile(QDir(programDir).filePath(QStringLiteral("login.set")), accounts);
    writeFile(QDir(programDir).filePath(QStringLiteral("fullnames.set")),
              QStringLiteral("\"zhang\",\"张明\"\r\n\"li\",\"李华\"\r\n").toUtf8());
    return signers;
}

// "生成报告" of the records shown (kept in the archive too), signed twice in the window's way; the first
// page of the PDF as written after the signing as a picture (pdftoppm of poppler-utils).
bool reportPicture(MainController& controller, const RecordTable& records, const QString& pdf,
                   const QString& png) {
    const QString programDir = controller.environment().programDir;
    QString error;
    if (!writeSite(programDir, QStringLiteral("华东冷链 3 号库"), &error)) {
        std::fprintf(stderr, "no site: %s\n", qPrintable(error));
        return false;
    }
    {
        Archive archive(ArchiveLocation::sqlite(QDir(programDir).filePath(QStringLiteral("archive.sqlite"))));
        if (const ArchiveImport kept = archive.import(QStringLiteral("冷库一号"), records); !kept.ok) {
            std::fprintf(stderr, "no archive: %s\n", qPrintable(kept.error));
            return false;
        }
    }
    controller.reports().originOfArchive(QStringLiteral("archive.sqlite"));
    const ReportOutcome report = controller.reports().writeReport(pdf, false);
    if (!report.written) {
        std::fprintf(stderr, "no report: %s\n", qPrintable(report.error));
        return false;
    }
    for (const Signer& s : writeSigners(programDir)) {
        controller.archive().setActor(s.account);
        const SignedReport signed_ = controller.reports().signLastReport(s.meaning, s.password);
        if (signed_.step.end != SigningStep::End::Signed || !signed_.rewriteError.isEmpty()) {
            std::fprintf(stderr, "not signed: %s%s\n", qPrintable(signed_.step.reason),
                         qPrintable(signed_.rewriteError));
            return false;
        }
    }
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"),
                  QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                  QStringLiteral("-singlefile"), pdf, QString(png).chopped(4)});
    const bool saved = render.waitForFinished(60000) && render.exitCode() == 0;
    std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", qPrintable(png));
    return saved;
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The report's footer names the program as the window does.
    QCoreApplication::setApplicationName(QStringLiteral("kt3650"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KT_VERSION));
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool english = args.removeAll(QStringLiteral("--lang=en")) > 0;
    const bool workspace = args.removeAll(QStringLiteral("--workspace")) > 0;
    const bool limits = args.removeAll(QStringLiteral("--limits")) > 0;
    if (args.size() != 2 || (workspace && limits)) {
        std::fprintf(stderr, "usage: %s SERIAL_DEVICE OUTPUT_FOLDER [--workspace|--limits] [--lang=en]\n",
                     argv[0]);
        return 2;
    }
    const InstalledTranslation translation(english ? Language::English : Language::Chinese,
                                           QCoreApplication::applicationDirPath());
    if (!translation.problems().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(translation.problems().join(u'\n')));
        return 1;
    }
    const QString device = args.at(0);
    const QDir outDir(args.at(1));
    // The pictures of the English interface are named apart: "livepage-en.png" beside "livepage.png".
    const auto picture = [&outDir, english](const QString& name) {
        return outDir.filePath(
            english ? QString(name).replace(QLatin1String(".png"), QLatin1String("-en.png")) : name);
    };

    QTemporaryDir programDir;
    writeFile(programDir.filePath("comm.set"), "1,9600\r\n");
    writeFile(programDir.filePath("ModSet.set"), "3,2,2\r\n");
    if (english) // the language choice on "仪器设置" shows the language of the pictures
        writeFile(programDir.filePath(kLanguageFileName), languageSetLine(LanguageChoice::English));
    QtSerialPortService port(PortMap({{1, device}}));
    MainModel model;
    Link link(port);
    LinkPresenter linkView(model, link);
    MainController controller(model, link, ProgramEnvironment{programDir.path()});
    MainWindow window(model, [&controller] { controller.shutdown(); });
    RecordsWorkspacePage* workspacePage = addRecordsWorkspace(window, controller);
    LanguageSetting languageSetting(model, ProgramEnvironment{programDir.path()}, translation.language());
    window.attachLanguageSetting(languageSetting);
    if (!limits)
        controller.Form_Load(); // the limits picture needs no port
    window.show();

    bool ok = true;
    if (limits) {
        QTimer::singleShot(0, &window, [&] {
            window.resize(1100, 760);
            model.setText("txtRecInt", "60");
            ChannelProfile temperature;
            temperature.place = QStringLiteral("冷库 2 号 上层");
            temperature.low = 2;
            temperature.high = 8;
            temperature.alarmDelayMinutes = 30;
            ChannelProfile humidity;
            humidity.low = 55;
            humidity.high = 85;
            const RecordTable records = coldStoreRecords();
            controller.workspace().show(
                records,
                QCoreApplication::translate("kt::ArchiveCommands", "档案“%1” %2 至 %3")
                    .arg(QStringLiteral("冷库一号"), QStringLiteral("2026-12-29 06:00"),
                         QStringLiteral("2026-12-30 17:59")),
                std::nullopt, {{temperature}, {humidity}}, QStringLiteral("冷库一号"));
            model.setCurrentPage(MainController::kWorkspacePage);
            auto* details = workspacePage->findChild<QTabWidget*>(QStringLiteral("workspaceDetails"));
            details->setCurrentIndex(1);
            QTest::qWait(200);
            ok &= savePicture(window, picture(QStringLiteral("workspace-limits.png")));
            ok &= reportPicture(controller, records, programDir.filePath(QStringLiteral("report.pdf")),
                                picture(QStringLiteral("report.png")));
            window.close();
        });
        QApplication::exec();
        return ok ? 0 : 1;
    }
    if (workspace) {
        QTimer::singleShot(0, &window, [&] {
            window.resize(1000, 720);
            model.trigger("cmdPoint");
            model.trigger("cmdReadInterv");
            model.trigger("CmdReadByPage");
            model.trigger("Command3");
            model.setCurrentPage(MainController::kWorkspacePage);
            // The last six hours on screen: the lines, and the statistics of the range beside those of all.
            RecordChartView& chart = workspacePage->chart();
            chart.showTimeRange(chart.visibleTo() - 6 * 3600, chart.visibleTo());
            QTest::qWait(300); // the range statistics follow once the zoom rests
            QTest::mouseMove(chart.viewport(), chart.viewport()->rect().center());
            ok &= savePicture(window, picture(QStringLiteral("workspace.png")));
            window.close();
        });
        QApplication::exec();
        return ok ? 0 : 1;
    }
    QTimer::singleShot(0, &window, [&] {
        model.setCurrentPage(0);
        model.trigger("comDoOnce");
        ok &= savePicture(window, picture(QStringLiteral("livepage.png")));

        // A station that does not answer: the note names it, the values of the reading before are greyed,
        // the port's state stays beside the note.
        model.setText("txtStationID", "5");
        model.trigger("comDoOnce");
        ok &= savePicture(*window.statusBar(), picture(QStringLiteral("statusbar.png")));
        ok &= savePicture(window, picture(QStringLiteral("noreply.png")));
        model.setText("txtStationID", "2");

        model.setCurrentPage(1);
        model.trigger("cmdTimeRead");
        model.trigger("cmdReadInterv");
        ok &= savePicture(window, picture(QStringLiteral("settingspage.png")));
        model.trigger("cmdDetectPorts");
        ok &= savePicture(window, picture(QStringLiteral("portdetection.png")));

        // 读记录信息 gives the pointer and the page count that the page download then reads in full.
        model.setCurrentPage(2);
        model.trigger("cmdPoint");
        model.trigger("CmdReadByPage");
        model.trigger("Command3");
        model.setCurrentInnerPage(0);
        ok &= savePicture(window, picture(QStringLiteral("recordspage.png")));
        window.close();
    });
    QApplication::exec();
    return ok ? 0 : 1;
}
