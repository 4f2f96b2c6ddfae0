/*
 * Draws a recorder's channels over time on a Qt chart, with an overlaid comparison range, limit
 * lines, shaded excursions and one marked time. The chart itself supplies axes, legend and
 * rubber-band zoom, while the curves are worked out as pixel polylines and painted by one graphics
 * item in the chart's scene. New records, overlays or judgements rebuild or refit the axes; a
 * change of range on an axis then renews its labels and calls refreshTraces, which recomputes the
 * pixels from the axes and the plot area. The records must be set before their judgement, because
 * setRecords clears the limits, shades and mark.
 */
#include "ui/recordchartview.h"

#include "model/measurementtypes.h"
#include "records/decodedtable.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QValueAxis>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace kt {

namespace {
// Channel c takes colour c % 4, so a fifth channel repeats the first colour. Overlay channels use
// the same rule with a lighter shade.
const QColor kColours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
                           QColor(0x94, 0x67, 0xbd)};
const QColor kDerivedColours[] = {QColor(0x17, 0xbe, 0xcf), QColor(0x8c, 0x56, 0x4b)};
// One wheel notch or key press divides or multiplies the visible span by this: zooming in shows 1
// / 1.25 = 0.8 of it.
constexpr double kWheelStep = 1.25;
constexpr int kMaxTimeTicks = 6;
const QColor kMarkColour(0xff, 0x8c, 0x00);
constexpr int kMaxValueTicksPerPane = 5;
// The gap between two panes, in pane heights.
constexpr double kPaneGap = 0.12;

// Widens a range by 5% at each end: 20..30 becomes 19.5..30.5. A flat range gets a margin of at
// least 1, so 4..4 becomes 3..5 and 100..100 becomes 95..105, and the axis keeps a height to
// divide by. No range gives 0..1.
std::pair<double, double> padded(std::optional<std::pair<double, double>> range) {
    if (!range)
        return {0, 1};
    double low = range->first;
    double high = range->second;
    const double margin = high > low ? (high - low) * 0.05 : std::max(1.0, std::fabs(low) * 0.05);
    return {low - margin, high + margin};
}
} // namespace

// The lines of every channel, in pixels of the chart's scene, clipped to the plot area.
class TraceItem : public QGraphicsItem {
public:
    // One channel's curve in pieces; a piece may be a single point, which paint draws as a dot.
    struct Line {
        QColor colour;
        QVector<QVector<QPointF>> polylines;
    };
    struct Band {
        QRectF rect;
        QColor colour;
    };
    struct LimitLine {
        QLineF line;
        QColor colour;
    };
    // Neither this nor setMark asks for a repaint. setLines does, so it has to come last when
    // several of them change together.
    void setJudgement(QVector<Band> bands, QVector<LimitLine> limits) {
        m_bands = std::move(bands);
        m_limitLines = std::move(limits);
    }
    void setMark(std::optional<QLineF> mark) { m_mark = mark; }

    void setPlotArea(const QRectF& area) {
        // The scene must be told before boundingRect changes, or it may leave stale pixels and
        // keep the item indexed under its old rectangle.
        prepareGeometryChange();
        m_area = area;
    }
    void setLines(QVector<Line> lines) {
        m_lines = std::move(lines);
        update();
    }
    QRectF boundingRect() const override { return m_area; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->save();
        // Limit lines may lie above or below the visible values, and time positions may reach up
        // to a plot width outside, so the clip keeps them off the axis labels.
        painter->setClipRect(m_area);
        painter->setRenderHint(QPainter::Antialiasing, false);
        // Painting order is stacking order: shaded bands lowest, then limits, curves and the mark
        // on top.
        for (const Band& band : std::as_const(m_bands))
            painter->fillRect(band.rect, band.colour);
        for (const LimitLine& limit : std::as_const(m_limitLines)) {
            painter->setPen(QPen(limit.colour, 1, Qt::DashLine));
            painter->drawLine(limit.line);
        }
        for (const Line& line : std::as_const(m_lines)) {
            // A one-pixel pen takes the raster engine's line path; a wider one strokes the min/max zigzag as
            // a polygon, which costs seconds for half a million records.
            painter->setPen(QPen(line.colour, 1));
            for (const QVector<QPointF>& polyline : line.polylines) {
                // A polyline of one point has no segment and would draw nothing, so a lone reading
                // is drawn as a point.
                if (polyline.size() == 1)
                    painter->drawPoint(polyline.front());
                else
                    painter->drawPolyline(polyline.constData(), int(polyline.size()));
            }
        }
        if (m_mark) {
            painter->setPen(QPen(kMarkColour, 2));
            painter->drawLine(*m_mark);
        }
        painter->restore();
    }

private:
    QRectF m_area;
    QVector<Line> m_lines;
    QVector<Band> m_bands;
    QVector<LimitLine> m_limitLines;
    std::optional<QLineF> m_mark;
};

