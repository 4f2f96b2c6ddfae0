#pragma once

#include "records/analysis.h"
#include "records/chartdata.h"
#include "records/recordtable.h"

#include <QChartView>
#include <QColor>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>
#include <utility>

class QCategoryAxis;
class QGraphicsLineItem;
class QLineSeries;
class QPixmap;
class QValueAxis;

namespace kt {

class TraceItem;

// The records chart: every channel against the recorder's time (laid out by instant where the records know
// theirs, as ChartData says), one value axis per unit (left for the
// first, right for a second), lines broken at gaps. With more than one axis each has a pane of its own, the
// first at the top, labelled only there, so that a full memory of one channel does not hide the other. Zoom
// by dragging a rectangle with the left button or by the wheel (time only), pan by dragging with the right
// button or by the arrow keys, reset by Home or reset(). The cursor follows the mouse and reads the time and
// every channel's value of the nearest record.
//
// Qt Charts draws the axes, grid and legend; the lines are drawn by a trace item of its own from
// chartTrace(), which keeps at most the minimum and maximum of each pixel column, so a redraw of half a
// million records costs about as much as one of a few thousand, and a gap is a break, which a QLineSeries
// cannot draw.
class RecordChartView : public QChartView {
    Q_OBJECT
public:
    explicit RecordChartView(QWidget* parent = nullptr);
    ~RecordChartView() override;

    // overlay: as setOverlay().
    void setRecords(std::shared_ptr<const RecordTable> table, const ChartData* data,
                    const ChartOverlay* overlay = nullptr);
    // The limits of each channel's profiles as dashed lines, and its excursions shaded, of the records set.
    void setJudgement(const TableAnalysis& analysis);
    // The dew point and the absolute humidity (the data's channels past the table's) drawn or not.
    void setDerivedShown(bool shown);
    bool derivedShown() const { return m_derivedShown; }
    // A second range drawn over the records in lighter colours, each channel on the axis of the records'
    // channel of its unit (one without a match is left out); nullptr removes it. It stays the caller's.
    void setOverlay(const ChartOverlay* overlay);
    // The legend's entries in order: the channels drawn, then the overlay's.
    QStringList legendNames() const;
    // The whole time range and every value, with a margin.
    void reset();
    // Times here are the data's x (ChartData): recorder time, or the instant for records by instant.
    // Shows time t in the middle, keeping the span on screen.
    void centreOn(double t);
    // Shows the time range [from, to], seconds.
    void showTimeRange(double from, double to);
    // The time range on screen, seconds.
    double visibleFrom() const;
    double visibleTo() const;
    bool isZoomed() const { return m_zoomed; }
    // Marks time t with a line of its own (a picked check entry), until the records change.
    void markTime(double t);
    std::optional<double> markedTime() const { return m_mark; }
    // The chart as a picture, without the cursor line that follows the mouse.
    QPixmap picture();

signals:
    // The time range on screen changed; whole: it is the reset view.
    void visibleRangeChanged(double from, double to, bool whole);
    // The cursor's reading: "2024-05-17 08:30:00  土壤水分 25.90 %  环境湿度 60.00 %RH"; by instant the time
    // carries its offset, "2026-10-25 02:00:00 +01:00".
    void cursorRead(const QString& text);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildAxes();
    void buildOverlay();
    // Fits each value axis to its channels' values (and limits) over [from, to].
    void fitValueAxes(double from, double to);
    void timeRangeChanged();
    void relabelTimeAxis();
    void relabelValueAxis(int index);
    void refreshTraces();
    void zoomTime(double factor, double around);
    void readCursor(const QPointF& position);

    struct Channel {
        int index = 0;
        QString name;    // the column caption, "土壤水分 (%)"
        QString caption; // the type's caption, "土壤水分"
        QString unit;
        QColor colour;
        QString key; // the axis it shares with channels of the same unit
        QValueAxis* axis = nullptr;
        QLineSeries* legend = nullptr; // empty: names the channel in the legend and holds it to its axes
    };
    struct OverlayChannel {
        int index = 0; // channel of the overlay's data
        QColor colour;
        QValueAxis* axis = nullptr;
        QLineSeries* legend = nullptr;
    };
    struct Limit {
        int channel = 0;
        double from = 0; // recorder time, seconds
        double to = 0;
        double value = 0;
    };
    struct Shade {
        int channel = 0;
        double from = 0;
        double to = 0;
    };
    std::shared_ptr<const RecordTable> m_table;
    const ChartData* m_data = nullptr;
    QVector<Limit> m_limits;
    QVector<Shade> m_shades;
    QVector<Channel> m_channels;
    const ChartOverlay* m_overlay = nullptr;
    QVector<OverlayChannel> m_overlayChannels;
    bool m_derivedShown = false;
    std::optional<double> m_mark;
    QVector<QValueAxis*> m_valueAxes;
    // [axis] the values its pane shows: the axis is labelled only there.
    QVector<std::pair<double, double>> m_paneValues;
    QCategoryAxis* m_timeAxis = nullptr;
    TraceItem* m_trace = nullptr;
    QGraphicsLineItem* m_cursor = nullptr;
    QPoint m_panFrom;
    bool m_panning = false;
    bool m_zoomed = false;
    bool m_relabelling = false;
    double m_fullFrom = 0;
    double m_fullTo = 1;
};

} // namespace kt
