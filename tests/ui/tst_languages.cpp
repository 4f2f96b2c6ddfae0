// Both windows in each language: every visible text of the login window, the main window's pages and the
// records workspace walked widget by widget. In English no Chinese character is left; in Chinese no English
// word appears outside the login window (whose captions the original layout has in English) and the proper
// names and units. The model and the files keep the source texts whatever the window shows.
#include "app/languagesetting.h"
#include "app/linkpresenter.h"
#include "app/logincontroller.h"
#include "app/maincontroller.h"
#include "app/mainmodel.h"
#include "app/recordsworkspace.h"
#include "link/link.h"
#include "login/credentialstore.h"
#include "model/language.h"
#include "model/measurementtypes.h"
#include "records/analysissummary.h"
#include "records/decodedtable.h"
#include "records/downloadcheck.h"
#include "tests/support/fakeserialport.h"
#include "ui/auditdialog.h"
#include "ui/loginwindow.h"
#include "ui/mainwindow.h"
#include "ui/recordsworkspacepage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <memory>

using namespace kt;

namespace {

class EmptyKeyring : public CredentialStore {
public:
    void readPassword(const QString&, ReadDone done) override { done({ReadStatus::NotFound, {}, {}}); }
    bool writePassword(const QString&, const QString&, QString*) override { return true; }
};

const QRegularExpression
    kChinese(QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));

// Latin words a Chinese text may hold: names of products, files, formats and ports, units and quantities
// written the same in both languages, the language chooser's own name, paths.
const QRegularExpression kAllowedLatin(
    QStringLiteral("KT3650|Tarvelin|EXCEL|CSV|PNG|COM\\d*|comm\\.set|ModSet\\.set|ports\\.set|login\\.set|"
                   "\\(ms\\)|LUX|%RH|ppm|ug/m3|NH3|H2S|PM2\\.5|pm2\\.5|PT100|English|Language|"
                   "\\b[VA]\\b|(/[\\w.\\-]+)+/?"));
const QRegularExpression kLatinLetter(QStringLiteral("[A-Za-z]"));

QString plain(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// What a widget shows or tells assistive tools: its text, title, items, tips and names.
QStringList textsOf(QWidget* w) {
    QStringList texts{w->toolTip(), w->accessibleName(), w->accessibleDescription(), w->whatsThis()};
    if (w->isWindow())
        texts << w->windowTitle();
    if (auto* label = qobject_cast<QLabel*>(w))
        texts << plain(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        texts << button->text();
    if (auto* group = qobject_cast<QGroupBox*>(w))
        texts << group->title();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        texts << edit->text() << edit->placeholderText();
    if (auto* area = qobject_cast<QPlainTextEdit*>(w))
        texts << area->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i) << tabs->tabToolTip(i);
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
        const QAbstractItemModel* model = view->model();
        for (int c = 0; c < model->columnCount(); ++c)
            texts << model->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < std::min(model->rowCount(), 20); ++r) {
            texts << model->headerData(r, Qt::Vertical).toString();
            for (int c = 0; c < model->columnCount(); ++c)
                texts << model->index(r, c).data().toString();
        }
    }
    texts.removeAll(QString());
    return texts;
}

// Every text shown by the window, each tab of each tab set brought to the front in turn.
QStringList visibleTexts(QWidget* window) {
    QStringList texts;
    const auto collect = [&] {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets << window;
        for (QWidget* w : std::as_const(widgets)) {
            if (w->isVisible())
                texts << textsOf(w);
        }
    };
    collect();
    // A tab set inside a page of another (the workspace's details on "记录分析") shows its pages only with
    // that page in front: each tab set of the window is brought into view first.
    const auto bringIntoView = [](QWidget* widget) {
        for (QWidget* inner = widget; inner->parentWidget(); inner = inner->parentWidget()) {
            if (auto* outer = qobject_cast<QStackedWidget*>(inner->parentWidget()))
                outer->setCurrentWidget(inner);
        }
    };
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        bringIntoView(tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            collect();
        }
    }
    texts.removeDuplicates();
    return texts;
}

QStringList withChinese(const QStringList& texts, const QStringList& allowed) {
    QStringList found;
    for (const QString& text : texts) {
        if (text.contains(kChinese) && !allowed.contains(text))
            found << text;
    }
    return found;
}

QStringList withEnglish(const QStringList& texts) {
    QStringList found;
    for (const QString& text : texts) {
        QString rest = text;
        rest.remove(kAllowedLatin);
        if (rest.contains(kLatinLetter))
            found << text;
    }
    return found;
}