RecordChartView::RecordChartView(QWidget* parent)
    : QChartView(new QChart, parent) {
    setAccessibleName(tr("记录曲线"));
    setRubberBand(QChartView::RectangleRubberBand);
    // Without tracking, Qt sends move events only while a button is held, and the cursor reading
    // would not follow a plain hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setRenderHint(QPainter::Antialiasing, false);
    chart()->legend()->setAlignment(Qt::AlignTop);
    chart()->setMargins(QMargins(4, 4, 4, 4));

    m_timeAxis = new QCategoryAxis;
    // Puts each label at its tick's own value instead of in the middle of the interval before it.
    m_timeAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    chart()->addAxis(m_timeAxis, Qt::AlignBottom);
    // Every way of changing the time range, be it setRange, scroll or the rubber band, ends in
    // this signal, so labels and traces are renewed in one place.
    connect(m_timeAxis, &QValueAxis::rangeChanged, this, [this] { timeRangeChanged(); });

    m_trace = new TraceItem;
    // Above the chart, which stays at the default 0; the cursor line at 11 lies over the curves.
    // The scene owns both items once they are added.
    m_trace->setZValue(10);
    chart()->scene()->addItem(m_trace);
    m_cursor = new QGraphicsLineItem;
    m_cursor->setPen(QPen(QColor(0x60, 0x60, 0x60), 1, Qt::DashLine));
    m_cursor->setZValue(11);
    m_cursor->hide();
    chart()->scene()->addItem(m_cursor);
    // The curves are stored in pixels, so they must be recomputed whenever the plot area moves,
    // for example when wider axis labels shrink it.
    connect(chart(), &QChart::plotAreaChanged, this, [this](const QRectF& area) {
        m_trace->setPlotArea(area);
        refreshTraces();
    });
}

RecordChartView::~RecordChartView() = default;

// The table is shared, but data and overlay are kept as plain pointers: the caller must keep both
// alive until they are replaced. Limits, shades and mark belong to the previous records and are
// dropped.
void RecordChartView::setRecords(std::shared_ptr<const RecordTable> table, const ChartData* data,
                                 const ChartOverlay* overlay) {
    m_table = std::move(table);
    m_data = data;
    m_overlay = overlay;
    m_limits.clear();
    m_shades.clear();
    m_mark.reset();
    // The axes are built from the table, data and overlay stored above, and reset then fits those
    // axes, so the order matters.
    buildAxes();
    reset();
}

// t is in the units of the time axis. The mark stays until the next setRecords and is drawn only
// while it lies within the visible range.
void RecordChartView::markTime(double t) {
    m_mark = t;
    refreshTraces();
}

// The hover line is hidden for the grab so that it does not end up in the image, then gets its
// former visibility back.
QPixmap RecordChartView::picture() {
    const bool cursorShown = m_cursor->isVisible();
    m_cursor->hide();
    QPixmap pixmap = grab();
    m_cursor->setVisible(cursorShown);
    return pixmap;
}

