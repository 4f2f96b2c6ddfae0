#pragma once

#include "records/recordtable.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

namespace kt {

// What the records chart draws, prepared once per table: the records with a date in time order (a clock
// set back puts its records where their time belongs), and the step beyond which the line breaks.
struct ChartData {
    QVector<double> x;               // seconds, ascending
    QVector<int> rows;               // [point] the table row
    QVector<QVector<double>> values; // [channel][point]; NaN where the record has no value
    double breakStep = 0;            // a step longer than this is a gap, drawn as a break; 0: never

    int pointCount() const { return int(x.size()); }
};

// interval: the recording interval; a step longer than 1.5 intervals breaks the line.
ChartData chartData(const RecordTable& table, int interval);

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

} // namespace kt
