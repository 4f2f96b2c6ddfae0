/*
 * Prepares table records for drawing: points sorted by time, polylines in pixels, axis ranges and
 * tick positions. A ChartData is built first, either by recorder time or by instant, and the other
 * functions read it; x ascends in it, which their binary searches rely on. Its offsets list tells
 * the two kinds apart: empty means x is recorder time, otherwise it splits the points into runs of
 * constant UTC offset, through which x is converted to recorder time and back. chartTrace passes
 * the points in view through TraceBuilder, which thins them when they are denser than the pixels.
 */
#include "records/chartdata.h"

#include "records/decodedtable.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace kt {

namespace {
// The records with a date and a key, in the key's order.
ChartData chartDataBy(const RecordTable& table, int interval, const QVector<std::int64_t>& key) {
    ChartData data;
    QVector<int> order;
    order.reserve(table.rowCount());
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.times[row] != RecordTable::kNoTime && key[row] != RecordTable::kNoTime)
            order.append(row);
    }
    // A download is in time order but for a clock set back: sorting is then nearly linear.
    if (!std::is_sorted(order.cbegin(), order.cend(), [&](int a, int b) { return key[a] < key[b]; }))
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key[a] < key[b]; });
    // From here on a point is an index into this order, and rows leads from a point back to its
    // table row. The columns of values below follow the same order, so x[i], rows[i] and
    // values[c][i] belong to one record.
    data.rows = order;
    data.x.reserve(order.size());
    for (const int row : order)
        data.x.append(double(key[row]));
    data.values = QVector<QVector<double>>(table.channelCount());
    for (int c = 0; c < table.channelCount(); ++c) {
        QVector<double>& column = data.values[c];
        column.reserve(order.size());
        for (const int row : order)
            column.append(table.values[c][row]);
    }
    // With an interval of 60 s a step over 90 s breaks the line; 0 turns breaking off.
    data.breakStep = interval > 0 ? 1.5 * interval : 0;
    return data;
}

// The run that point lies in; by instant only.
int runOfPoint(const ChartData& data, int point) {
    // Finds the first run that starts after the point and goes back one. With runs starting at
    // points 0 and 100, point 99 gives run 0 and point 100 gives run 1. Callers index offsets with
    // the result, so the list must not be empty.
    const auto after = std::upper_bound(data.offsets.cbegin(), data.offsets.cend(), point,
                                        [](int p, const ChartOffset& run) { return p < run.firstPoint; });
    return std::max(0, int(after - data.offsets.cbegin()) - 1);
}

// The run time x falls in; by instant only.
int runAt(const ChartData& data, double x) {
    const auto after =
        std::upper_bound(data.offsets.cbegin(), data.offsets.cend(), x,
                         [&](double t, const ChartOffset& run) { return t < data.x[run.firstPoint]; });
    // An x before the first point would give -1; the clamp puts it in run 0.
    return std::max(0, int(after - data.offsets.cbegin()) - 1);
}

// Where run r begins and ends in x: its first point, the next run's first point; open at either end.
std::pair<double, double> runSpan(const ChartData& data, int r) {
    const double from = r == 0 ? -HUGE_VAL : data.x[data.offsets[r].firstPoint];
    const double to = r + 1 < data.offsets.size() ? data.x[data.offsets[r + 1].firstPoint] : HUGE_VAL;
    return {from, to};
}
} // namespace

ChartData chartData(const RecordTable& table, int interval) {
    // By recorder time the two showings of an hour set back are sorted into each other;
    // instantChartData keeps them apart.
    return chartDataBy(table, interval, table.times);
}

ChartData instantChartData(const RecordTable& table, int interval) {
    if (!table.hasInstants())
        return chartData(table, interval);
    ChartData data = chartDataBy(table, interval, table.instants);
    for (int point = 0; point < data.pointCount(); ++point) {
        const int row = data.rows[point];
        const std::int64_t offset = table.times[row] - table.instants[row];
        // A run begins at the first point and wherever the offset differs from that of the point
        // before, so an offset that returns later gets a new run. Offsets that go from 7200 to
        // 3600 at point 100 give {0, 7200} and {100, 3600}.
        if (data.offsets.isEmpty() || data.offsets.back().offset != offset)
            data.offsets.append({point, offset});
    }
    return data;
}