// Replaces all limits and shades. Each profile's limits hold until the next profile of the channel
// begins. The closing reset refits the value axes to include the limits, which also gives up the
// current zoom.
void RecordChartView::setJudgement(const TableAnalysis& analysis) {
    m_limits.clear();
    m_shades.clear();
    // Half an interval is added at each end so that an excursion of one reading has a width: with
    // interval 60, a reading at 600 shades 570..630. An interval below 1 counts as 1.
    const double half = std::max(1, analysis.interval) / 2.0;
    // The analysis speaks recorder time; by instant the chart places a profile by the rule of its data, and
    // an excursion at its first and last reading.
    const auto xOfTime = [&](std::int64_t t) { return m_data ? chartX(*m_data, t) : double(t); };
    const bool byInstant = m_data && !m_data->offsets.isEmpty() && m_table && m_table->hasInstants();
    for (const ChannelAnalysis& c : analysis.channels) {
        for (int p = 0; p < c.profiles.size(); ++p) {
            const ChannelProfile& profile = c.profiles[p];
            // A profile without a start holds from the beginning and the last one has no end;
            // ±1e300 stands for both and stays finite for the arithmetic in refreshTraces.
            const double from =
                profile.validFrom == RecordTable::kNoTime ? -1e300 : xOfTime(profile.validFrom);
            const double to = p + 1 < c.profiles.size() ? xOfTime(c.profiles[p + 1].validFrom) : 1e300;
            for (const auto& limit : {profile.low, profile.high}) {
                if (limit)
                    m_limits.append({c.channel, from, to, *limit});
            }
        }
        for (const Excursion& e : c.excursions) {
            // The row numbers are used only if they lie within the current table; otherwise the
            // excursion's recorder times serve.
            const bool rows = byInstant && e.firstRow >= 0 && e.lastRow < m_table->rowCount();
            const double start = rows ? chartX(*m_data, *m_table, e.firstRow) : double(e.start);
            const double end = rows ? chartX(*m_data, *m_table, e.lastRow) : double(e.end);
            m_shades.append({c.channel, start - half, end + half});
        }
    }
    reset();
}

