#pragma once

#include "records/recordstatistics.h"
#include "records/recordtable.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>
#include <utility>

namespace kt {

// A run of points whose recorder time is their instant plus one UTC offset.
struct ChartOffset {
    int firstPoint = 0;
    std::int64_t offset = 0; // seconds, recorder time minus instant
};

// What the records chart draws, prepared once per table: the records with a date in time order (a clock
// set back puts its records where their time belongs), and the step beyond which the line breaks.
//
// Its time x is the recorder's time, or, for a table that knows its instants, the UTC instant: each reading
// of an hour the clock was set back is drawn once and in order, steps and gaps are real time. What the
// operator reads stays recorder time, by one rule: a time x reads as x plus the offset of the run it falls
// in, a run lasting from its first point to the next run's first point (the first run from the start, the
// last to the end). A recorder time the clock showed twice is taken as its first showing.
struct ChartData {
    QVector<double> x;               // seconds, ascending
    QVector<int> rows;               // [point] the table row
    QVector<QVector<double>> values; // [channel][point]; NaN where the record has no value
    double breakStep = 0;            // a step longer than this is a gap, drawn as a break; 0: never
    QVector<ChartOffset> offsets;    // by instant: the runs of one offset, in order; empty: by recorder time

    int pointCount() const { return int(x.size()); }
};

// interval: the recording interval; a step longer than 1.5 intervals breaks the line. By recorder time.
ChartData chartData(const RecordTable& table, int interval);
// The same by instant when the table knows its instants (see ChartData), else as chartData.
ChartData instantChartData(const RecordTable& table, int interval);
// The x of a table row: its instant when the data is by instant, else its recorder time.
double chartX(const ChartData& data, const RecordTable& table, int row);
// The x of a recorder time, by the rule above.
double chartX(const ChartData& data, std::int64_t recorderTime);
// The recorder time a time x reads as; x itself by recorder time.
double recorderTimeAt(const ChartData& data, double x);
// The stretch of recorder time [from, to] shows: its ends read as recorder time, whole seconds inward,
// widened to every point in view (a view by instant over part of a repeated hour holds points of either
// showing).
TimeRange recorderRange(const ChartData& data, double from, double to);
// A point's time as the cursor reads it: "2026-10-25 02:00:00", by instant with its offset,
// "2026-10-25 02:00:00 +01:00".
QString pointTimeText(const ChartData& data, int point);

// Adds a series given per table row (a derived one, as the dew point) as the next channel of the data.
void appendRowSeries(ChartData& data, const QVector<double>& perRow);

// A second range laid over the chart to compare with: its records moved in time by `shift` seconds, so
// that its first record lies on the first record of the range it is compared with.
struct ChartOverlay {
    ChartData data;            // x already moved
    QVector<int> channelTypes; // measurement type code of each of its channels
    QString label;             // names the range for the operator
    double shift = 0;
};
// alignTo: the time its first record is moved to; nothing leaves it where it is.
ChartOverlay chartOverlay(const RecordTable& table, int interval, std::optional<double> alignTo,
                          QString label);

// The visible window: data ranges and the plot rectangle in pixels.
struct ChartViewport {
    double x0 = 0, x1 = 1; // seconds
    double y0 = 0, y1 = 1; // values
    QRectF plot;
};

// One channel's line in pixels, as polylines broken at gaps. With more points in view than twice the
// plot's pixel columns, each column keeps only its minimum and maximum (in the order they occur), so the
// work of a redraw follows the points in view and the polylines hold at most about two points per column.
// The neighbour just outside each side is kept so that the line runs to the plot's edge.
QVector<QVector<QPointF>> chartTrace(const ChartData& data, int channel, const ChartViewport& view);

// The value range of the given channels over the points whose time lies in [x0, x1]; nothing without any.
std::optional<std::pair<double, double>> valueRange(const ChartData& data, const QVector<int>& channels,
                                                    double x0, double x1);

// The point nearest to time x; -1 for no points.
int nearestPoint(const ChartData& data, double x);

// Ticks for a time axis: round times (1 s to years) with at most maxTicks inside [from, to], and their
// labels in a format fitting the step ("08:30:15", "05-17 08:30", "2024-05-17").
struct TimeTick {
    double at;
    QString label;
};
QVector<TimeTick> timeTicks(double from, double to, int maxTicks);
// The same for the data's time: by instant, round recorder times of each run placed at their instant, and,
// when the data has more than one offset, each label of a time of day carries its offset
// ("10-25 02:00 +01:00"), so that the ticks of a repeated hour tell its two showings apart.
QVector<TimeTick> chartTimeTicks(const ChartData& data, double from, double to, int maxTicks);

// Ticks for a value axis: multiples of 1, 2 or 5 × 10^n, at most maxTicks inside [from, to], labelled with
// the decimals the step needs ("0.5", "25", "-1.25").
struct ValueTick {
    double at;
    QString label;
};
QVector<ValueTick> valueTicks(double from, double to, int maxTicks);

// Where a value axis puts the values of its pane, when the plot is split into `panes` panes from the top
// with a gap of `gap` pane heights between them: the axis range that shows [low, high] in pane `pane`.
std::pair<double, double> paneAxisRange(double low, double high, int pane, int panes, double gap);

} // namespace kt