double chartX(const ChartData& data, const RecordTable& table, int row) {
    // Must pick the same key that the data was built by, or the row would be placed hours away
    // from its point.
    return double(data.offsets.isEmpty() ? table.times.at(row) : table.instants.at(row));
}

double chartX(const ChartData& data, std::int64_t recorderTime) {
    const double t = double(recorderTime);
    // Takes the first run whose end, in recorder time, lies after t, so of a time shown twice the
    // first showing wins. Say the offset is 7200 up to x = 10000 and 3600 after it: 15000 lies
    // below 10000 + 7200 and gives 7800, though the second run shows 15000 as well. The last run
    // is open-ended, so a finite t returns from this loop whenever there are runs.
    for (int r = 0; r < data.offsets.size(); ++r) {
        const auto [from, to] = runSpan(data, r);
        const double offset = double(data.offsets[r].offset);
        // A time the clock skipped (set forward) falls on the first point after it.
        if (t < to + offset)
            return std::max(t - offset, from);
    }
    return t;
}

double recorderTimeAt(const ChartData& data, double x) {
    return data.offsets.isEmpty() ? x : x + double(data.offsets[runAt(data, x)].offset);
}

TimeRange recorderRange(const ChartData& data, double from, double to) {
    // Rounded inwards, so that a fraction of a second at the edge of the view does not take in a
    // reading just outside it.
    TimeRange range{std::int64_t(std::ceil(recorderTimeAt(data, from))),
                    std::int64_t(std::floor(recorderTimeAt(data, to)))};
    if (data.offsets.isEmpty())
        return range;
    // The ends alone do not suffice when the clock was set back inside the view. With offset 7200
    // before x = 10000 and 3600 from there, a view of 9000 to 11000 gives 16200 to 14600, an
    // inverted range. The loop below widens it to cover every point in view; the range may then
    // also take in readings outside the view that carry the same recorder times.
    const auto [begin, end] =
        std::pair{int(std::lower_bound(data.x.cbegin(), data.x.cend(), from) - data.x.cbegin()),
                  int(std::upper_bound(data.x.cbegin(), data.x.cend(), to) - data.x.cbegin())};
    // Recorder time rises within a run: its first and last point in view are its earliest and latest.
    for (int r = 0; r < data.offsets.size(); ++r) {
        // Points begin to end - 1 are in view; first and last are the part of them that lies in
        // run r, and first > last means there is none.
        const int first = std::max(begin, data.offsets[r].firstPoint);
        const int last =
            std::min(end, r + 1 < data.offsets.size() ? data.offsets[r + 1].firstPoint : data.pointCount()) -
            1;
        if (first > last)
            continue;
        const std::int64_t offset = data.offsets[r].offset;
        range.from = std::min(range.from, std::int64_t(data.x[first]) + offset);
        range.to = std::max(range.to, std::int64_t(data.x[last]) + offset);
    }
    return range;
}

QString pointTimeText(const ChartData& data, int point) {
    const auto x = std::int64_t(data.x.at(point));
    if (data.offsets.isEmpty())
        return timeText(x);
    const std::int64_t offset = data.offsets[runOfPoint(data, point)].offset;
    // The offset is shown with the time, so that two points with the same clock reading can be
    // told apart.
    return timeText(x + offset) + u' ' + utcOffsetText(offset);
}

void appendRowSeries(ChartData& data, const QVector<double>& perRow) {
    QVector<double> column;
    column.reserve(data.rows.size());
    // perRow is indexed by table row, so it is reordered to points here. Rows past its end become
    // NaN, which keeps the new column as long as x. The series gets the next free index in values,
    // after those already there.
    for (const int row : std::as_const(data.rows))
        column.append(row < perRow.size() ? perRow[row] : std::numeric_limits<double>::quiet_NaN());
    data.values.append(std::move(column));
}