// Rebuilds series and axes from scratch. Channels with the same key share an axis: two
// temperatures and one humidity give two axes. Removing a series or axis from the chart hands its
// ownership back, hence the deletes. Without a table the chart is left with no channels or value
// axes.
void RecordChartView::buildAxes() {
    for (const OverlayChannel& channel : std::as_const(m_overlayChannels)) {
        chart()->removeSeries(channel.legend);
        delete channel.legend;
    }
    m_overlayChannels.clear();
    for (const Channel& channel : std::as_const(m_channels)) {
        chart()->removeSeries(channel.legend);
        delete channel.legend;
    }
    for (QValueAxis* axis : std::as_const(m_valueAxes)) {
        chart()->removeAxis(axis);
        delete axis;
    }
    m_channels.clear();
    m_valueAxes.clear();
    m_paneValues.clear();
    if (!m_table)
        return;
    QStringList units;
    const auto add = [&](Channel channel) {
        // units runs parallel to m_valueAxes, so a key's position is also its axis index. Both
        // must be appended to together.
        int axisIndex = int(units.indexOf(channel.key));
        if (axisIndex < 0) {
            // Labels of its own, so that an axis names only the values of its pane.
            auto* axis = new QCategoryAxis;
            axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
            axis->setTitleText(channel.unit.isEmpty() ? channel.name : channel.unit);
            chart()->addAxis(axis, units.size() % 2 == 0 ? Qt::AlignLeft : Qt::AlignRight);
            axisIndex = int(m_valueAxes.size());
            // Relabelling changes the axis and would trigger this again, so the flag cuts the
            // recursion. The captured index stays right because the axes are only replaced all
            // together.
            connect(axis, &QValueAxis::rangeChanged, this, [this, axisIndex] {
                if (m_relabelling)
                    return;
                relabelValueAxis(axisIndex);
                refreshTraces();
            });
            units.append(channel.key);
            m_valueAxes.append(axis);
            // Unbounded until fitValueAxes assigns the pane its values; the entry must exist
            // already, since relabelValueAxis reads it by index.
            m_paneValues.append({-HUGE_VAL, HUGE_VAL});
        }
        channel.axis = m_valueAxes.at(axisIndex);
        // This series never receives points. It gives the chart a legend entry, while TraceItem
        // draws the curve.
        channel.legend = new QLineSeries;
        channel.legend->setName(channel.name);
        channel.legend->setPen(QPen(channel.colour, 2));
        chart()->addSeries(channel.legend);
        channel.legend->attachAxis(m_timeAxis);
        channel.legend->attachAxis(channel.axis);
        m_channels.append(channel);
    };
    for (int c = 0; c < m_table->channelCount(); ++c) {
        Channel channel;
        channel.index = c;
        channel.name = shownChannelHeader(*m_table, c);
        const auto type = measurementType(m_table->channelTypes.value(c, -1));
        channel.unit = type ? shownUnit(type->unit).trimmed() : QString();
        channel.caption = type ? shownCaption(type->caption).trimmed() : tr("通道%1").arg(c + 1);
        // A channel of unknown type gets a key of its own, such as "#2", and so never shares an
        // axis with another.
        channel.key = type ? channel.unit : QStringLiteral("#%1").arg(c);
        channel.colour = kColours[c % std::size(kColours)];
        add(channel);
    }
    // The derived series follow the table's channels in the data: the dew point on the temperature's axis.
    const int table = m_table->channelCount();
    // The two derived series sit right behind the table's channels: with two channels they are
    // values 2 and 3. They are added only if the data holds both.
    if (m_derivedShown && m_data && m_data->values.size() >= table + 2) {
        const QString celsius = shownUnit(QStringLiteral("℃")).trimmed();
        const QString gramsPerCubicMetre = QStringLiteral("g/m³");
        add({table, tr("露点 (%1)").arg(celsius), tr("露点"), celsius, kDerivedColours[0], celsius});
        add({table + 1, tr("绝对湿度 (%1)").arg(gramsPerCubicMetre), tr("绝对湿度"), gramsPerCubicMetre,
             kDerivedColours[1], gramsPerCubicMetre});
    }
    buildOverlay();
}

// Runs after m_channels is filled, because an overlay channel borrows the axis of a channel with
// the same unit. One whose type is unknown or whose unit has no axis is left out.
void RecordChartView::buildOverlay() {
    if (!m_overlay)
        return;
    for (int c = 0; c < m_overlay->data.values.size(); ++c) {
        const auto type = measurementType(m_overlay->channelTypes.value(c, -1));
        if (!type)
            continue;
        const QString unit = shownUnit(type->unit).trimmed();
        const auto same = std::find_if(m_channels.cbegin(), m_channels.cend(),
                                       [&](const Channel& ch) { return ch.key == unit; });
        if (same == m_channels.cend())
            continue;
        OverlayChannel channel;
        channel.index = c;
        channel.axis = same->axis;
        channel.colour = kColours[c % std::size(kColours)].lighter(160);
        channel.legend = new QLineSeries;
        channel.legend->setName(
            tr("对比：%1 %2").arg(m_overlay->label, shownCaption(type->caption).trimmed()));
        channel.legend->setPen(QPen(channel.colour, 2, Qt::DashLine));
        chart()->addSeries(channel.legend);
        channel.legend->attachAxis(m_timeAxis);
        channel.legend->attachAxis(channel.axis);
        m_overlayChannels.append(channel);
    }
}

// Keeps the visible time range, unlike setOverlay. The value axes are new and have to be fitted
// again, here over the full range rather than the visible part.
void RecordChartView::setDerivedShown(bool shown) {
    if (shown == m_derivedShown)
        return;
    m_derivedShown = shown;
    buildAxes();
    fitValueAxes(m_fullFrom, m_fullTo);
    refreshTraces();
}

