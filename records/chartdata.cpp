#include "records/chartdata.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace kt {

ChartData chartData(const RecordTable& table, int interval) {
    ChartData data;
    QVector<int> order;
    order.reserve(table.rowCount());
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.times[row] != RecordTable::kNoTime)
            order.append(row);
    }
    // A download is in time order but for a clock set back: sorting is then nearly linear.
    if (!std::is_sorted(order.cbegin(), order.cend(),
                        [&](int a, int b) { return table.times[a] < table.times[b]; })) {
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return table.times[a] < table.times[b]; });
    }
    data.rows = order;
    data.x.reserve(order.size());
    for (const int row : order)
        data.x.append(double(table.times[row]));
    data.values = QVector<QVector<double>>(table.channelCount());
    for (int c = 0; c < table.channelCount(); ++c) {
        QVector<double>& column = data.values[c];
        column.reserve(order.size());
        for (const int row : order)
            column.append(table.values[c][row]);
    }
    data.breakStep = interval > 0 ? 1.5 * interval : 0;
    return data;
}

void appendRowSeries(ChartData& data, const QVector<double>& perRow) {
    QVector<double> column;
    column.reserve(data.rows.size());
    for (const int row : std::as_const(data.rows))
        column.append(row < perRow.size() ? perRow[row] : std::numeric_limits<double>::quiet_NaN());
    data.values.append(std::move(column));
}

ChartOverlay chartOverlay(const RecordTable& table, int interval, std::optional<double> alignTo,
                          QString label) {
    ChartOverlay overlay;
    overlay.data = chartData(table, interval);
    overlay.channelTypes = table.channelTypes;
    overlay.label = std::move(label);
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
    TraceBuilder(const ChartViewport& view, bool decimate)
        : m_view(view)
        , m_decimate(decimate)
        , m_xScale(view.plot.width() / (view.x1 - view.x0))
        , m_yScale(view.plot.height() / (view.y1 - view.y0)) {}

    void breakLine() {
        flushColumn();
        if (!m_current.isEmpty())
            m_out.append(std::move(m_current));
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
            const double column = std::floor((x - m_view.x0) * m_xScale);
            m_columnStart = m_view.x0 + column / m_xScale;
            m_columnEnd = m_view.x0 + (column + 1) / m_xScale;
            m_minX = m_maxX = x;
            m_min = m_max = y;
            return;
        }
        if (y < m_min) {
            m_min = y;
            m_minX = x;
        } else if (y > m_max) {
            m_max = y;
            m_maxX = x;
        }
    }

    QVector<QVector<QPointF>> finish() {
        breakLine();
        return std::move(m_out);
    }

private:
    QPointF pixel(double x, double y) const {
        return {m_view.plot.left() + (x - m_view.x0) * m_xScale,
                m_view.plot.bottom() - (y - m_view.y0) * m_yScale};
    }

    void flushColumn() {
        if (!m_hasColumn)
            return;
        m_hasColumn = false;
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
    const auto first = std::lower_bound(data.x.cbegin(), data.x.cend(), x0);
    const auto last = std::upper_bound(data.x.cbegin(), data.x.cend(), x1);
    const int begin = std::max(0, int(first - data.x.cbegin()) - 1);
    const int end = std::min(data.pointCount(), int(last - data.x.cbegin()) + 1);
    return {begin, end};
}
} // namespace

QVector<QVector<QPointF>> chartTrace(const ChartData& data, int channel, const ChartViewport& view) {
    if (channel < 0 || channel >= data.values.size() || !(view.x1 > view.x0) || !(view.y1 > view.y0) ||
        view.plot.width() <= 0 || view.plot.height() <= 0)
        return {};
    const auto [begin, end] = pointsInView(data, view.x0, view.x1);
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
    return x - data.x[after - 1] <= data.x[after] - x ? after - 1 : after;
}

namespace {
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

QVector<TimeTick> timeTicks(double from, double to, int maxTicks) {
    QVector<TimeTick> ticks;
    if (!(to > from) || maxTicks < 1 || !std::isfinite(from) || !std::isfinite(to))
        return ticks;
    const double span = to - from;
    for (const TickStep& step : kSteps) {
        const double seconds = step.months > 0 ? step.months * 30.44 * 86400 : step.seconds;
        if (span / seconds > maxTicks && &step != &kSteps[std::size(kSteps) - 1])
            continue;
        const QString format = QString::fromLatin1(step.format);
        if (step.months == 0) {
            // Whole multiples of the step from midnight; the week step from a Monday.
            const double base = step.seconds == 604800 ? 4 * 86400.0 : 0; // 1970-01-05 was a Monday
            // Counted in whole steps, so that no rounding of a running sum moves a tick.
            for (auto k = qint64(std::ceil((from - base) / step.seconds));; ++k) {
                const double t = double(k) * step.seconds + base;
                if (t > to)
                    break;
                ticks.append({t, QDateTime::fromSecsSinceEpoch(qint64(t), Qt::UTC).toString(format)});
            }
        } else {
            const QDate start = QDateTime::fromSecsSinceEpoch(qint64(std::floor(from)), Qt::UTC).date();
            const int months = start.year() * 12 + start.month() - 1;
            const int first = (months + step.months - 1) / step.months * step.months;
            for (int m = first;; m += step.months) {
                const QDateTime t(QDate(m / 12, m % 12 + 1, 1), QTime(0, 0), Qt::UTC);
                const double at = double(t.toSecsSinceEpoch());
                if (at > to)
                    break;
                if (at >= from)
                    ticks.append({at, t.toString(format)});
            }
        }
        break;
    }
    return ticks;
}

} // namespace kt