ChartOverlay chartOverlay(const RecordTable& table, int interval, std::optional<double> alignTo,
                          QString label) {
    ChartOverlay overlay;
    overlay.data = instantChartData(table, interval);
    overlay.channelTypes = table.channelTypes;
    overlay.label = std::move(label);
    // Moves the whole overlay so that its first point lies at alignTo: a first x of 1000 aligned
    // to 5000 gives a shift of 4000. The shift is kept, so x - shift is still the point's own
    // time. front() needs at least one point.
    if (alignTo && overlay.data.pointCount() > 0) {
        overlay.shift = *alignTo - overlay.data.x.front();
        for (double& x : overlay.data.x)
            x += overlay.shift;
    }
    return overlay;
}

namespace {
// Builds the polylines. Decimating, it keeps per pixel column the minimum and maximum in data units and
// maps only those to pixels, so that the work per record is a few comparisons.
class TraceBuilder {
public:
    // The view is held by reference and must outlive the builder. Its spans are divisors here, so
    // they must not be 0; chartTrace checks that first.
    TraceBuilder(const ChartViewport& view, bool decimate)
        : m_view(view)
        , m_decimate(decimate)
        , m_xScale(view.plot.width() / (view.x1 - view.x0))
        , m_yScale(view.plot.height() / (view.y1 - view.y0)) {}

    void breakLine() {
        // The pending column belongs to the line before the gap, so it is flushed before that line
        // is closed.
        flushColumn();
        if (!m_current.isEmpty())
            m_out.append(std::move(m_current));
        // A moved-from vector has no specified content, so it is reset before it is used again.
        m_current = {};
    }

    void add(double x, double y) {
        if (!m_decimate) {
            m_current.append(pixel(x, y));
            return;
        }
        // Times ascend: a record at or beyond the column's end opens the next column.
        if (m_hasColumn && (x >= m_columnEnd || x < m_columnStart))
            flushColumn();
        if (!m_hasColumn) {
            m_hasColumn = true;
            // With x from 0 to 1000 on 100 pixels the scale is 0.1, so x = 57 falls in column 5,
            // which spans 50 to 60. The floor also places the point left of the view correctly, in
            // a negative column.
            const double column = std::floor((x - m_view.x0) * m_xScale);
            m_columnStart = m_view.x0 + column / m_xScale;
            m_columnEnd = m_view.x0 + (column + 1) / m_xScale;
            m_minX = m_maxX = x;
            m_min = m_max = y;
            return;
        }
        // The comparisons are strict, so of equal extremes the earliest keeps its time.
        if (y < m_min) {
            m_min = y;
            m_minX = x;
        } else if (y > m_max) {
            m_max = y;
            m_maxX = x;
        }
    }

    QVector<QVector<QPointF>> finish() {
        // Closes the last line, which would be lost otherwise.
        breakLine();
        return std::move(m_out);
    }

private:
    QPointF pixel(double x, double y) const {
        // Pixel y grows downwards, so values are measured up from the bottom edge.
        return {m_view.plot.left() + (x - m_view.x0) * m_xScale,
                m_view.plot.bottom() - (y - m_view.y0) * m_yScale};
    }

    void flushColumn() {
        if (!m_hasColumn)
            return;
        m_hasColumn = false;
        // A column gives one or two points, in the order of their times, so that the line does not
        // run backwards within a pixel. The spike of a single record survives, as it is the
        // column's minimum or maximum.
        if (m_min == m_max) {
            m_current.append(pixel(m_minX, m_min));
        } else if (m_minX <= m_maxX) {
            m_current.append(pixel(m_minX, m_min));
            m_current.append(pixel(m_maxX, m_max));
        } else {
            m_current.append(pixel(m_maxX, m_max));
            m_current.append(pixel(m_minX, m_min));
        }
    }