// Null takes the overlay away. A full reset follows because the overlay's length takes part in the
// full time range.
void RecordChartView::setOverlay(const ChartOverlay* overlay) {
    m_overlay = overlay;
    buildAxes();
    reset();
}

QStringList RecordChartView::legendNames() const {
    QStringList names;
    for (const Channel& channel : m_channels)
        names << channel.name;
    for (const OverlayChannel& channel : m_overlayChannels)
        names << channel.legend->name();
    return names;
}

// Gives each axis the range of its readings and overlaid values between from and to, widened by
// its channels' limits. Readings of 20..30 with a limit of 35 give 20..35, padded to 19.25..35.75.
// With several axes, paneAxisRange turns this into a range that confines the curves to the axis's
// own pane.
void RecordChartView::fitValueAxes(double from, double to) {
    const int panes = int(m_valueAxes.size());
    for (int a = 0; a < panes; ++a) {
        QValueAxis* axis = m_valueAxes.at(a);
        QVector<int> channels;
        for (const Channel& channel : std::as_const(m_channels)) {
            if (channel.axis == axis)
                channels.append(channel.index);
        }
        // The limits of the channels on the axis, and the overlay's values on it, stay in view with the
        // readings.
        QVector<int> overlaid;
        for (const OverlayChannel& channel : std::as_const(m_overlayChannels)) {
            if (channel.axis == axis)
                overlaid.append(channel.index);
        }
        const auto own = m_data ? valueRange(*m_data, channels, from, to) : std::nullopt;
        const auto other =
            overlaid.isEmpty() || !m_overlay ? std::nullopt : valueRange(m_overlay->data, overlaid, from, to);
        std::optional<std::pair<double, double>> range;
        // Limits alone do not make a range: without any reading in the interval the axis falls
        // back to 0..1.
        if (own || other) {
            double lowest = std::numeric_limits<double>::infinity();
            double highest = -lowest;
            for (const auto& part : {own, other}) {
                if (part) {
                    lowest = std::min(lowest, part->first);
                    highest = std::max(highest, part->second);
                }
            }
            for (const Limit& l : std::as_const(m_limits)) {
                if (channels.contains(l.channel)) {
                    lowest = std::min(lowest, l.value);
                    highest = std::max(highest, l.value);
                }
            }
            range = std::pair{lowest, highest};
        }
        const auto [low, high] = padded(range);
        // Set before setRange, whose signal relabels the axis from these bounds. A single pane
        // needs none.
        m_paneValues[a] = panes > 1 ? std::pair{low, high} : std::pair{-HUGE_VAL, HUGE_VAL};
        const auto [bottom, top] =
            panes > 1 ? paneAxisRange(low, high, a, panes, kPaneGap) : std::pair{low, high};
        axis->setRange(bottom, top);
        // Called directly as well, because setRange emits nothing when the range is unchanged,
        // although the pane's bounds may have changed.
        relabelValueAxis(a);
    }
}

// Returns to the full time range and refits the value axes to it.
void RecordChartView::reset() {
    if (m_data && m_data->pointCount() > 0) {
        m_fullFrom = m_data->x.front();
        m_fullTo = m_data->x.back();
        // A single point has no span, so it gets 30 on each side: x = 100 shows 70..130.
        if (m_fullTo <= m_fullFrom) {
            m_fullFrom -= 30;
            m_fullTo += 30;
        }
    } else {
        m_fullFrom = 0;
        m_fullTo = 1;
    }
    // A longer range laid over reaches past the records' end.
    if (m_overlay && m_overlay->data.pointCount() > 0 && m_data && m_data->pointCount() > 0)
        m_fullTo = std::max(m_fullTo, m_overlay->data.x.back());
    fitValueAxes(m_fullFrom, m_fullTo);
    // Cleared before setRange, because timeRangeChanged reads it. That method is also called
    // directly below, so that listeners get the signal even if the range was already the full one.
    m_zoomed = false;
    m_timeAxis->setRange(m_fullFrom, m_fullTo);
    timeRangeChanged();
}