RecordTable twoChannelRecords() {
    RecordTable t;
    t.channelTypes = {3, 2};
    t.values = {{}, {}};
    const std::int64_t start = QDateTime(QDate(2024, 5, 17), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    for (int i = 0; i < 30; ++i) {
        t.numbers << i + 1;
        t.times << start + 60 * i;
        t.timeTexts << QString();
        t.values[0] << 20 + i / 10.0;
        t.values[1] << 60 - i / 10.0;
    }
    return t;
}

} // namespace

class LanguagesTest : public QObject {
    Q_OBJECT

    // The program as it starts, in one language: the translators first, then the windows.
    struct Program {
        explicit Program(Language language)
            : translation(language, qEnvironmentVariable("KT_BIN_DIR")) {}
        InstalledTranslation translation;
        QTemporaryDir dir;
        MainModel model;
        FakeSerialPort port;
        Link link{port};
        LinkPresenter linkView{model, link};
        MainController controller{model, link, ProgramEnvironment{dir.path()}};
        LanguageSetting setting{model, ProgramEnvironment{dir.path()}, translation.language()};
        EmptyKeyring keyring;
        LoginController login{ProgramEnvironment{dir.path()}, keyring};
        std::unique_ptr<LoginWindow> loginWindow;
        std::unique_ptr<MainWindow> window;

        void open() {
            // Channel 1 soil moisture, channel 2 air humidity, station 2.
            QFile modSet(dir.filePath(QStringLiteral("ModSet.set")));
            QVERIFY(modSet.open(QIODevice::WriteOnly));
            modSet.write("3,2,2\r\n");
            modSet.close();
            loginWindow = std::make_unique<LoginWindow>(login, [] {});
            loginWindow->show();
            window = std::make_unique<MainWindow>(model);
            addRecordsWorkspace(*window, controller);
            window->attachLanguageSetting(setting);
            controller.Form_Load();
            // Judged against limits, so that the statistics, the excursions and the daily table have their
            // channels' columns.
            ChannelProfile soil;
            soil.high = 21.5;
            ChannelProfile air;
            air.low = 58;
            controller.workspace().show(twoChannelRecords(),
                                        QCoreApplication::translate("kt::RecordsWorkspace", "数据源"), 30,
                                        {{soil}, {air}});
            window->resize(1000, 720);
            window->show();
        }
    };

private slots:
    void englishShowsNoChineseCharacter() {
        Program program(Language::English);
        QCOMPARE(program.translation.language(), Language::English);
        QVERIFY2(program.translation.problems().isEmpty(),
                 qPrintable(program.translation.problems().join(u'\n')));
        program.open();
        QVERIFY(QTest::qWaitForWindowExposed(program.window.get()));
        // The languages are named in their own language; a recorder's default name is the archive's key
        // for it, the same for every operator.
        const QStringList autonyms{QStringLiteral("中文"), QStringLiteral("COM1-2号站")};
        const QStringList mainTexts = visibleTexts(program.window.get());
        QVERIFY2(withChinese(mainTexts, autonyms).isEmpty(),
                 qPrintable(withChinese(mainTexts, autonyms).join(u'\n')));
        const QStringList loginTexts = visibleTexts(program.loginWindow.get());
        QVERIFY2(withChinese(loginTexts, {}).isEmpty(), qPrintable(withChinese(loginTexts, {}).join(u'\n')));

        // Spot checks of the translation itself: the misspellings of the original are mended.
        for (const char* text : {"Cancel", "Password(&P):", "Records", "Live readings", "Soil moisture (%)",
                                 "Air humidity (%RH)", "Language", "Follow the system"})
            QVERIFY2(mainTexts.contains(QString::fromUtf8(text)) ||
                         loginTexts.contains(QString::fromUtf8(text)),
                     text);
        QVERIFY(!loginTexts.contains(QStringLiteral("Cancle")));
    }

    // The status note reaches assistive tools in the window's language: its name, and the note as its
    // description.
    void theStatusNoteIsReadInEnglish() {
        Program program(Language::English);
        program.open();
        auto* note = program.window->findChild<QLabel*>(QStringLiteral("lblNote"));
        QVERIFY(note);
        program.model.trigger("comDoOnce");
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(note);
        QVERIFY(reader);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Status note"));
        const QString description = reader->text(QAccessible::Description);
        QVERIFY2(
            description.endsWith(QStringLiteral("The serial port is not open; \"Once\" sent no request")),
            qPrintable(description));
    }

