// The page "记录分析" in the main window: its place, its controls' accessible names, and the chart, table,
// statistics and check list working together on a full record memory.
#include "app/linkpresenter.h"
#include "app/maincontroller.h"
#include "app/mainmodel.h"
#include "app/recordsworkspace.h"
#include "archive/archive.h"
#include "link/link.h"
#include "login/passwordhash.h"
#include "tests/support/clocksetback.h"
#include "tests/support/fakeserialport.h"
#include "ui/mainwindow.h"
#include "ui/recordchartview.h"
#include "ui/recordsworkspacepage.h"
#include "ui/signdialog.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

using namespace kt;

namespace {
QString accessibleNameOf(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// Minute records from 2024-05-17 00:00 with a gap of an hour after record 100 and a clock set back at 200.
RecordTable minuteRecords(int count) {
    RecordTable t;
    t.channelTypes = {3, 2};
    t.values = {{}, {}};
    const std::int64_t start = QDateTime(QDate(2024, 5, 17), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    for (int i = 0; i < count; ++i) {
        std::int64_t time = start + 60 * i + (i >= 100 ? 3600 : 0);
        if (i >= 200)
            time -= 7200;
        t.numbers << i + 1;
        t.times << time;
        t.timeTexts << QString();
        t.values[0] << 20 + (i % 50) / 10.0;
        t.values[1] << 60 - (i % 30) / 10.0;
    }
    return t;
}

QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The box a click ends with: its icon, text and detail, answered with OK.
struct BoxSeen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QString detail;
};
} // namespace

class WorkspacePageTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<MainModel> m_model;
    std::unique_ptr<FakeSerialPort> m_port;
    std::unique_ptr<Link> m_link;
    std::unique_ptr<LinkPresenter> m_linkView;
    std::unique_ptr<MainController> m_controller;
    std::unique_ptr<MainWindow> m_window;
    RecordsWorkspacePage* m_page = nullptr;

    RecordsWorkspace& workspace() { return m_controller->workspace(); }

    // Clicks "生成报告", answers its save dialog with path and reads the box that follows.
    BoxSeen makeReport(const QString& path) {
        auto* report = m_page->findChild<QPushButton*>(QStringLiteral("cmdMakeReport"));
        BoxSeen seen;
        if (!report)
            return seen;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                seen = {box->icon(), box->text(), box->informativeText()};
                box->accept();
            });
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        report->click();
        return seen;
    }

    // The file name "生成报告" suggests; its dialog is then cancelled.
    QString suggestedReportName() {
        auto* report = m_page->findChild<QPushButton*>(QStringLiteral("cmdMakeReport"));
        QString name;
        if (!report)
            return name;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            name = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            dialog->reject();
        });
        report->click();
        return name;
    }

    // Clicks "签署报告" and signs in its dialog with the meaning and the password typed; the dialog's state
    // line afterwards, and whether the password field was emptied.
    QString signInDialog(const QString& meaning, const QString& password, bool* emptied) {
        auto* open = m_page->findChild<QPushButton*>(QStringLiteral("cmdSignReport"));
        QString state;
        if (!open)
            return state;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<SignDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* meanings = dialog->findChild<QComboBox*>(QStringLiteral("cboSignMeaning"));
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("txtSignPassword"));
            QVERIFY(meanings && field && field->echoMode() == QLineEdit::Password);
            meanings->setCurrentIndex(meanings->findData(meaning));
            for (const QChar c : password) // typed key by key; keyClicks takes Latin-1 only
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdSign")), Qt::LeftButton);
            state = dialog->findChild<QLabel*>(QStringLiteral("lblSignState"))->text();
            *emptied = field->text().isEmpty();
            dialog->reject();
        });
        open->click();
        return state;
    }

