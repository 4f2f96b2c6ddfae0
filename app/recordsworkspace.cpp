/*
 * Turns one shared record table into the data of an analysis page: download check, statistics,
 * analysis against profiles, corrected table, table model and chart series. show() runs the check
 * first, because its interval feeds both the analysis and the chart; judge() then rebuilds what
 * depends on the profiles, and setProfiles() repeats just that part. The visible range and the
 * overlay are state kept beside the table. Each public method emits its signals last, when the
 * members already fit together.
 */
#include "app/recordsworkspace.h"

#include "app/mainmodel.h"
#include "model/measurementtypes.h"
#include "model/numbertext.h"
#include "model/textfiles.h"
#include "records/analysissummary.h"
#include "records/csvexport.h"
#include "records/decodedtable.h"

#include <QDir>

#include <cmath>
#include <QCoreApplication>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::RecordsWorkspace)
};
// A positive whole number of seconds in the interval field; nothing for anything else.
std::optional<int> intervalOf(const MainModel& model) {
    const auto n = parseNumber(model.text("txtRecInt"));
    // The upper limit is 366 days, 31622400 seconds, which fits an int, so the cast below is
    // exact. 0 and 2.5 both give nothing.
    if (!n || *n < 1 || *n > 86400 * 366 || std::floor(*n) != *n)
        return std::nullopt;
    return int(*n);
}
} // namespace

RecordsWorkspace::RecordsWorkspace(const MainModel& model, QObject* parent)
    : QObject(parent)
    , m_mainModel(model)
    , m_table(std::make_shared<RecordTable>())
    , m_corrected(m_table) {
    // The flag is set by the first change of the field after construction and stays set. Until
    // then show() hands no interval to the check, whatever start text the field holds.
    connect(&model, &MainModel::textChanged, this, [this](const QString& name) {
        if (name == u"txtRecInt")
            m_intervalFilled = true;
    });
}

namespace {
AnalysisOptions analysisOptions(const DownloadCheck& check, std::optional<TimeRange> range) {
    AnalysisOptions options;
    // Without a positive interval or a range, the defaults of AnalysisOptions stand.
    if (check.interval > 0)
        options.interval = check.interval;
    if (range)
        options.range = *range;
    options.today = QDate::currentDate();
    return options;
}
} // namespace

void RecordsWorkspace::show(RecordTable table, const QString& source, std::optional<int> expectedRecords,
                            QVector<ProfileTimeline> profiles, QString recorder) {
    show(std::make_shared<const RecordTable>(std::move(table)), source, expectedRecords, std::move(profiles),
         std::move(recorder));
}

void RecordsWorkspace::show(std::shared_ptr<const RecordTable> table, const QString& source,
                            std::optional<int> expectedRecords, QVector<ProfileTimeline> profiles,
                            QString recorder) {
    m_table = std::move(table);
    m_source = source;
    m_recorder = std::move(recorder);
    // Has to come before judge(), which reads m_check.interval for the analysis and the chart.
    m_check =
        checkDownload(*m_table, m_intervalFilled ? intervalOf(m_mainModel) : std::nullopt, expectedRecords);
    m_statistics = recordStatistics(*m_table);
    // A range chosen on the earlier records does not carry over: new records start with everything
    // visible, so the statistics of all records serve for both.
    m_visible.reset();
    m_visibleStatistics = m_statistics;
    judge(std::move(profiles));
    // Follows judge(), because the overlay is placed on the first x of the chart built there.
    alignOverlay();
    emit tableChanged();
    emit visibleRangeChanged();
}

void RecordsWorkspace::setOverlay(RecordTable table, QString label) {
    m_overlayTable = std::move(table);
    // Only the label matters here; alignOverlay() replaces the rest with data made from the table.
    m_overlay = ChartOverlay{{}, {}, std::move(label), 0};
    alignOverlay();
    emit overlayChanged();
}

void RecordsWorkspace::clearOverlay() {
    if (!m_overlay)
        return;
    m_overlayTable.reset();
    m_overlay.reset();
    emit overlayChanged();
}

void RecordsWorkspace::alignOverlay() {
    if (!m_overlayTable)
        return;
    // An empty chart has no front(), so the overlay is then built without a starting point.
    const std::optional<double> first =
        m_chart.pointCount() > 0 ? std::optional(m_chart.x.front()) : std::nullopt;
    // The label is taken out before the overlay is overwritten and goes into the new one.
    // m_overlay and m_overlayTable are set and reset together, so the check of the table above
    // also covers this access.
    QString label = std::move(m_overlay->label);
    *m_overlay = chartOverlay(*m_overlayTable, mostCommonStep(*m_overlayTable), first, std::move(label));
}