    // The file "生成报告" suggests is named in the window's language, after the days it covers.
    void theReportFileIsNamedInEnglish() {
        Program program(Language::English);
        program.open();
        auto* report = program.window->findChild<QAbstractButton*>(QStringLiteral("cmdMakeReport"));
        QVERIFY(report);
        QString name;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            name = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            dialog->reject();
        });
        report->click();
        QCOMPARE(name, QStringLiteral("Report-20240517.pdf"));
    }

    // The audit dialog names each kind of entry in the window's language; the entries keep their codes.
    void theAuditDialogIsInEnglish() {
        Program program(Language::English);
        program.open();
        QVERIFY(program.controller.archive().record({QStringLiteral("clock.write"),
                                                     QStringLiteral("冷库一号"),
                                                     QStringLiteral("旧"),
                                                     QStringLiteral("新"),
                                                     {}},
                                                    QStringLiteral("zhang")));
        AuditDialog dialog(program.controller.archive(), program.window.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tblAudit"));
        QVERIFY(table && table->rowCount() >= 1);
        // The entries' stored words stay as they were kept: recorder, old and new value, reason.
        QStringList allowed;
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 4; column < table->columnCount(); ++column)
                allowed << table->item(row, column)->text();
        }
        const QStringList texts = visibleTexts(&dialog);
        QVERIFY2(withChinese(texts, allowed).isEmpty(), qPrintable(withChinese(texts, allowed).join(u'\n')));
        QCOMPARE(table->item(table->rowCount() - 1, 3)->text(), QStringLiteral("Clock written"));
    }

    // The records table's channel headers show whole in either language: each column is as wide as its
    // header asks.
    void theRecordsTableHeadersShowWhole_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("zh") << Language::Chinese;
        QTest::newRow("en") << Language::English;
    }
    void theRecordsTableHeadersShowWhole() {
        QFETCH(Language, language);
        Program program(language);
        program.open();
        QTableView* table = nullptr;
        for (auto* view : program.window->findChildren<QTableView*>())
            table =
                view->accessibleName() == QCoreApplication::translate("kt::RecordsWorkspacePage", "记录表")
                    ? view
                    : table;
        QVERIFY(table);
        QHeaderView* header = table->horizontalHeader();
        for (int column = 2; column < header->count(); ++column) {
            const QString text = table->model()->headerData(column, Qt::Horizontal).toString();
            QVERIFY2(header->sectionSize(column) >= header->fontMetrics().horizontalAdvance(text),
                     qPrintable(QStringLiteral("%1: %2 < %3")
                                    .arg(text)
                                    .arg(header->sectionSize(column))
                                    .arg(header->fontMetrics().horizontalAdvance(text))));
        }
    }

    void chineseShowsEnglishOnlyInTheLoginWindowAndNames() {
        Program program(Language::Chinese);
        QCOMPARE(program.translation.language(), Language::Chinese);
        program.open();
        QVERIFY(QTest::qWaitForWindowExposed(program.window.get()));
        const QStringList mainTexts = visibleTexts(program.window.get());
        QVERIFY2(withEnglish(mainTexts).isEmpty(), qPrintable(withEnglish(mainTexts).join(u'\n')));
        // The captions stay the source texts, byte for byte.
        for (const char* text : {"实时采集", "仪器设置", "记录操作", "记录分析", "土壤水分 (%)", "跟随系统"})
            QVERIFY2(mainTexts.contains(QString::fromUtf8(text)), text);
        const QStringList loginTexts = visibleTexts(program.loginWindow.get());
        QVERIFY(loginTexts.contains(QStringLiteral("Cancle")));
        QVERIFY(loginTexts.contains(QStringLiteral("PassWord(&P):")));
    }

    // What other programs read does not follow the window: the model holds the types' own captions, the
    // CSV and the workbook take the source headers, and the file dialogs' texts of Qt come in Chinese.
    void filesAndTheModelKeepTheSourceTexts() {
        Program program(Language::English);
        program.open();
        QCOMPARE(program.model.text("lblValue(1)"), QStringLiteral("环境湿度"));
        auto* caption = program.window->findChild<QLabel*>(QStringLiteral("lblValue(1)"));
        QVERIFY(caption);
        QCOMPARE(caption->text(), QStringLiteral("Air humidity"));
        const RecordTable table = twoChannelRecords();
        QCOMPARE(channelHeader(table, 0), QStringLiteral("土壤水分 (%)"));
        QCOMPARE(shownChannelHeader(table, 0), QStringLiteral("Soil moisture (%)"));
        // The CSV keeps the source header; its summary, a text for the operator, is in the window's language.
        const QString csv = program.dir.filePath(QStringLiteral("records.csv"));
        QString error;
        QVERIFY2(program.controller.workspace().exportCsv(csv, false, &error), qPrintable(error));
        QFile exported(csv);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(exported.readLine()).contains(QStringLiteral("土壤水分 (%)")));
        QFile summary(summaryPathFor(csv));
        QVERIFY(summary.open(QIODevice::ReadOnly));
        const QString summaryText = QString::fromUtf8(summary.readAll());
        QVERIFY2(summaryText.contains(QStringLiteral("Channel 1: Soil moisture (%)")),
                 qPrintable(summaryText));
    }

    void theChoiceIsSavedAndShown() {
        Program program(Language::Chinese);
        program.open();
        auto* chooser = program.window->findChild<QComboBox*>(QStringLiteral("cboLanguage"));
        QVERIFY(chooser);
        QCOMPARE(chooser->currentText(), QStringLiteral("中文"));
        QCOMPARE(chooser->count(), 3);
        chooser->setCurrentIndex(1);
        emit chooser->activated(1);
        QString error;
        QCOMPARE(readLanguageChoice(program.dir.path(), &error), LanguageChoice::English);
        QCOMPARE(program.model.lastNote(), QStringLiteral("语言设置已保存，下次启动程序时生效"));
        emit chooser->activated(0);
        QCOMPARE(readLanguageChoice(program.dir.path(), &error), LanguageChoice::Chinese);
        QCOMPARE(program.model.lastNote(), QStringLiteral("语言设置已保存"));
    }

    // Qt's own buttons and dialogs follow: qtbase's Chinese is installed with the Chinese interface.
    void standardDialogsFollowTheLanguage() {
        {
            const InstalledTranslation chinese(Language::Chinese, qEnvironmentVariable("KT_BIN_DIR"));
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("是(&Y)"));
        }
        const InstalledTranslation english(Language::English, qEnvironmentVariable("KT_BIN_DIR"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
        QCOMPARE(QCoreApplication::translate("kt::LoginWindow", "Cancle"), QStringLiteral("Cancel"));
    }

    // A count of one reads in the singular in English; the Chinese has one form for every count.
    void countedTextsAgreeWithTheirNumber_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        QTest::newRow("one") << 1 << QStringLiteral("1 条") << QStringLiteral("1 record");
        QTest::newRow("two") << 2 << QStringLiteral("2 条") << QStringLiteral("2 records");
        QTest::newRow("none") << 0 << QStringLiteral("0 条") << QStringLiteral("0 records");
    }
    void countedTextsAgreeWithTheirNumber() {
        QFETCH(int, records);
        RecordTable table;
        table.channelTypes = {1};
        table.values = {{}};
        for (int i = 0; i < records; ++i) {
            table.numbers << i + 1;
            table.times << 1'800'000'000LL + 60LL * i;
            table.timeTexts << QString();
            table.values[0] << 20.5;
        }
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        // The count is the summary's first word: "1 record" and then no further letter.
        const auto startsWithCount = [&table](const QString& count) {
            const QString summary = checkDownload(table, 60, std::nullopt).summary;
            return summary.startsWith(count) &&
                   (summary.size() == count.size() || !summary.at(count.size()).isLetter());
        };
        {
            const InstalledTranslation translation(Language::Chinese, qEnvironmentVariable("KT_BIN_DIR"));
            QVERIFY(startsWithCount(chinese));
        }
        const InstalledTranslation translation(Language::English, qEnvironmentVariable("KT_BIN_DIR"));
        QVERIFY2(startsWithCount(english), qPrintable(checkDownload(table, 60, std::nullopt).summary));
    }

    void aMissingTranslationFallsBackToChinese() {
        QTemporaryDir empty;
        const InstalledTranslation translation(Language::English, empty.path());
        QCOMPARE(translation.language(), Language::Chinese);
        QCOMPARE(translation.problems().size(), 1);
        QCOMPARE(QCoreApplication::translate("kt::LoginWindow", "Cancle"), QStringLiteral("Cancle"));
    }
};

QTEST_MAIN(LanguagesTest)
#include "tst_languages.moc"