private slots:
    void init() {
        m_model = std::make_unique<MainModel>();
        m_port = std::make_unique<FakeSerialPort>();
        m_link = std::make_unique<Link>(*m_port);
        m_linkView = std::make_unique<LinkPresenter>(*m_model, *m_link);
        m_controller = std::make_unique<MainController>(*m_model, *m_link, ProgramEnvironment{m_dir.path()});
        m_window = std::make_unique<MainWindow>(*m_model);
        m_page = addRecordsWorkspace(*m_window, *m_controller);
        m_window->resize(1000, 720);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() {
        m_window.reset();
        m_controller.reset();
        m_linkView.reset();
        m_link.reset();
        m_port.reset();
        m_model.reset();
    }

    void pageFollowsRecordOperations() {
        auto* tabs = m_window->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->tabText(2), QStringLiteral("记录操作"));
        QCOMPARE(tabs->tabText(3), QStringLiteral("记录分析"));
        m_model->setCurrentPage(3);
        QVERIFY(tabs->currentWidget()->isAncestorOf(m_page));
    }

    void everyControlHasAnAccessibleName() {
        m_model->setCurrentPage(3);
        QStringList unnamed;
        const auto widgets = m_page->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            // The headers and corner button of a view are parts of it, named by the view.
            if (qobject_cast<QHeaderView*>(w) || qobject_cast<QAbstractItemView*>(w->parentWidget()))
                continue;
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                                 qobject_cast<RecordChartView*>(w);
            if (control && w->isVisibleTo(m_page) && accessibleNameOf(w).trimmed().isEmpty())
                unnamed << QString::fromLatin1(w->metaObject()->className());
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u',')));
        for (const char* caption : {"复位", "导出CSV", "仅导出屏幕范围", "保存图片"}) {
            bool found = false;
            for (QAbstractButton* b : m_page->findChildren<QAbstractButton*>())
                found |= accessibleNameOf(b) == QString::fromUtf8(caption);
            QVERIFY2(found, caption);
        }
    }

    void rawDataCommandsHaveTheirButtons() {
        for (const char* name : {"cmdSaveRaw", "cmdOpenRaw"}) {
            auto* b = m_window->findChild<QAbstractButton*>(QString::fromLatin1(name));
            QVERIFY(b);
            QVERIFY(m_model->hasCommand(QString::fromLatin1(name)));
        }
        QCOMPARE(m_window->findChild<QAbstractButton*>("cmdSaveRaw")->text(), QStringLiteral("保存原始数据"));
        QCOMPARE(m_window->findChild<QAbstractButton*>("cmdOpenRaw")->text(), QStringLiteral("打开原始数据"));
    }

    void wheelZoomNarrowsTheStatisticsAndResetRestoresThem() {
        m_model->setText("txtRecInt", QStringLiteral("60"));
        m_model->setCurrentPage(3);
        workspace().show(minuteRecords(5466), QStringLiteral("数据源"), 5466);
        RecordChartView& chart = m_page->chart();
        QVERIFY(!workspace().visibleRange());
        const double span = chart.visibleTo() - chart.visibleFrom();

        const QPointF middle = chart.rect().center();
        QWheelEvent wheel(middle, chart.mapToGlobal(middle), {}, QPoint(0, 120 * 4), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(chart.viewport(), &wheel);
        QVERIFY(chart.visibleTo() - chart.visibleFrom() < span / 2);
        QTRY_VERIFY(workspace().visibleRange());
        const int shown = workspace().visibleStatistics().at(0).count;
        QVERIFY2(shown > 0 && shown < 5466, qPrintable(QString::number(shown)));

        QTest::keyClick(&chart, Qt::Key_Right);
        QVERIFY(workspace().visibleRange());
        chart.reset();
        QTRY_VERIFY(!workspace().visibleRange());
        QCOMPARE(workspace().visibleStatistics().at(0).count, 5466);
    }

    void findingSelectsItsRecordInTableAndChart() {
        m_model->setText("txtRecInt", QStringLiteral("60"));
        m_model->setCurrentPage(3);
        workspace().show(minuteRecords(300), QStringLiteral("数据源"));
        auto* list = m_page->findChild<QListWidget*>();
        QVERIFY(list);
        QCOMPARE(list->count(), 2); // the gap after record 100, the clock set back at 201
        QVERIFY(list->item(0)->text().startsWith(QStringLiteral("缺记录")));
        list->setCurrentRow(0);
        auto* table = m_page->findChild<QTableView*>();
        const QModelIndexList selected = table->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(workspace().tableModel().tableRow(selected.at(0).row()), 100);
        const double t = double(workspace().table().times.at(100));
        QVERIFY(m_page->chart().visibleFrom() < t && t < m_page->chart().visibleTo());
    }

    // A full memory of two quantities with units of their own: each channel is drawn in a pane of its own,
    // the first above the second, so that neither covers the other, and each axis labels only its pane.
    void eachUnitHasAPaneOfItsOwn() {
        m_model->setText("txtRecInt", QStringLiteral("60"));
        m_model->setCurrentPage(3);
        workspace().show(minuteRecords(5466), QStringLiteral("数据源"), 5466);
        RecordChartView& chart = m_page->chart();
        const QImage image = chart.picture().toImage();
        const QRect plot =
            chart.mapFromScene(chart.chart()->plotArea()).boundingRect().adjusted(1, 1, -1, -1);
        const auto rowsOf = [&](const QColor& colour) {
            QVector<int> rows;
            for (int y = plot.top(); y <= plot.bottom(); ++y) {
                for (int x = plot.left(); x <= plot.right(); ++x) {
                    if (image.pixelColor(x, y) == colour) {
                        rows << y;
                        break;
                    }
                }
            }
            return rows;
        };
        const QVector<int> first = rowsOf(QColor(0x1f, 0x77, 0xb4));
        const QVector<int> second = rowsOf(QColor(0xd6, 0x27, 0x28));
        QVERIFY(first.size() > plot.height() / 5);
        QVERIFY(second.size() > plot.height() / 5);
        QVERIFY2(first.last() < second.first(),
                 qPrintable(QStringLiteral("%1 ≥ %2").arg(first.last()).arg(second.first())));
        // The labels' places on the plot's height, in pixels from its top: the first axis's all above the
        // second's, and each near its own channel's rows.
        const QList<QAbstractAxis*> axes = chart.chart()->axes(Qt::Vertical);
        QCOMPARE(axes.size(), 2);
        QVector<std::pair<int, int>> spans;
        for (QAbstractAxis* abstract : axes) {
            auto* axis = qobject_cast<QCategoryAxis*>(abstract);
            QVERIFY(axis);
            QVERIFY(axis->count() >= 2);
            int top = plot.bottom();
            int bottom = plot.top();
            for (const QString& label : axis->categoriesLabels()) {
                const double share = (axis->endValue(label) - axis->min()) / (axis->max() - axis->min());
                const int y = int(std::lround(plot.bottom() - share * plot.height()));
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            spans.append({top, bottom});
        }
        QVERIFY2(spans[0].second < spans[1].first,
                 qPrintable(QStringLiteral("%1 ≥ %2").arg(spans[0].second).arg(spans[1].first)));
        QVERIFY(spans[0].first >= first.first() - 20 && spans[0].second <= first.last() + 20);
        QVERIFY(spans[1].first >= second.first() - 20 && spans[1].second <= second.last() + 20);
    }

    // A picked check entry is marked on the chart with an orange line at its time; the next entry moves it,
    // and new records drop it.
    void findingIsMarkedOnTheChart() {
        m_model->setText("txtRecInt", QStringLiteral("60"));
        m_model->setCurrentPage(3);
        workspace().show(minuteRecords(300), QStringLiteral("数据源"));
        RecordChartView& chart = m_page->chart();
        const QColor orange(0xff, 0x8c, 0x00);
        const auto orangeColumns = [&] {
            const QImage image = chart.picture().toImage();
            QVector<int> columns;
            for (int x = 0; x < image.width(); ++x) {
                for (int y = 0; y < image.height(); ++y) {
                    if (image.pixelColor(x, y) == orange) {
                        columns << x;
                        break;
                    }
                }
            }
            return columns;
        };
        QVERIFY(orangeColumns().isEmpty());
        auto* list = m_page->findChild<QListWidget*>();
        list->setCurrentRow(0);
        QCOMPARE(chart.markedTime(), double(workspace().table().times.at(100)));
        // Centred on the entry: the mark is a line of two pixels in the middle of the plot area.
        const QVector<int> columns = orangeColumns();
        QVERIFY2(columns.size() >= 1 && columns.size() <= 3, qPrintable(QString::number(columns.size())));
        const QRect plot = chart.mapFromScene(chart.chart()->plotArea()).boundingRect();
        QVERIFY(std::abs(columns.at(0) - plot.center().x()) <= 3);
        list->setCurrentRow(1);
        QCOMPARE(chart.markedTime(), double(workspace().table().times.at(200)));
        workspace().show(minuteRecords(300), QStringLiteral("数据源"));
        QVERIFY(!chart.markedTime());
        QVERIFY(orangeColumns().isEmpty());
    }

    // "保存图片" writes the chart without the cursor line that follows the mouse, and the cursor stays on
    // screen.
    void savedPictureLeavesTheCursorOut() {
        m_model->setText("txtRecInt", QStringLiteral("60"));
        m_model->setCurrentPage(3);
        workspace().show(minuteRecords(300), QStringLiteral("数据源"));
        RecordChartView& chart = m_page->chart();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        const QRect plot = chart.mapFromScene(chart.chart()->plotArea()).boundingRect();
        const QPoint at = plot.center() + QPoint(plot.width() / 7, 0);
        // Pixels of the cursor's grey in the columns around the mouse.
        const auto cursorPixels = [&](const QImage& image) {
            int count = 0;
            for (int x = at.x() - 3; x <= at.x() + 3; ++x) {
                for (int y = 0; y < image.height(); ++y)
                    count += image.pixelColor(x, y) == QColor(0x60, 0x60, 0x60) ? 1 : 0;
            }
            return count;
        };
        QTest::mouseMove(chart.viewport(), QPoint(1, 1));
        const int without = cursorPixels(chart.grab().toImage());
        QTest::mouseMove(chart.viewport(), at);
        QVERIFY(cursorPixels(chart.grab().toImage()) > without + plot.height() / 4); // the cursor shows
        QPushButton* save = nullptr;
        for (auto* b : m_page->findChildren<QPushButton*>())
            save = b->text() == QStringLiteral("保存图片") ? b : save;
        QVERIFY(save);
        const QString path = m_dir.filePath(QStringLiteral("曲线.png"));
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        save->click();
        const QImage saved(path);
        QVERIFY(!saved.isNull());
        QCOMPARE(cursorPixels(saved), without);
        QVERIFY(cursorPixels(chart.grab().toImage()) > without + plot.height() / 4); // and is back after it
    }

    // The first 100 minute records have no gap and no step back: the list says the check found nothing, in an
    // entry that cannot be picked; a check with findings lists only them.
    void cleanCheckSaysNothingWasFound() {
        m_model->setText("txtRecInt", QStringLiteral("60"));
        m_model->setCurrentPage(3);
        workspace().show(minuteRecords(100), QStringLiteral("数据源"));
        auto* list = m_page->findChild<QListWidget*>();
        QVERIFY(list);
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("未发现问题"));
        QVERIFY(!(list->item(0)->flags() & Qt::ItemIsSelectable));
        workspace().show(minuteRecords(300), QStringLiteral("数据源"));
        QCOMPARE(list->count(), 2);
        QVERIFY(list->findItems(QStringLiteral("未发现问题"), Qt::MatchExactly).isEmpty());
    }

    // "导出CSV" names the file it wrote and its summary beside it; a file it could not write is named with
    // the warning instead.
    void csvExportSaysWhereItWrote() {
        m_model->setText("txtRecInt", QStringLiteral("60"));
        m_model->setCurrentPage(3);
        workspace().show(minuteRecords(100), QStringLiteral("数据源"));
        QPushButton* csv = nullptr;
        for (auto* b : m_page->findChildren<QPushButton*>())
            csv = b->text() == QStringLiteral("导出CSV") ? b : csv;
        QVERIFY(csv);
        const auto exportTo = [&](const QString& path) {
            QString text;
            QString detail;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                QTimer::singleShot(0, [&] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    QVERIFY(box);
                    text = box->text();
                    detail = box->informativeText();
                    icon = box->icon();
                    box->accept();
                });
                dialog->selectFile(path);
                QMetaObject::invokeMethod(dialog, "accept");
            });
            csv->click();
            return std::tuple{icon, text, detail};
        };
        const QString written = m_dir.filePath(QStringLiteral("导出.csv"));
        const auto [icon, text, detail] = exportTo(written);
        QCOMPARE(icon, QMessageBox::Information);
        QCOMPARE(text,
                 QStringLiteral("CSV文件已成功生成，文件所在位置为") + QDir::toNativeSeparators(written));
        QCOMPARE(detail, QStringLiteral("汇总文件：") +
                             QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("导出-汇总.txt"))));
        QVERIFY(QFile::exists(written));

        const QString blocked = m_dir.filePath(QStringLiteral("无此目录/导出.csv"));
        const auto [failIcon, failText, failDetail] = exportTo(blocked);
        QCOMPARE(failIcon, QMessageBox::Warning);
        QCOMPARE(failText, QStringLiteral("CSV文件未能生成，文件位置为") + QDir::toNativeSeparators(blocked));
        QVERIFY(!failDetail.isEmpty());
    }

    // Ten minutes at 25.00 ℃ and 10.00 %RH from `start`: a dew point of −8.77 ℃ and an absolute humidity of
    // 216.7 · 0.1 · 6.112 · e^(17.62·25/268.12) / 298.15 = 2.297 g/m³ (worked out by hand).
    static RecordTable dryAir(std::int64_t start, double temperature = 25) {
        RecordTable t;
        t.channelTypes = {1, 2};
        t.values = {{}, {}};
        for (int i = 0; i < 10; ++i) {
            t.numbers << i + 1;
            t.times << start + 60 * i;
            t.timeTexts << QString();
            t.values[0] << temperature;
            t.values[1] << 10.0;
        }
        return t;
    }

    void derivedChannelsAndASecondRangeOnTheChart() {
        m_model->setCurrentPage(3);
        const std::int64_t start = QDateTime(QDate(2024, 5, 17), QTime(8, 0), Qt::UTC).toSecsSinceEpoch();
        workspace().show(dryAir(start), QStringLiteral("数据源"));
        const ChartData& data = workspace().chartData();
        QCOMPARE(data.values.size(), 4);
        QVERIFY(std::fabs(data.values[2][0] - -8.77) < 0.005);
        QVERIFY(std::fabs(data.values[3][0] - 2.297) < 0.001);
        auto* derived = m_page->findChild<QAbstractButton*>(QStringLiteral("chkDerivedChannels"));
        QVERIFY(derived->isEnabled());
        RecordChartView& chart = m_page->chart();
        QCOMPARE(chart.legendNames().size(), 2);
        derived->click();
        QCOMPARE(chart.legendNames().mid(2),
                 (QStringList{QStringLiteral("露点 (℃)"), QStringLiteral("绝对湿度 (g/m³)")}));

        // Last week's range laid over: moved a week on, onto the first record shown, and off again.
        workspace().setOverlay(dryAir(start - 7 * 86400, 20), QStringLiteral("上周"));
        QCOMPARE(workspace().overlay()->shift, 7.0 * 86400);
        QCOMPARE(workspace().overlay()->data.x.front(), double(start));
        QVERIFY(chart.legendNames().contains(QStringLiteral("对比：上周 环境温度")));
        QVERIFY(chart.legendNames().contains(QStringLiteral("对比：上周 环境湿度")));
        auto* clear = m_page->findChild<QAbstractButton*>(QStringLiteral("cmdClearOverlay"));
        QVERIFY(clear->isEnabled());
        // A new table keeps it, moved to its own first record.
        workspace().show(dryAir(start + 3600), QStringLiteral("数据源"));
        QCOMPARE(workspace().overlay()->data.x.front(), double(start + 3600));
        QVERIFY(chart.legendNames().contains(QStringLiteral("对比：上周 环境温度")));
        clear->click();
        QVERIFY(!workspace().overlay());
        QVERIFY(!clear->isEnabled());
        QCOMPARE(chart.legendNames().size(), 4);

        // Without a humidity channel there is nothing to derive.
        workspace().show(minuteRecords(10), QStringLiteral("数据源"));
        QVERIFY(!derived->isEnabled());
        QCOMPARE(workspace().chartData().values.size(), 2);
    }

    // Channel 0 reads 20.0 to 24.9 in steps of 0.1, fifty a cycle; above 24.5 are 24.6 to 24.9, four readings
    // at the end of each cycle: six excursions in 300 records, each longer than a delay of 3 minutes.
    void excursionListZoomsToItsExcursionAndSelectsItsRecords() {
        m_model->setText("txtRecInt", QStringLiteral("60"));
        m_model->setCurrentPage(3);
        ChannelProfile profile;
        profile.high = 24.5;
        profile.alarmDelayMinutes = 3;
        workspace().show(minuteRecords(300), QStringLiteral("档案"), std::nullopt, {{profile}});
        QTableWidget& list = m_page->excursionList();
        QCOMPARE(list.rowCount(), 6);
        QCOMPARE(list.item(1, 1)->text(), QStringLiteral("超上限"));
        QCOMPARE(list.item(1, 2)->text(), QStringLiteral("2024-05-17 01:36:00")); // record 96
        QCOMPARE(list.item(1, 4)->text(), QStringLiteral("4"));
        QCOMPARE(list.item(1, 6)->text(), QStringLiteral("24.90"));

        list.setCurrentCell(1, 0);
        const QModelIndexList selected = m_page->recordTable().selectionModel()->selectedRows();
        QList<int> rows;
        for (const QModelIndex& index : selected)
            rows << workspace().tableModel().tableRow(index.row());
        std::sort(rows.begin(), rows.end());
        QCOMPARE(rows, (QList<int>{96, 97, 98, 99}));
        const double first = double(workspace().table().times.at(96));
        const double last = double(workspace().table().times.at(99));
        RecordChartView& chart = m_page->chart();
        QVERIFY(chart.visibleFrom() < first && last < chart.visibleTo());
        QVERIFY(chart.visibleTo() - chart.visibleFrom() < 3600); // zoomed in, not the whole range

        // The statistics name the alarm: the third reading of the first excursion, record 48.
        QTableWidget* statistics = nullptr;
        for (auto* w : m_page->findChildren<QTableWidget*>())
            statistics = w->accessibleName() == QStringLiteral("统计") ? w : statistics;
        QVERIFY(statistics);
        bool alarm = false;
        for (int r = 0; r < statistics->rowCount(); ++r) {
            if (statistics->verticalHeaderItem(r) &&
                statistics->verticalHeaderItem(r)->text() == QStringLiteral("报警"))
                alarm = statistics->item(r, 0)->text() == QStringLiteral("报警 2024-05-17 00:48:00");
        }
        QVERIFY(alarm);
        auto* days = m_page->findChild<QTableWidget*>(QStringLiteral("dailyTable"));
        QCOMPARE(days->rowCount(), 1);
        QCOMPARE(days->item(0, 0)->text(), QStringLiteral("2024-05-17"));

        // The CSV takes its summary beside it.
        const QString csv = m_dir.filePath(QStringLiteral("记录.csv"));
        QString error;
        QVERIFY2(workspace().exportCsv(csv, false, &error), qPrintable(error));
        QFile summary(m_dir.filePath(QStringLiteral("记录-汇总.txt")));
        QVERIFY(summary.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(summary.readAll());
        QVERIFY2(text.contains(QStringLiteral("限值：不限 至 24.50 %，报警延时 3 分钟（单次）")),
                 qPrintable(text));
        QVERIFY(text.contains(
            QStringLiteral("超上限 2024-05-17 01:36:00 至 2024-05-17 01:39:00，4 条，4 分钟，峰值 24.90 %")));
        QVERIFY(text.contains(QStringLiteral("报警（2024-05-17 00:48:00）")));
    }

    // 100,000 minute records of 20.0 with a reading of 30.0 now and then over a high limit of 25: on the
    // whole range each excursion is about a hundredth of a pixel wide. Each is still shaded, and two that
    // fall into one column shade it as one does.
    void excursionsNarrowerThanAPixelAreShadedAlike() {
        m_model->setCurrentPage(3);
        const QList<int> singles{20000, 40000, 60000, 80000};
        const int pair = 50000; // and the reading two after it
        RecordTable table;
        table.channelTypes = {1, 2};
        table.values = {{}, {}};
        const std::int64_t start = QDateTime(QDate(2024, 5, 17), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
        for (int i = 0; i < 100000; ++i) {
            table.numbers << i + 1;
            table.times << start + 60 * i;
            table.timeTexts << QString();
            table.values[0] << (singles.contains(i) || i == pair || i == pair + 2 ? 30.0 : 20.0);
            table.values[1] << 60.0;
        }
        ChannelProfile profile;
        profile.high = 25;
        workspace().show(table, QStringLiteral("档案"), std::nullopt, {{profile}});
        QCOMPARE(workspace().analysis().channels.at(0).excursions.size(), singles.size() + 2);

        RecordChartView& chart = m_page->chart();
        const QRect plot = chart.mapFromScene(chart.chart()->plotArea()).boundingRect();
        const QImage image = chart.grab().toImage();
        const double from = chart.visibleFrom();
        const double to = chart.visibleTo();
        const int y = plot.top() + 3; // above the line's highest point (30 and the axis margin)
        const auto columnOf = [&](int i) {
            return plot.left() + int((double(table.times.at(i)) - from) / (to - from) * plot.width());
        };
        // The darkest pixel of the row within a pixel of a column.
        const auto darkest = [&](int x) {
            QColor dark = image.pixelColor(x - 1, y);
            for (int dx = 0; dx <= 1; ++dx) {
                const QColor c = image.pixelColor(x + dx, y);
                dark = c.lightness() < dark.lightness() ? c : dark;
            }
            return dark;
        };
        const QColor unshaded = image.pixelColor(columnOf(30000), y);
        for (const int i : singles)
            QVERIFY2(darkest(columnOf(i)) != unshaded, qPrintable(QString::number(i)));
        QCOMPARE(darkest(columnOf(pair)), darkest(columnOf(singles.first())));
    }

    // Records from the archive over the hour a clock was set back, judged against 2 to 8 ℃ (above from 02:30
    // at +02:00 to 02:10 at +01:00, rows 9 to 13): the axis names each showing of the hour with its offset,
    // the excursion is listed with offsets, shaded and zoomed to at its instants, the cursor reads the
    // recorder time with its offset, and a range laid over lies on it.
    void theRepeatedHourOnTheChart() {
        m_model->setText("txtRecInt", QStringLiteral("600"));
        m_model->setCurrentPage(3);
        workspace().show(test::clockSetBackTable(), QStringLiteral("档案"), std::nullopt,
                         {{test::clockSetBackLimits()}});
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        RecordChartView& chart = m_page->chart();
        const auto at = [](int k) {
            return double(QDateTime(QDate(2026, 10, 24), QTime(23, 0), Qt::UTC).toSecsSinceEpoch() + 600 * k);
        };
        QCOMPARE(chart.visibleFrom(), at(0));
        QCOMPARE(chart.visibleTo(), at(18));
        auto* axis = qobject_cast<QCategoryAxis*>(chart.chart()->axes(Qt::Horizontal).value(0));
        QVERIFY(axis);
        QCOMPARE(axis->categoriesLabels(),
                 (QStringList{"10-25 01:00 +02:00", "10-25 01:30 +02:00", "10-25 02:00 +02:00",
                              "10-25 02:30 +02:00", "10-25 02:00 +01:00", "10-25 02:30 +01:00",
                              "10-25 03:00 +01:00"}));

        // The plot's place in the view, once laid out; the axes' labels move it at a zoom.
        const auto plotArea = [&] {
            QApplication::processEvents();
            return chart.mapFromScene(chart.chart()->plotArea()).boundingRect();
        };
        QRect plot = plotArea();
        const auto columnOf = [&](double x) {
            return plot.left() +
                   int((x - chart.visibleFrom()) / (chart.visibleTo() - chart.visibleFrom()) * plot.width());
        };
        const QImage image = chart.grab().toImage();
        const int y = plot.top() + 3; // above the line
        QVERIFY(image.pixelColor(columnOf(at(11)), y) != image.pixelColor(columnOf(at(5)), y));

        // The lists name each reading with its offset: the excursion's start, end and peak, and the
        // statistics' first and last reading by instant (01:00 +02:00 and 03:00 +01:00), minimum (1.50 at
        // 02:30 +01:00), maximum and alarm (both 02:00 +01:00).
        QTableWidget& list = m_page->excursionList();
        QCOMPARE(list.rowCount(), 2);
        const std::pair<int, const char*> excursion[] = {{1, "超上限"},
                                                         {2, "2026-10-25 02:30:00 +02:00"},
                                                         {3, "2026-10-25 02:10:00 +01:00"},
                                                         {7, "2026-10-25 02:00:00 +01:00"}};
        for (const auto& [column, text] : excursion)
            QCOMPARE(list.item(0, column)->text(), QString::fromUtf8(text));
        QTableWidget* statistics = nullptr;
        for (auto* table : m_page->findChildren<QTableWidget*>())
            statistics = table->accessibleName() == QStringLiteral("统计") ? table : statistics;
        QVERIFY(statistics);
        const std::pair<int, const char*> figures[] = {{1, "2026-10-25 01:00:00 +02:00"},
                                                       {2, "2026-10-25 03:00:00 +01:00"},
                                                       {4, "2026-10-25 02:30:00 +01:00"},
                                                       {6, "2026-10-25 02:00:00 +01:00"},
                                                       {13, "报警 2026-10-25 02:00:00 +01:00"}};
        for (const auto& [row, text] : figures)
            QCOMPARE(statistics->item(row, 0)->text(), QString::fromUtf8(text));
        // The check judges by instant: the set-back is the clock set, not a step backwards.
        QLabel* check = nullptr;
        for (auto* label : m_page->findChildren<QLabel*>())
            check = label->accessibleName() == QStringLiteral("下载检查") ? label : check;
        QVERIFY(check);
        QVERIFY2(check->text().endsWith(QStringLiteral("，缺 0 段，重复 0，时钟改动 1 处")),
                 qPrintable(check->text()));
        list.setCurrentCell(0, 0);
        // Ten intervals around its readings, 00:30 to 01:10 UTC.
        QCOMPARE(chart.visibleFrom(), at(4));
        QCOMPARE(chart.visibleTo(), at(18));
        plot = plotArea();

        QLabel* cursor = nullptr;
        for (auto* label : m_page->findChildren<QLabel*>())
            cursor = label->accessibleName() == QStringLiteral("光标读数") ? label : cursor;
        QVERIFY(cursor);
        QTest::mouseMove(chart.viewport(), QPoint(columnOf(at(12)), plot.center().y()));
        QVERIFY2(cursor->text().startsWith(QStringLiteral("2026-10-25 02:00:00 +01:00")),
                 qPrintable(cursor->text()));
        QTest::mouseMove(chart.viewport(), QPoint(columnOf(at(11)), plot.center().y()));
        QVERIFY2(cursor->text().startsWith(QStringLiteral("2026-10-25 02:50:00 +02:00")),
                 qPrintable(cursor->text()));

        // On screen from 02:30 at +02:00 to 02:30 at +01:00: the range the workspace takes covers the
        // recorder time of every reading shown, 02:00 to 02:50.
        chart.showTimeRange(at(9), at(15));
        QTRY_VERIFY(workspace().visibleRange() &&
                    workspace().visibleRange()->from == test::setBackDay(2, 0) &&
                    workspace().visibleRange()->to == test::setBackDay(2, 50));

        workspace().setOverlay(test::clockSetBackTable(), QStringLiteral("对比"));
        QCOMPARE(workspace().overlay()->shift, 0.0);
        QCOMPARE(workspace().overlay()->data.x, workspace().chartData().x);
        workspace().clearOverlay();
    }

    void copyGivesTabSeparatedText() {
        m_model->setCurrentPage(3);
        workspace().show(minuteRecords(3), QStringLiteral("数据源"));
        auto* table = m_page->findChild<QTableView*>();
        table->setFocus();
        table->selectionModel()->select(workspace().tableModel().index(1, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keySequence(table, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2\t2024-05-17 00:01:00\t20.10\t59.90"));
    }

    // "生成报告" of a downloaded pass names the port, the station, who downloaded and the clock offset
    // read before, and the check's findings; a raw text opened from a file names no download. Zoomed, the
    // report covers the range on screen.
    void reportOfAPassNamesTheDownload() {
        m_model->setText("txtRecInt", QStringLiteral("60"));
        m_model->setText("txtStationID", QStringLiteral("5"));
        m_model->setText("txtRecorderName", QStringLiteral("冷库二号"));
        m_model->setText("lblClockOffset", QStringLiteral("仪器比电脑慢 12 秒"));
        const QString offsetRead = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        m_model->setText("txtSite", QStringLiteral("华东冷链 3 号库"));
        m_model->trigger("cmdSaveSite");
        {
            const auto scope = m_link->beginCommand(QStringLiteral("读记录"));
            QVERIFY(scope);
            m_model->appendText("txtReceive", QStringLiteral("@1 …"));
        }
        m_controller->reports().originOfPass();
        showDecodingPass(workspace(), *m_model, std::make_shared<const RecordTable>(minuteRecords(300)), {});
        m_model->setCurrentPage(3);

        const QString pdf = m_dir.filePath(QStringLiteral("报告.pdf"));
        const BoxSeen seen = makeReport(pdf);
        QCOMPARE(seen.icon, QMessageBox::Information);
        QCOMPARE(seen.text, QStringLiteral("报告已生成，文件所在位置为") + QDir::toNativeSeparators(pdf));
        QVERIFY2(seen.detail.startsWith(QStringLiteral("300 条记录")), qPrintable(seen.detail));
        const QString text = pdfText(pdf);
        const QString port = QStringLiteral("COM%1").arg(m_port->portNumber());
        for (const QString& field :
             {QStringLiteral("华东冷链 3 号库"), QStringLiteral("冷库二号"), QStringLiteral("端口"), port,
              QStringLiteral("站号"), QStringLiteral("仪器比电脑慢 12 秒（") + offsetRead,
              QStringLiteral("缺 1 段"), QStringLiteral("时间倒退 1 处"), QStringLiteral("300 条"),
              m_controller->archive().actor(), QStringLiteral("曲线"), QStringLiteral("未签名")})
            QVERIFY2(text.contains(field), qPrintable(field + u'\n' + text));
        QVERIFY(!text.contains(QStringLiteral("从档案")));

        // Opened from a file: the same records, no download named.
        m_model->setText("txtReceive", QStringLiteral("@1 … opened"));
        m_controller->reports().originOfPass();
        showDecodingPass(workspace(), *m_model, std::make_shared<const RecordTable>(minuteRecords(300)), {});
        const std::int64_t start = workspace().table().times.first();
        // The first 50 records zoomed on the chart, taken by the workspace once the zoom rests (a range
        // set directly could be undone by the new table's own range still resting).
        m_page->chart().showTimeRange(double(start), double(start + 60 * 49));
        QTRY_VERIFY(workspace().visibleRange() && workspace().visibleRange()->from == start &&
                    workspace().visibleRange()->to == start + 60 * 49);
        const QString opened = m_dir.filePath(QStringLiteral("打开的.pdf"));
        QCOMPARE(makeReport(opened).icon, QMessageBox::Information);
        const QString openedText = pdfText(opened);
        for (const char* field :
             {"下载时未读取仪器时钟", "时间未知", "50 条，2024-05-17 00:00:00 至 2024-05-17 00:49:00"})
            QVERIFY2(openedText.contains(QString::fromUtf8(field)),
                     qPrintable(QString::fromUtf8(field) + u'\n' + openedText));
        QVERIFY(!openedText.contains(QStringLiteral("仪器比电脑慢")));
    }

    // "签署报告" signs the report made last as the logged-in account with a meaning, asking for the password
    // at every signing: a wrong one signs nothing, leaves a refusal in the audit trail and the PDF as it
    // was; the right one keeps the signature and writes the PDF again with every signature on its first
    // page. One account signs a report under one meaning only, with the name fullnames.set gives it. A
    // report whose records the archive does not hold is not signed.
    void signingInTheWindow() {
        const QString recorder = QStringLiteral("冷库四号");
        const QString password = QStringLiteral("冷链-2025!");
        const RecordTable records = minuteRecords(30);
        const ArchiveLocation location =
            ArchiveLocation::sqlite(m_dir.filePath(QStringLiteral("archive.sqlite")));
        {
            Archive archive(location);
            const ArchiveImport imported = archive.import(recorder, records);
            QVERIFY2(imported.ok, qPrintable(imported.error));
        }
        QFile accounts(m_dir.filePath(QStringLiteral("login.set")));
        QVERIFY(accounts.open(QIODevice::WriteOnly));
        accounts.write("\"wang\",\"" + hashPassword(password).toUtf8() + "\"\r\n\"li\",\"" +
                       hashPassword(password).toUtf8() + "\"\r\n");
        accounts.close();
        QFile names(m_dir.filePath(QStringLiteral("fullnames.set")));
        QVERIFY(names.open(QIODevice::WriteOnly));
        names.write("\"wang\",\"王小明\"\r\n\"li\",\"李四\"\r\n");
        names.close();
        m_controller->archive().setActor(QStringLiteral("wang"));
        m_model->setCurrentPage(3);
        auto* open = m_page->findChild<QPushButton*>(QStringLiteral("cmdSignReport"));
        QVERIFY(open && !open->isEnabled());

        m_controller->reports().originOfArchive(location.sqlitePath);
        workspace().show(records, QStringLiteral("档案“冷库四号”"), std::nullopt, {}, recorder);
        const QString pdf = m_dir.filePath(QStringLiteral("待签.pdf"));
        QCOMPARE(makeReport(pdf).icon, QMessageBox::Information);
        QVERIFY(open->isEnabled());
        const QString id = m_controller->reports().lastReport()->content.reportId;

        const struct {
            const char* account;
            const char* meaning;
            QString password;
            const char* shown; // in the state line
            int signatures;    // kept after the attempt
        } attempts[] = {
            {"wang", "审核", QStringLiteral("冷链-2025"), "用户名或密码不对：未签署", 0},
            {"wang", "审核", QString(), "用户名或密码不对：未签署", 0},
            {"wang", "编写", password, "首页列出 1 个签名", 1},
            {"wang", "批准", password, "已以“编写”签署报告", 1},
            {"li", "批准", QStringLiteral("冷链-2025!!"), "用户名或密码不对：未签署", 1},
            {"li", "批准", password, "首页列出 2 个签名", 2},
        };
        for (const auto& a : attempts) {
            m_controller->archive().setActor(QString::fromUtf8(a.account));
            bool emptied = false;
            const QString state = signInDialog(QString::fromUtf8(a.meaning), a.password, &emptied);
            QVERIFY2(state.contains(QString::fromUtf8(a.shown)), qPrintable(state));
            QVERIFY(emptied);
            // The wait after a wrong password passed (the row of failures gone).
            QFile::remove(m_dir.filePath(QStringLiteral("loginfailures.set")));
            Archive archive(location);
            const ArchiveSignatures kept = archive.signatures(id);
            QVERIFY(kept.ok);
            QCOMPARE(int(kept.signatures.size()), a.signatures);
            if (a.signatures == 0)
                QVERIFY(pdfText(pdf).contains(QStringLiteral("未签名")));
        }
        Archive archive(location);
        const ArchiveSignatures kept = archive.signatures(id);
        QCOMPARE(kept.signatures.at(0).meaning, QStringLiteral("编写"));
        QCOMPARE(kept.signatures.at(1).meaning, QStringLiteral("批准"));
        QCOMPARE(kept.signatures.at(0).account, QStringLiteral("wang"));
        QCOMPARE(kept.signatures.at(0).fullName, QStringLiteral("王小明"));
        QCOMPARE(kept.signatures.at(1).account, QStringLiteral("li"));
        QCOMPARE(kept.signatures.at(1).fullName, QStringLiteral("李四"));
        for (const SignatureRow& s : kept.signatures)
            QCOMPARE(s.digest, m_controller->reports().lastReport()->content.digest);
        const ArchiveAuditEntries refused =
            archive.auditEntries({{}, {}, QStringLiteral("report.signRefused"), {}, {}});
        QVERIFY(refused.ok);
        QCOMPARE(int(refused.entries.size()), 3);
        QVERIFY(archive.verifyAudit().check.whole());

        const QStringList pages = pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
        QVERIFY(!pages.isEmpty());
        const QString page1 = pages.constFirst();
        for (const char* shown : {"签名", "编写", "批准", "王小明", "wang", "李四"})
            QVERIFY2(page1.contains(QString::fromUtf8(shown)),
                     qPrintable(QString::fromUtf8(shown) + u'\n' + page1));
        QVERIFY(!page1.contains(QStringLiteral("未签名")));
        QVERIFY(page1.contains(QStringLiteral("报告编号 ") + id));

        // Records the archive does not hold: the report is written, its signing refused.
        workspace().show(minuteRecords(10), QStringLiteral("数据源"), std::nullopt, {},
                         QStringLiteral("冷库五号"));
        // The report signed last is not the one on screen any more.
        QVERIFY(!open->isEnabled());
        const QString unkept = m_dir.filePath(QStringLiteral("未存档.pdf"));
        QCOMPARE(makeReport(unkept).icon, QMessageBox::Information);
        bool emptied = false;
        const QString state = signInDialog(QStringLiteral("编写"), password, &emptied);
        QVERIFY2(state.contains(QStringLiteral("未存入档案")), qPrintable(state));
        QVERIFY(pdfText(unkept).contains(QStringLiteral("未签名")));
    }

    // The report's file is named after the recorder and the days it covers (the range on screen when
    // zoomed), not after the moment it is made.
    void reportFileIsNamedForRecorderAndPeriod() {
        m_model->setCurrentPage(3);
        workspace().show(minuteRecords(300), QStringLiteral("档案“冷库 三号”"), std::nullopt, {},
                         QStringLiteral("冷库 三号/上层"));
        QCOMPARE(suggestedReportName(), QStringLiteral("冷库_三号_上层-20240517.pdf"));
        // 2000 minutes from 2024-05-17 00:00 (an hour's gap, then two set back) end on the 18th.
        workspace().show(minuteRecords(2000), QStringLiteral("数据源"));
        QCOMPARE(suggestedReportName(), QStringLiteral("报告-20240517-20240518.pdf"));
        const std::int64_t start = workspace().table().times.first();
        m_page->chart().showTimeRange(double(start), double(start + 60 * 49));
        QTRY_VERIFY(workspace().visibleRange());
        QCOMPARE(suggestedReportName(), QStringLiteral("报告-20240517.pdf"));
    }

    // An archive range says so; nothing with a date to report is refused with a warning and no file.
    void reportOfAnArchiveRangeAndOfNothing() {
        m_model->setCurrentPage(3);
        const QString none = m_dir.filePath(QStringLiteral("空.pdf"));
        const BoxSeen refused = makeReport(none);
        QCOMPARE(refused.icon, QMessageBox::Warning);
        QVERIFY(!QFile::exists(none));

        m_controller->reports().originOfArchive(QStringLiteral("/srv/档案.sqlite"));
        workspace().show(minuteRecords(20), QStringLiteral("档案“冷库三号”"), std::nullopt, {},
                         QStringLiteral("冷库三号"));
        const QString pdf = m_dir.filePath(QStringLiteral("档案报告.pdf"));
        const BoxSeen seen = makeReport(pdf);
        QVERIFY2(QFile::exists(pdf), qPrintable(seen.text + seen.detail));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("从档案（/srv/档案.sqlite）")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("冷库三号")));
        QVERIFY(!text.contains(QStringLiteral("端口")));
    }

    // Zoomed on the records of a clock set back an hour, from 02:00 +02:00 to the end: the report names
    // the excursion that runs through the set-back by the workspace's rows, each time with its offset, and
    // its chart's axis (the records of the range, with their instants) tells the two 02:00 apart.
    void reportOfAZoomOverAClockSetBack() {
        m_model->setText("txtRecInt", QStringLiteral("600"));
        m_model->setCurrentPage(3);
        m_controller->reports().originOfArchive(QStringLiteral("/srv/档案.sqlite"));
        workspace().show(test::clockSetBackTable(), QStringLiteral("档案“冷库一号”"), std::nullopt,
                         {{test::clockSetBackLimits()}}, QStringLiteral("冷库一号"));
        const RecordTable& shown = workspace().table();
        m_page->chart().showTimeRange(double(shown.instants.at(6)), double(shown.instants.at(18)));
        QTRY_VERIFY(workspace().visibleRange() &&
                    workspace().visibleRange()->from == test::setBackDay(2, 0) &&
                    workspace().visibleRange()->to == test::setBackDay(3, 0));
        const QString pdf = m_dir.filePath(QStringLiteral("调回.pdf"));
        QCOMPARE(makeReport(pdf).icon, QMessageBox::Information);
        const QString text = pdfText(pdf).simplified();
        for (const char* field :
             {"13 条，2026-10-25 02:00:00 +02:00 至 2026-10-25 03:00:00 +01:00", "UTC+02:00、UTC+01:00",
              "2026-10-25 02:30:00 +02:00", "2026-10-25 02:10:00 +01:00", "10-25 02:00 +01:00"})
            QVERIFY2(text.contains(QString::fromUtf8(field)),
                     qPrintable(QString::fromUtf8(field) + u'\n' + text));
    }

    // "保存场所" keeps the site in site.set; a site with a line break is refused and the file kept.
    void siteIsSavedAndRefused() {
        m_model->setText("txtSite", QStringLiteral("  一号库 "));
        m_model->trigger("cmdSaveSite");
        QFile file(m_dir.filePath(QStringLiteral("site.set")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\"一号库\"\r\n"));
        file.close();
        QCOMPARE(m_model->text("txtSite"), QStringLiteral("一号库"));
        int warnings = 0;
        connect(m_model.get(), &MainModel::messageRaised, this,
                [&](const Message& m) { warnings += m.icon == Message::Icon::Warning ? 1 : 0; });
        m_model->setText("txtSite", QStringLiteral("一号库\n二号库"));
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->accept();
        });
        m_model->trigger("cmdSaveSite");
        QCOMPARE(warnings, 1);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\"一号库\"\r\n"));
    }
};

QTEST_MAIN(WorkspacePageTest)
#include "tst_workspacepage.moc"