double RecordChartView::visibleFrom() const {
    return m_timeAxis->min();
}

double RecordChartView::visibleTo() const {
    return m_timeAxis->max();
}

// Moves the view without changing its span; it may reach past the ends of the records.
void RecordChartView::centreOn(double t) {
    const double half = (visibleTo() - visibleFrom()) / 2;
    m_zoomed = true;
    m_timeAxis->setRange(t - half, t + half);
}

void RecordChartView::showTimeRange(double from, double to) {
    // Written as a negation so that NaN is refused along with empty and reversed ranges.
    if (!(to > from))
        return;
    m_zoomed = true;
    m_timeAxis->setRange(from, to);
}

void RecordChartView::timeRangeChanged() {
    if (m_relabelling)
        return;
    relabelTimeAxis();
    refreshTraces();
    // A zoomed view still counts as whole when it covers all records: with records over 0..1000, a
    // view of -100..1100 is whole.
    const bool whole = !m_zoomed || (visibleFrom() <= m_fullFrom && visibleTo() >= m_fullTo);
    emit visibleRangeChanged(visibleFrom(), visibleTo(), whole);
}

// Replaces the tick labels while the flag mutes the range signals this causes. The range is read
// first and set again at the end, so the edits cannot shift the view.
void RecordChartView::relabelTimeAxis() {
    m_relabelling = true;
    const double from = m_timeAxis->min();
    const double to = m_timeAxis->max();
    // The old categories go first: QCategoryAxis refuses a repeated label and an end value not
    // above the last one.
    for (const QString& label : m_timeAxis->categoriesLabels())
        m_timeAxis->remove(label);
    m_timeAxis->setStartValue(from);
    for (const TimeTick& tick :
         m_data ? chartTimeTicks(*m_data, from, to, kMaxTimeTicks) : timeTicks(from, to, kMaxTimeTicks))
        m_timeAxis->append(tick.label, tick.at);
    m_timeAxis->setRange(from, to);
    m_relabelling = false;
}

// An index without an axis yields null and is ignored. Ticks cover only the overlap of the visible
// range and the pane's values: an axis of 0..60 whose pane holds 20..30 is labelled from 20 to 30.
void RecordChartView::relabelValueAxis(int index) {
    auto* axis = qobject_cast<QCategoryAxis*>(m_valueAxes.value(index));
    if (!axis)
        return;
    m_relabelling = true;
    const double from = axis->min();
    const double to = axis->max();
    for (const QString& label : axis->categoriesLabels())
        axis->remove(label);
    axis->setStartValue(from);
    const auto [paneLow, paneHigh] = m_paneValues.at(index);
    for (const ValueTick& tick :
         valueTicks(std::max(from, paneLow), std::min(to, paneHigh), kMaxValueTicksPerPane))
        axis->append(tick.label, tick.at);
    axis->setRange(from, to);
    m_relabelling = false;
}