    const ChartViewport& m_view;
    const bool m_decimate;
    const double m_xScale;
    const double m_yScale;
    QVector<QVector<QPointF>> m_out;
    QVector<QPointF> m_current;
    bool m_hasColumn = false;
    double m_columnStart = 0;
    double m_columnEnd = 0;
    double m_min = 0, m_max = 0, m_minX = 0, m_maxX = 0;
};

// Points [begin, end) whose time lies in [x0, x1], widened by one on each side.
std::pair<int, int> pointsInView(const ChartData& data, double x0, double x1) {
    // The extra point on each side lets the line run on to the edge of the plot. With points at 0,
    // 10, 20 and 30 and a view of 12 to 18, which holds none of them, the result is points 1 and
    // 2, and the segment that crosses the view is drawn.
    const auto first = std::lower_bound(data.x.cbegin(), data.x.cend(), x0);
    const auto last = std::upper_bound(data.x.cbegin(), data.x.cend(), x1);
    const int begin = std::max(0, int(first - data.x.cbegin()) - 1);
    const int end = std::min(data.pointCount(), int(last - data.x.cbegin()) + 1);
    return {begin, end};
}
} // namespace

QVector<QVector<QPointF>> chartTrace(const ChartData& data, int channel, const ChartViewport& view) {
    // The negated comparisons also turn away NaN bounds.
    if (channel < 0 || channel >= data.values.size() || !(view.x1 > view.x0) || !(view.y1 > view.y0) ||
        view.plot.width() <= 0 || view.plot.height() <= 0)
        return {};
    const auto [begin, end] = pointsInView(data, view.x0, view.x1);
    // A column yields up to two points, so thinning pays off above two records per pixel: on a
    // plot 800 pixels wide, from 1601 records on.
    const bool decimate = end - begin > 2 * int(std::ceil(view.plot.width()));
    TraceBuilder trace(view, decimate);
    const QVector<double>& y = data.values[channel];
    double previous = 0;
    bool hasPrevious = false;
    for (int i = begin; i < end; ++i) {
        // A record without this channel's value is still a record: the line runs past it, unbroken.
        if (hasPrevious && data.breakStep > 0 && data.x[i] - previous > data.breakStep)
            trace.breakLine();
        previous = data.x[i];
        hasPrevious = true;
        if (RecordTable::isValue(y[i]))
            trace.add(data.x[i], y[i]);
    }
    return trace.finish();
}

std::optional<std::pair<double, double>> valueRange(const ChartData& data, const QVector<int>& channels,
                                                    double x0, double x1) {
    // Unlike pointsInView this takes no neighbours, so a value outside the view does not stretch
    // the axis.
    const auto first = std::lower_bound(data.x.cbegin(), data.x.cend(), x0) - data.x.cbegin();
    const auto last = std::upper_bound(data.x.cbegin(), data.x.cend(), x1) - data.x.cbegin();
    std::optional<std::pair<double, double>> range;
    for (const int c : channels) {
        if (c < 0 || c >= data.values.size())
            continue;
        for (auto i = first; i < last; ++i) {
            const double v = data.values[c][i];
            if (!RecordTable::isValue(v))
                continue;
            // The first value found sets both ends; without any value in view the result stays
            // empty.
            if (!range)
                range = std::pair{v, v};
            range->first = std::min(range->first, v);
            range->second = std::max(range->second, v);
        }
    }
    return range;
}

int nearestPoint(const ChartData& data, double x) {
    if (data.x.isEmpty())
        return -1;
    const int after = int(std::lower_bound(data.x.cbegin(), data.x.cend(), x) - data.x.cbegin());
    if (after == 0)
        return 0;
    if (after == data.pointCount())
        return after - 1;
    // At equal distance the earlier point wins: between 0 and 10, x = 5 gives the point at 0.
    return x - data.x[after - 1] <= data.x[after] - x ? after - 1 : after;
}