void RecordsWorkspace::setProfiles(QVector<ProfileTimeline> profiles) {
    judge(std::move(profiles));
    // judge() has emptied the visible analysis, so a range on screen needs its own again. Its
    // statistics do not depend on profiles and stay as they are.
    if (m_visible)
        m_visibleAnalysis = analyseTable(*m_table, m_profiles, analysisOptions(m_check, m_visible));
    emit tableChanged();
    emit visibleRangeChanged();
}

void RecordsWorkspace::judge(QVector<ProfileTimeline> profiles) {
    m_profiles = std::move(profiles);
    m_analysis = analyseTable(*m_table, m_profiles, analysisOptions(m_check, std::nullopt));
    m_visibleAnalysis = {};
    CorrectedTable corrected = correctedTable(*m_table, m_profiles);
    m_correctedChannels = corrected.corrected;
    // When nothing is corrected, m_corrected is the same object as m_table, so the chart and the
    // export can use it in either case.
    m_corrected = corrected.any() ? std::make_shared<const RecordTable>(std::move(corrected.table)) : m_table;
    if (corrected.any())
        m_model.setTable(m_corrected, m_table, m_correctedChannels);
    else
        m_model.setTable(m_table);
    // The chart draws what the table shows (the corrected values) and after them the derived series.
    m_chart = instantChartData(*m_corrected, m_check.interval);
    // Added at the end so that the table's channels keep their indices: with 3 channels, the dew
    // point is at index 3 and the absolute humidity at 4.
    if (m_analysis.derived) {
        appendRowSeries(m_chart, m_analysis.derived->dewPoint);
        appendRowSeries(m_chart, m_analysis.derived->absoluteHumidity);
    }
}

void RecordsWorkspace::setVisibleRange(std::optional<TimeRange> range) {
    // Comparing has_value() first ensures that m_visible holds a range when its ends are read. An
    // unchanged range emits nothing, so a listener that sets the same range again starts no
    // further round.
    if (range.has_value() == m_visible.has_value() &&
        (!range || (range->from == m_visible->from && range->to == m_visible->to)))
        return;
    m_visible = range;
    m_visibleStatistics = range ? recordStatistics(*m_table, *range) : m_statistics;
    m_visibleAnalysis =
        range ? analyseTable(*m_table, m_profiles, analysisOptions(m_check, range)) : TableAnalysis{};
    emit visibleRangeChanged();
}

bool RecordsWorkspace::exportCsv(const QString& path, bool visibleOnly, QString* error) const {
    // With visibleOnly but no range set, all records are exported, and the summary below follows
    // the same choice.
    const std::optional<TimeRange> range = visibleOnly ? m_visible : std::nullopt;
    if (!writeRecordCsv(path, *m_corrected, range, error, m_correctedChannels))
        return false;
    const TableAnalysis& analysis = range ? m_visibleAnalysis : m_analysis;
    const QString summary = analysisSummary(analysis, *m_table, m_source, m_check.summary);
    const QString summaryPath = summaryPathFor(path);
    QString reason;
    // The CSV is already written here, so a failure of the summary returns false but leaves the
    // CSV in place. error must point to a string.
    if (!writeFileAtomically(summaryPath, summary.toUtf8(), &reason)) {
        *error = Texts::tr("汇总文件 %1：%2").arg(QDir::toNativeSeparators(summaryPath), reason);
        return false;
    }
    return true;
}

RecordTable passTable(const ChannelSetup& channels, const DecodingResult& result) {
    QVector<int> types;
    for (int c = 0; c < channels.channelCount; ++c) {
        // The setup may hold fewer codes than channels; a channel without a code gets -1, as does
        // a code that is not whole, such as 2.5, or too large for the cast.
        const double code = c < int(channels.typeCodes.size()) ? channels.typeCodes.at(std::size_t(c)) : -1;
        types.append(std::floor(code) == code && std::fabs(code) < 1e9 ? int(code) : -1);
    }
    return decodedTable(result, types);
}

void showDecodingPass(RecordsWorkspace& workspace, const MainModel& model,
                      std::shared_ptr<const RecordTable> table, QVector<ProfileTimeline> profiles) {
    std::optional<int> expected;
    // Fractions are cut off: 12.7 expects 12 records, while 0.5 expects no particular number. The
    // limit of 1e9 keeps the cast within int.
    if (const auto r = parseNumber(model.text("txtRecord")); r && std::floor(*r) >= 1 && *r < 1e9)
        expected = int(std::floor(*r));
    workspace.show(std::move(table), Texts::tr("数据源"), expected, std::move(profiles),
                   model.text("txtRecorderName"));
}

} // namespace kt