// Recomputes everything drawn from the current axes and plot area. It changes no axis, so the
// range handlers can call it without recursion.
void RecordChartView::refreshTraces() {
    QVector<TraceItem::Line> lines;
    if (m_data) {
        for (const Channel& channel : std::as_const(m_channels)) {
            ChartViewport view;
            view.x0 = m_timeAxis->min();
            view.x1 = m_timeAxis->max();
            view.y0 = channel.axis->min();
            view.y1 = channel.axis->max();
            view.plot = chart()->plotArea();
            lines.append({channel.colour, chartTrace(*m_data, channel.index, view)});
        }
    }
    for (const OverlayChannel& channel : std::as_const(m_overlayChannels)) {
        ChartViewport view;
        view.x0 = m_timeAxis->min();
        view.x1 = m_timeAxis->max();
        view.y0 = channel.axis->min();
        view.y1 = channel.axis->max();
        view.plot = chart()->plotArea();
        // Under the records' lines, which the trace item draws after it.
        lines.prepend({channel.colour, chartTrace(m_overlay->data, channel.index, view)});
    }
    // Limits and excursions in pixels of the plot area.
    const QRectF area = chart()->plotArea();
    const double x0 = m_timeAxis->min();
    const double x1 = m_timeAxis->max();
    // Time to pixel, held within one plot width either side so that ±1e300 gives usable
    // coordinates. With left 100, width 800 and a view of 0..100, t = 25 gives 300 and 1e300 gives
    // 1700.
    const auto xAt = [&](double t) {
        return area.left() + std::clamp((t - x0) / (x1 - x0), -1.0, 2.0) * area.width();
    };
    QVector<TraceItem::Band> bands;
    QVector<TraceItem::LimitLine> limits;
    for (const Channel& channel : std::as_const(m_channels)) {
        QColor shade = channel.colour;
        shade.setAlpha(45);
        // In whole pixel columns, at least one wide, so that no excursion vanishes on a wide range; the
        // excursions come in time order, and those that share a column make one band, so that a column is
        // shaded once however many fall into it (thousands do on a year of records).
        const qsizetype first = bands.size();
        for (const Shade& s : std::as_const(m_shades)) {
            if (s.channel != channel.index || s.to < x0 || s.from > x1)
                continue;
            // Pixels 300.4 to 300.9 become the band 300..301. A next one from 301.2 to 303.5
            // becomes 301..304, touches it and extends it to 300..304. Only this channel's bands,
            // from first onwards, are merged.
            const double left = std::floor(xAt(s.from));
            const double right = std::max(left + 1, std::ceil(xAt(s.to)));
            if (bands.size() > first && left <= bands.back().rect.right())
                bands.back().rect.setRight(std::max(right, bands.back().rect.right()));
            else
                bands.append({QRectF(QPointF(left, area.top()), QPointF(right, area.bottom())), shade});
        }
        const double y0 = channel.axis->min();
        const double y1 = channel.axis->max();
        for (const Limit& l : std::as_const(m_limits)) {
            // An axis without height is skipped too, as the next line divides by it.
            if (l.channel != channel.index || l.to < x0 || l.from > x1 || y1 <= y0)
                continue;
            // Pixels grow downwards: with bottom 500, height 400 and an axis of 0..40, a limit of
            // 30 lies at 200.
            const double y = area.bottom() - (l.value - y0) / (y1 - y0) * area.height();
            limits.append({QLineF(xAt(std::max(l.from, x0)), y, xAt(std::min(l.to, x1)), y), channel.colour});
        }
    }
    // The judgement and the mark go in before setLines, which requests the repaint for all of
    // them.
    m_trace->setJudgement(std::move(bands), std::move(limits));
    if (m_mark && *m_mark >= x0 && *m_mark <= x1)
        m_trace->setMark(QLineF(xAt(*m_mark), area.top(), xAt(*m_mark), area.bottom()));
    else
        m_trace->setMark(std::nullopt);
    m_trace->setLines(std::move(lines));
}

// Scales the visible span and keeps the time around at the same place on screen. Factor 0.8 around
// 250 in 0..1000 gives a span of 800 with a quarter of it to the left, so 50..850.
void RecordChartView::zoomTime(double factor, double around) {
    const double from = visibleFrom();
    const double to = visibleTo();
    // Not below a minute on screen, nor beyond ten times the records' span.
    const double span = std::clamp((to - from) * factor, 60.0, std::max(60.0, (m_fullTo - m_fullFrom) * 10));
    const double share = to > from ? (around - from) / (to - from) : 0.5;
    m_zoomed = true;
    m_timeAxis->setRange(around - span * share, around - span * share + span);
}