namespace {
// A step is either a fixed number of seconds or a number of calendar months; the other field is 0.
// The format is the one its labels use.
struct TickStep {
    double seconds;
    int months; // calendar steps for months and years
    const char* format;
};
constexpr TickStep kSteps[] = {
    {1, 0, "HH:mm:ss"},        {2, 0, "HH:mm:ss"},       {5, 0, "HH:mm:ss"},        {10, 0, "HH:mm:ss"},
    {15, 0, "HH:mm:ss"},       {30, 0, "HH:mm:ss"},      {60, 0, "MM-dd HH:mm"},    {120, 0, "MM-dd HH:mm"},
    {300, 0, "MM-dd HH:mm"},   {600, 0, "MM-dd HH:mm"},  {900, 0, "MM-dd HH:mm"},   {1800, 0, "MM-dd HH:mm"},
    {3600, 0, "MM-dd HH:mm"},  {7200, 0, "MM-dd HH:mm"}, {10800, 0, "MM-dd HH:mm"}, {21600, 0, "MM-dd HH:mm"},
    {43200, 0, "MM-dd HH:mm"}, {86400, 0, "yyyy-MM-dd"}, {172800, 0, "yyyy-MM-dd"}, {604800, 0, "yyyy-MM-dd"},
    {0, 1, "yyyy-MM"},         {0, 3, "yyyy-MM"},        {0, 6, "yyyy-MM"},         {0, 12, "yyyy"},
    {0, 24, "yyyy"},           {0, 60, "yyyy"},          {0, 120, "yyyy"},
};
} // namespace

namespace {
// The step that puts at most maxTicks ticks on span seconds; the longest when none does.
const TickStep& tickStepFor(double span, int maxTicks) {
    // Relies on kSteps running from short to long: the first step that fits is the shortest. For a
    // day and 8 ticks, 7200 s gives 12 steps and is passed over, and 10800 s gives 8 and is taken.
    // Months count with a mean length here, since only their rough number matters.
    for (const TickStep& step : kSteps) {
        const double seconds = step.months > 0 ? step.months * 30.44 * 86400 : step.seconds;
        if (span / seconds <= maxTicks)
            return step;
    }
    return kSteps[std::size(kSteps) - 1];
}

bool labelsTimeOfDay(const TickStep& step) {
    return step.months == 0 && step.seconds < 86400;
}

void appendTicks(QVector<TimeTick>& ticks, const TickStep& step, double from, double to) {
    const QString format = QString::fromLatin1(step.format);
    if (step.months == 0) {
        // Whole multiples of the step from midnight; the week step from a Monday.
        const double base = step.seconds == 604800 ? 4 * 86400.0 : 0; // 1970-01-05 was a Monday
        // Counted in whole steps, so that no rounding of a running sum moves a tick.
        for (auto k = qint64(std::ceil((from - base) / step.seconds));; ++k) {
            const double t = double(k) * step.seconds + base;
            // This is the loop's only exit, so the end must be finite; ticksFit makes sure of that
            // before the callers get here.
            if (t > to)
                break;
            ticks.append({t, QDateTime::fromSecsSinceEpoch(qint64(t), Qt::UTC).toString(format)});
        }
        return;
    }
    const QDate start = QDateTime::fromSecsSinceEpoch(qint64(std::floor(from)), Qt::UTC).date();
    // Counts months from year 0, so that rounding up to a multiple of the step lands on calendar
    // boundaries. May 2024 is 24292; with a step of 3 it becomes 24294, which is July 2024.
    const int months = start.year() * 12 + start.month() - 1;
    const int first = (months + step.months - 1) / step.months * step.months;
    for (int m = first;; m += step.months) {
        const QDateTime t(QDate(m / 12, m % 12 + 1, 1), QTime(0, 0), Qt::UTC);
        const double at = double(t.toSecsSinceEpoch());
        if (at > to)
            break;
        // The month of from itself may be the first multiple, and its first day then lies before
        // the range.
        if (at >= from)
            ticks.append({at, t.toString(format)});
    }
}

bool ticksFit(double from, double to, int maxTicks) {
    return to > from && maxTicks >= 1 && std::isfinite(from) && std::isfinite(to);
}
} // namespace

