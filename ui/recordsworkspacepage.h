#pragma once

#include "records/recordstatistics.h"

#include <QTimer>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableView;
class QTableWidget;
class QVBoxLayout;

namespace kt {

class MainController;
class ReportCommands;
class MainWindow;
class RecordChartView;
class RecordsWorkspace;

// The page "记录分析": the records of the workspace as a chart, a table, their statistics and the check of
// the download, with CSV and picture export. Its top strip is empty and hidden until a panel is added
// (addTopPanel), the place of a panel that feeds the workspace from elsewhere.
class RecordsWorkspacePage : public QWidget {
    Q_OBJECT
public:
    // folder: where the save dialogs start.
    RecordsWorkspacePage(RecordsWorkspace& workspace, QString folder, QWidget* parent = nullptr);

    void addTopPanel(QWidget* panel);
    // "生成报告" writes its PDF through these commands.
    void attachReports(ReportCommands& reports) { m_reports = &reports; }
    RecordChartView& chart() { return *m_chart; }
    QTableWidget& excursionList() { return *m_excursions; }
    QTableView& recordTable() { return *m_table; }

signals:
    // "通道设置" was clicked: the profiles of the records' recorder are to be edited.
    void channelSettingsRequested();
    // "叠加对比" was clicked: a range of the archive is to be chosen and laid over the chart.
    void overlayRequested();
    // "签署报告" was clicked: the report made last is to be signed.
    void signingRequested();

private:
    QWidget* buildToolRow();
    void showTable();
    void showStatistics();
    void showFinding(QListWidgetItem* item);
    void showExcursions();
    void showDays();
    // Zooms the chart to the excursion in row `row` of the "超限" list and selects its records.
    void showExcursion(int row);
    void copySelection();
    // A save dialog starting in the program folder with a name of the current time; empty when cancelled.
    // The save dialog, in the program folder with fileName suggested.
    QString askSavePath(const QString& caption, const QString& fileName, const QString& filter);
    // The report's suggested file name: the recorder and the period it covers,
    // "冷库一号-20240517-20240518.pdf".
    QString reportFileName() const;
    void exportCsv();
    void savePicture();
    // "生成报告": the PDF of the records shown (the range on screen when zoomed).
    void makeReport();
    // A "系统提示" box with OK: a warning when failed, else a notice; detail under the text.
    void tell(bool failed, const QString& text, const QString& detail);

    RecordsWorkspace& m_workspace;
    QString m_folder;
    QWidget* m_topStrip = nullptr;
    QVBoxLayout* m_topLayout = nullptr;
    QLabel* m_source = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_cursor = nullptr;
    QCheckBox* m_visibleOnly = nullptr;
    QCheckBox* m_derived = nullptr;
    QPushButton* m_clearOverlay = nullptr;
    QCheckBox* m_appendix = nullptr;
    QPushButton* m_sign = nullptr; // enabled once a report was made
    ReportCommands* m_reports = nullptr;
    RecordChartView* m_chart = nullptr;
    QTableView* m_table = nullptr;
    QTableWidget* m_statistics = nullptr;
    QListWidget* m_findings = nullptr;
    QTableWidget* m_excursions = nullptr;
    QTableWidget* m_days = nullptr;
    QTimer m_rangeTimer;
    std::optional<TimeRange> m_pendingRange;
};

// Adds the page after "记录操作" and lets "保存原始数据" and "打开原始数据" ask for their files by dialog.
RecordsWorkspacePage* addRecordsWorkspace(MainWindow& window, MainController& controller);

} // namespace kt