void RecordChartView::wheelEvent(QWheelEvent* event) {
    const QRectF area = chart()->plotArea();
    // From view to scene to chart coordinates, the ones plotArea is given in.
    const double x = chart()->mapFromScene(mapToScene(event->position().toPoint())).x();
    const double share = area.width() > 0 ? std::clamp((x - area.left()) / area.width(), 0.0, 1.0) : 0.5;
    const double around = visibleFrom() + share * (visibleTo() - visibleFrom());
    // A notch is 120 units; finer devices send less and zoom by a fraction of a step. Turning up
    // gives a negative exponent and so zooms in. A purely horizontal movement changes nothing.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        zoomTime(std::pow(kWheelStep, -steps), around);
    event->accept();
}

// The right button drags the chart; other buttons go to QChartView, whose rubber band uses the
// left one.
void RecordChartView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        m_panning = true;
        m_panFrom = event->pos();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void RecordChartView::mouseMoveEvent(QMouseEvent* event) {
    if (m_panning) {
        const QPoint delta = event->pos() - m_panFrom;
        // Each move scrolls only by the distance since the last one. The x sign is reversed so
        // that the curves follow the pointer.
        m_panFrom = event->pos();
        m_zoomed = true;
        chart()->scroll(-delta.x(), delta.y());
        event->accept();
    }
    readCursor(event->position());
    QChartView::mouseMoveEvent(event);
}

void RecordChartView::mouseReleaseEvent(QMouseEvent* event) {
    // Kept from QChartView, which zooms out on a right release when a rubber band is set.
    if (event->button() == Qt::RightButton) {
        m_panning = false;
        unsetCursor();
        event->accept();
        return;
    }
    // Set before the base class applies the zoom, because the range signal reads the flag during
    // that call.
    if (event->button() == Qt::LeftButton)
        m_zoomed = true; // a rectangle zoom
    QChartView::mouseReleaseEvent(event);
}

// Arrows move by a tenth of the plot width, plus and minus zoom around the middle, Home shows
// everything. Other keys go to the base class, which decides whether they are accepted.
void RecordChartView::keyPressEvent(QKeyEvent* event) {
    const double span = visibleTo() - visibleFrom();
    const double middle = visibleFrom() + span / 2;
    switch (event->key()) {
    case Qt::Key_Left:
        m_zoomed = true;
        chart()->scroll(-chart()->plotArea().width() / 10, 0);
        break;
    case Qt::Key_Right:
        m_zoomed = true;
        chart()->scroll(chart()->plotArea().width() / 10, 0);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomTime(1 / kWheelStep, middle);
        break;
    case Qt::Key_Minus:
        zoomTime(kWheelStep, middle);
        break;
    case Qt::Key_Home:
        reset();
        break;
    default:
        QChartView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void RecordChartView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    refreshTraces();
}

// Snaps the cursor line to the record nearest the pointer and emits its time and values. Outside
// the plot area or without data the line is hidden and nothing is emitted.
void RecordChartView::readCursor(const QPointF& position) {
    const QRectF area = chart()->plotArea();
    const QPointF scene = chart()->mapFromScene(mapToScene(position.toPoint()));
    if (!m_data || m_data->pointCount() == 0 || !area.contains(scene)) {
        m_cursor->hide();
        return;
    }
    const double t = visibleFrom() + (scene.x() - area.left()) / area.width() * (visibleTo() - visibleFrom());
    const int point = nearestPoint(*m_data, t);
    const double x =
        area.left() + (m_data->x[point] - visibleFrom()) / (visibleTo() - visibleFrom()) * area.width();
    m_cursor->setLine(x, area.top(), x, area.bottom());
    // When zoomed into a gap, the nearest record can lie outside the view; the line is then hidden
    // but its text is still sent.
    m_cursor->setVisible(x >= area.left() && x <= area.right());
    QString text = pointTimeText(*m_data, point);
    // Derived series are read out too, being in m_channels; overlay values are not.
    for (const Channel& channel : std::as_const(m_channels)) {
        const double v = m_data->values[channel.index][point];
        text += tr("　%1 %2 %3")
                    .arg(channel.caption, RecordTable::isValue(v) ? valueText(v) : tr("无"), channel.unit);
    }
    emit cursorRead(text.trimmed());
}

} // namespace kt