QVector<TimeTick> timeTicks(double from, double to, int maxTicks) {
    QVector<TimeTick> ticks;
    if (ticksFit(from, to, maxTicks))
        appendTicks(ticks, tickStepFor(to - from, maxTicks), from, to);
    return ticks;
}

QVector<TimeTick> chartTimeTicks(const ChartData& data, double from, double to, int maxTicks) {
    if (data.offsets.isEmpty())
        return timeTicks(from, to, maxTicks);
    QVector<TimeTick> ticks;
    if (!ticksFit(from, to, maxTicks))
        return ticks;
    // One step for the whole view, so that the ticks are evenly spaced in real time within each run.
    const TickStep& step = tickStepFor(to - from, maxTicks);
    // A date needs no offset, and with a single run no time of day occurs twice.
    const bool withOffset = data.offsets.size() > 1 && labelsTimeOfDay(step);
    for (int r = 0; r < data.offsets.size(); ++r) {
        const auto [runFrom, runTo] = runSpan(data, r);
        const double first = std::max(from, runFrom);
        const double last = std::min(to, runTo);
        if (first > last)
            continue;
        const std::int64_t offset = data.offsets[r].offset;
        QVector<TimeTick> run;
        // The ticks are laid out in recorder time, so that they fall on round clock times, and
        // then moved back to x by the run's offset.
        appendTicks(run, step, first + double(offset), last + double(offset));
        for (TimeTick& tick : run) {
            tick.at -= double(offset);
            // The next run's own, and a date the clock showed again after it was set back over midnight.
            if (tick.at >= runTo || (!ticks.isEmpty() && ticks.back().label == tick.label))
                continue;
            // Added after the label was compared with the previous tick's, which already carries
            // its offset. Two showings of the same time of day therefore both stay, while equal
            // dates are merged.
            if (withOffset)
                tick.label += u' ' + utcOffsetText(offset);
            ticks.append(std::move(tick));
        }
    }
    return ticks;
}

QVector<ValueTick> valueTicks(double from, double to, int maxTicks) {
    QVector<ValueTick> ticks;
    if (!(to > from) || maxTicks < 1 || !std::isfinite(from) || !std::isfinite(to))
        return ticks;
    // The step is the smallest of 1, 2, 5 or 10 times a power of ten that is not below this. For 0
    // to 7 with 5 ticks it is 1.4, so the step is 2 and the ticks are 0, 2, 4 and 6.
    const double rough = (to - from) / maxTicks;
    const double decade = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * decade;
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * decade >= rough) {
            step = m * decade;
            break;
        }
    }
    // The decimals the step needs: none for 5 or 20, one for 0.5, two for 0.02.
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    // Counted in whole steps, so that no rounding of a running sum moves a tick.
    for (auto k = qint64(std::ceil(from / step - 1e-9));; ++k) {
        const double at = double(k) * step;
        // The tolerance keeps a tick on the upper end that rounding lifts just above it: 3 * 0.1
        // is slightly more than 0.3.
        if (at > to + step * 1e-9)
            break;
        ticks.append({at, QString::number(at == 0 ? 0.0 : at, 'f', decimals)});
    }
    return ticks;
}

std::pair<double, double> paneAxisRange(double low, double high, int pane, int panes, double gap) {
    // A flat or inverted range counts as 1 high, so the axis never has zero height.
    const double span = high > low ? high - low : 1;
    // Stretches the axis so that low to high fills just one of the stacked panes, pane 0 at the
    // top. For 0 to 10, two panes and a gap of 0.1, pane 0 gets -11 to 10 and pane 1 gets 0 to 21:
    // each shows its values on 10 of 21 units, with 1 unit between them.
    const double top = high + double(pane) * span * (1 + gap);
    const double total = double(panes) * span + double(panes - 1) * span * gap;
    return {top - total, top};
}

} // namespace kt
