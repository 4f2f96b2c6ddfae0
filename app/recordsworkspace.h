#pragma once

#include "app/recordtablemodel.h"
#include "records/analysis.h"
#include "records/chartdata.h"
#include "records/decoding.h"
#include "records/downloadcheck.h"
#include "records/recordstatistics.h"
#include "records/recordtable.h"
#include "reports/reportwriter.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace kt {

class MainModel;
struct ChannelSetup;

// The state of the page "记录分析": the records shown, where they came from, their statistics for all of
// them and for the time range on screen, the check of the download, the table model and the chart's data.
// show() is the one way in: every decoding pass feeds it, and so may any other source (an archive range).
class RecordsWorkspace : public QObject {
    Q_OBJECT
public:
    // The recording interval of the check is read from the model's "时间间隔" (txtRecInt) at every show(),
    // once the field holds more than its start text ("读参数" or the operator filled it); until then the
    // check takes the records' most common step.
    explicit RecordsWorkspace(const MainModel& model, QObject* parent = nullptr);

    // Shows the records; source names them for the operator ("数据源", an archive range). expectedRecords:
    // the number the recorder reported, for the check; nothing when the records did not come from it.
    // profiles: each channel's profile timeline (from the archive), which the analysis judges against;
    // recorder: the name the records and profiles are kept under, empty when not known.
    void show(RecordTable table, const QString& source, std::optional<int> expectedRecords = std::nullopt,
              QVector<ProfileTimeline> profiles = {}, QString recorder = {});
    // The same for a table held elsewhere too (the last pass): the workspace shares it and copies nothing.
    void show(std::shared_ptr<const RecordTable> table, const QString& source,
              std::optional<int> expectedRecords = std::nullopt, QVector<ProfileTimeline> profiles = {},
              QString recorder = {});
    // Judges the records shown against other profiles (the recorder's after "通道设置").
    void setProfiles(QVector<ProfileTimeline> profiles);
    const QString& recorder() const { return m_recorder; }

    // A second range laid over the chart to compare with (another period, another recorder): its first
    // record on the first record shown. It stays, moved to the first record of whatever is shown next,
    // until clearOverlay().
    void setOverlay(RecordTable table, QString label);
    void clearOverlay();
    const ChartOverlay* overlay() const { return m_overlay ? &*m_overlay : nullptr; }

    const RecordTable& table() const { return *m_table; }
    std::shared_ptr<const RecordTable> sharedTable() const { return m_table; }
    const QString& source() const { return m_source; }
    // Where the records came from, for a report: the download, or the archive. Set before show(); it holds
    // until the next setDownload().
    void setDownload(ReportDownload download) { m_download = std::move(download); }
    const ReportDownload& download() const { return m_download; }
    const DownloadCheck& check() const { return m_check; }
    // The chart's data: the table's channels (corrected where a calibration corrects them), then, when the
    // records have a temperature and a relative humidity, the dew point (℃) and the absolute humidity (g/m³)
    // as two more channels. By instant when the table knows its instants.
    const ChartData& chartData() const { return m_chart; }
    bool hasDerivedChannels() const { return m_analysis.derived.has_value(); }
    RecordTableModel& tableModel() { return m_model; }

    const QVector<ChannelStatistics>& statistics() const { return m_statistics; }
    // The time range on screen (the chart's); nothing shows everything.
    std::optional<TimeRange> visibleRange() const { return m_visible; }
    void setVisibleRange(std::optional<TimeRange> range);
    const QVector<ChannelStatistics>& visibleStatistics() const { return m_visibleStatistics; }

    const QVector<ProfileTimeline>& profiles() const { return m_profiles; }
    // The records judged against the profiles: all of them, and those of the range on screen.
    const TableAnalysis& analysis() const { return m_analysis; }
    const TableAnalysis& visibleAnalysis() const { return m_visible ? m_visibleAnalysis : m_analysis; }

    // The CSV of all records or of the range on screen, with the values a calibration corrects corrected
    // and their header marked, and its summary beside it (summaryPathFor); false with *error on failure.
    [[nodiscard]] bool exportCsv(const QString& path, bool visibleOnly, QString* error) const;

signals:
    void tableChanged();
    void visibleRangeChanged();
    void overlayChanged();

private:
    // The analyses and the corrected table for these profiles; m_visibleAnalysis is left empty.
    void judge(QVector<ProfileTimeline> profiles);
    void alignOverlay();

    const MainModel& m_mainModel;
    bool m_intervalFilled = false;
    std::shared_ptr<const RecordTable> m_table;
    std::shared_ptr<const RecordTable> m_corrected; // the values a calibration corrects, corrected
    QVector<bool> m_correctedChannels;
    QString m_source;
    QString m_recorder;
    ReportDownload m_download;
    DownloadCheck m_check;
    ChartData m_chart;
    RecordTableModel m_model;
    QVector<ChannelStatistics> m_statistics;
    std::optional<TimeRange> m_visible;
    QVector<ChannelStatistics> m_visibleStatistics;
    QVector<ProfileTimeline> m_profiles;
    std::optional<RecordTable> m_overlayTable;
    std::optional<ChartOverlay> m_overlay;
    TableAnalysis m_analysis;
    TableAnalysis m_visibleAnalysis;
};

// A decoding pass's records: one channel per channel of the setup (channelCount), typed by its codes as
// they stand when the pass ends.
RecordTable passTable(const ChannelSetup& channels, const DecodingResult& result);
// The records of a pass (the last pass's table) on the workspace, judged by the profiles given (those of the
// recorder named in txtRecorderName); the expected count is the number in "条数" when it is above 0.
void showDecodingPass(RecordsWorkspace& workspace, const MainModel& model,
                      std::shared_ptr<const RecordTable> table, QVector<ProfileTimeline> profiles = {});

} // namespace kt
