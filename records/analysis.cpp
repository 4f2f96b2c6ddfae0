/*
 * Turns a table of readings into figures per channel and day, excursions beyond limits, alarms,
 * and dew point and absolute humidity. analyseTable first settles the interval and the day of each
 * row, which the channel passes need, then runs one ChannelAnalyser per channel and one job for
 * the derived series. A pass corrects each reading with the profile in force, adds it to its day's
 * Accumulator and extends the open excursion; the days are then merged into the whole range. Table
 * times choose day and profile, while the elapsed clock measures the steps between readings.
 */
#include "records/analysis.h"

#include "model/measurementtypes.h"
#include "records/downloadcheck.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <cmath>
#include <future>
#include <limits>
#include <vector>

namespace kt {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kKelvin = 273.15;
constexpr std::int64_t kDay = 86400;
constexpr double kMagnusB = 17.62;
constexpr double kMagnusC = 243.12;

// Rounds down, where plain division would round toward zero and put the last day before 1970 into
// day 0: t = -1 gives -((1 + 86399) / 86400) = -1.
std::int64_t dayOf(std::int64_t t) {
    return t >= 0 ? t / kDay : -((-t + kDay - 1) / kDay);
}

bool isTemperature(int typeCode) {
    const auto type = measurementType(typeCode);
    return type && type->unit == QStringLiteral("℃");
}

// f(x) remembered per value of x: a channel's readings are hundredths over a small span, so half a million
// of them take a few thousand distinct values, and the exponentials and logarithms are computed once each.
template <typename F> class ValueCache {
public:
    explicit ValueCache(F f)
        : m_f(f)
        , m_keys(kSlots, kEmpty)
        , m_values(kSlots) {}
    double operator()(double x) {
        // The top 12 bits of the product pick one of 4096 slots. Two values that share a slot
        // overwrite each other, which costs a second computation but gives no wrong result, since
        // the full bit pattern is compared.
        const auto bits = std::bit_cast<std::uint64_t>(x);
        const std::size_t slot = std::size_t((bits * 0x9E3779B97F4A7C15ULL) >> (64 - kBits));
        if (m_keys[slot] != bits) {
            m_keys[slot] = bits;
            m_values[slot] = m_f(x);
        }
        return m_values[slot];
    }

private:
    static constexpr int kBits = 12;
    static constexpr std::size_t kSlots = std::size_t(1) << kBits;
    static constexpr std::uint64_t kEmpty = ~std::uint64_t(0); // a NaN, which is never looked up
    F m_f;
    std::vector<std::uint64_t> m_keys;
    std::vector<double> m_values;
};

// correctedValue() remembered per reading for the calibration last asked for, as ValueCache does: the
// corrections of a channel's readings are computed once per distinct value and calibration.
class CorrectionCache {
public:
    CorrectionCache()
        : m_keys(kSlots, kEmpty)
        , m_values(kSlots) {}
    // The calibration is recognised by its address alone, so the object must stay in place and
    // unchanged while this cache is in use. Moving on to another calibration empties the keys; one
    // that changes nothing returns early and leaves them as they are.
    double operator()(double raw, const Calibration& calibration) {
        if (!calibration.changesValues())
            return raw;
        if (&calibration != m_calibration) {
            m_calibration = &calibration;
            std::fill(m_keys.begin(), m_keys.end(), kEmpty);
        }
        const auto bits = std::bit_cast<std::uint64_t>(raw);
        const std::size_t slot = std::size_t((bits * 0x9E3779B97F4A7C15ULL) >> (64 - kBits));
        if (m_keys[slot] != bits) {
            m_keys[slot] = bits;
            m_values[slot] = correctedValue(raw, calibration);
        }
        return m_values[slot];
    }

private:
    static constexpr int kBits = 12;
    static constexpr std::size_t kSlots = std::size_t(1) << kBits;
    static constexpr std::uint64_t kEmpty = ~std::uint64_t(0); // a NaN, which is never looked up
    const Calibration* m_calibration = nullptr;
    std::vector<std::uint64_t> m_keys;
    std::vector<double> m_values;
};

// The pieces of the formulas, so that the caches and the public functions compute alike.
double magnusExponent(double t) {
    return kMagnusB * t / (kMagnusC + t);
}
// Inverts the Magnus formula; h is ln(rh / 100) plus the Magnus exponent. At 20 ℃ and 50 %RH, h =
// -0.6931 + 1.3393 = 0.6462, and 243.12 · 0.6462 / (17.62 - 0.6462) gives about 9.26 ℃.
double dewPointOf(double h) {
    return kMagnusC * h / (kMagnusB - h);
}
// Absolute humidity per %RH at temperature t: 216.7 · 6.112 · e^(17.62·t/(243.12+t)) / (t + 273.15) / 100.
double absoluteHumidityPerPercent(double t) {
    return 216.7 * 6.112 * std::exp(magnusExponent(t)) / (t + kKelvin) / 100;
}
double logOfShare(double rh) {
    return rh > 0 ? std::log(rh / 100) : kNaN;
}
struct MktTerm {
    double activationEnergyK;
    double operator()(double t) const { return std::exp(-activationEnergyK / (t + kKelvin)); }
};

// Count, extremes, mean and deviation of the readings it is given, with the exponential sum of the MKT.
// The sums run over the distance from the first reading, which keeps half a million hundredths exact enough.
class Accumulator {
public:
    void add(double v, std::int64_t t, int row, double expTerm) {
        // The first reading sets the shift and both extremes. The comparisons below are strict, so
        // of equal extremes the one added first is kept.
        if (m_figures.count == 0) {
            m_shift = v;
            m_figures.minimum = m_figures.maximum = v;
            m_figures.minimumTime = m_figures.maximumTime = t;
            m_figures.minimumRow = m_figures.maximumRow = row;
        } else if (v < m_figures.minimum) {
            m_figures.minimum = v;
            m_figures.minimumTime = t;
            m_figures.minimumRow = row;
        } else if (v > m_figures.maximum) {
            m_figures.maximum = v;
            m_figures.maximumTime = t;
            m_figures.maximumRow = row;
        }
        const double d = v - m_shift;
        m_sum += d;
        m_squares += d * d;
        m_expSum += expTerm;
        ++m_figures.count;
    }
    void addSide(int side) { // +1 above, −1 below
        if (side > 0)
            ++m_figures.readingsAbove;
        else if (side < 0)
            ++m_figures.readingsBelow;
    }
    void addExcursion() { ++m_figures.excursionCount; }

    // Takes in another's readings as if they had been added here; ties keep the earlier row.
    void merge(const Accumulator& other) {
        const ChannelFigures& o = other.m_figures;
        if (o.count == 0)
            return;
        // An empty accumulator must take the other's shift along with its sums, as they mean
        // something only together.
        if (m_figures.count == 0) {
            *this = other;
            return;
        }
        ChannelFigures& f = m_figures;
        if (o.minimum < f.minimum || (o.minimum == f.minimum && o.minimumRow < f.minimumRow)) {
            f.minimum = o.minimum;
            f.minimumTime = o.minimumTime;
            f.minimumRow = o.minimumRow;
        }
        if (o.maximum > f.maximum || (o.maximum == f.maximum && o.maximumRow < f.maximumRow)) {
            f.maximum = o.maximum;
            f.maximumTime = o.maximumTime;
            f.maximumRow = o.maximumRow;
        }
        // Σ(x − s) = Σ(x − s') + n·(s' − s); Σ(x − s)² = Σ(x − s')² + 2(s' − s)·Σ(x − s') + n·(s' − s)².
        const double d = other.m_shift - m_shift;
        m_sum += other.m_sum + o.count * d;
        m_squares += other.m_squares + 2 * d * other.m_sum + o.count * d * d;
        m_expSum += other.m_expSum;
        f.count += o.count;
        f.readingsAbove += o.readingsAbove;
        f.readingsBelow += o.readingsBelow;
        f.excursionCount += o.excursionCount;
    }

    ChannelFigures finish(int interval, bool temperature, double activationEnergyK) const {
        ChannelFigures f = m_figures;
        const int n = f.count;
        if (n == 0) {
            f.minimum = f.maximum = f.mean = kNaN;
            return f;
        }
        f.mean = m_shift + m_sum / n;
        // The shift cancels out of the sample deviation. For the sums 23 and 225 of four readings
        // it is √((225 - 529 / 4) / 3) = 5.56. Rounding can push the difference slightly below
        // zero when readings are nearly equal, and max() keeps that from becoming NaN.
        if (n > 1)
            f.standardDeviation = std::sqrt(std::max(0.0, (m_squares - m_sum * m_sum / n) / (n - 1)));
        if (temperature)
            f.mkt = meanKineticTemperature(m_expSum, n, activationEnergyK);
        f.timeAbove = std::int64_t(f.readingsAbove) * interval;
        f.timeBelow = std::int64_t(f.readingsBelow) * interval;
        return f;
    }

private:
    ChannelFigures m_figures;
    double m_shift = 0;
    double m_sum = 0;
    double m_squares = 0;
    double m_expSum = 0;
};

// The profile for each reading of a pass in mostly ascending time: the last one found is tried first.
class ProfileCursor {
public:
    explicit ProfileCursor(const ProfileTimeline& timeline)
        : m_timeline(timeline) {}
    // Gives the index of the last profile whose validFrom is not after t, or -1 before the first
    // one or for an empty timeline. Both the shortcut and the search need a timeline ascending by
    // validFrom, as resolveProfiles() leaves it. At exactly the next validFrom the next profile
    // applies.
    int indexAt(std::int64_t t) {
        const int n = int(m_timeline.size());
        if (m_index >= 0 && t >= m_timeline[m_index].validFrom &&
            (m_index + 1 == n || t < m_timeline[m_index + 1].validFrom))
            return m_index;
        const auto it =
            std::upper_bound(m_timeline.cbegin(), m_timeline.cend(), t,
                             [](std::int64_t v, const ChannelProfile& p) { return v < p.validFrom; });
        m_index = int(it - m_timeline.cbegin()) - 1;
        return m_index;
    }

private:
    const ProfileTimeline& m_timeline;
    int m_index = -1;
};

// The rows in range and the day each falls on: the same for every channel.
struct RowDays {
    QVector<int> day; // [row] index into days; −1 outside the range
    QVector<DayAnalysis> days;
};

// Days get an index in the order they turn up, then are renumbered to ascend, because times may
// run backwards. Rows of days 5, 4, 5 first get 0, 1, 0; order is {5, 4}, sorted {4, 5}, so
// renumber is {1, 0} and the rows end as 1, 0, 1.
RowDays rowDays(const RecordTable& table, const TimeRange& range) {
    RowDays out;
    out.day.fill(-1, table.rowCount());
    QHash<std::int64_t, int> indexOfDay;
    std::int64_t dayStart = 0; // the day of the previous row: [dayStart, dayStart + kDay)
    int lastIndex = -1;
    for (int row = 0; row < table.rowCount(); ++row) {
        const std::int64_t t = table.times[row];
        if (!range.contains(t))
            continue;
        // The hash is asked only when a row leaves the previous row's day.
        if (lastIndex < 0 || t < dayStart || t - dayStart >= kDay) {
            const std::int64_t d = dayOf(t);
            auto it = indexOfDay.find(d);
            if (it == indexOfDay.end())
                it = indexOfDay.insert(d, int(indexOfDay.size()));
            dayStart = d * kDay;
            lastIndex = it.value();
        }
        out.day[row] = lastIndex;
    }
    // Days in ascending order: renumber the rows' indices.
    QVector<std::int64_t> order(indexOfDay.size());
    for (auto it = indexOfDay.cbegin(); it != indexOfDay.cend(); ++it)
        order[it.value()] = it.key();
    QVector<std::int64_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    QVector<int> renumber(order.size());
    for (int i = 0; i < order.size(); ++i)
        renumber[i] = int(std::lower_bound(sorted.cbegin(), sorted.cend(), order[i]) - sorted.cbegin());
    for (int& d : out.day) {
        if (d >= 0)
            d = renumber[d];
    }
    const QDate epoch(1970, 1, 1);
    for (const std::int64_t d : sorted)
        out.days.append({epoch.addDays(d), d * kDay, {}});
    return out;
}

// The entries of days match RowDays::days by index, including days on which this channel has no
// reading.
struct ChannelPass {
    ChannelAnalysis analysis;
    QVector<ChannelFigures> days;
};

// Walks one channel's rows once: run() hands each usable value to reading(), which keeps the day's
// figures and the open excursion, and closeRun() ends that excursion. The state belongs to a
// single pass, so each channel needs its own object, and the inputs held by reference must outlive
// it.
class ChannelAnalyser {
public:
    ChannelAnalyser(const RecordTable& table, const QVector<std::int64_t>& clock, int channel,
                    const ProfileTimeline& timeline, const RowDays& rowDays, const AnalysisOptions& options,
                    int interval)
        : m_table(table)
        , m_clock(clock)
        , m_channel(channel)
        , m_timeline(timeline)
        , m_rowDays(rowDays)
        , m_options(options)
        , m_interval(interval)
        , m_cursor(timeline)
        , m_dayAccumulators(std::size_t(rowDays.days.size()))
        , m_used(std::size_t(timeline.size()), false)
        , m_mktTerm(MktTerm{options.activationEnergyK}) {}

    ChannelPass run() {
        ChannelPass out;
        ChannelAnalysis& a = out.analysis;
        a.channel = m_channel;
        a.typeCode = m_channel < m_table.channelTypes.size() ? m_table.channelTypes[m_channel] : -1;
        if (const auto type = measurementType(a.typeCode)) {
            a.quantity = type->caption.trimmed();
            a.unit = type->unit;
        }
        a.temperature = isTemperature(a.typeCode);
        m_temperature = a.temperature;

        const QVector<double>& values = m_table.values.at(m_channel);
        std::int64_t previous = RecordTable::kNoTime;
        for (int row = 0; row < m_table.rowCount(); ++row) {
            const int day = m_rowDays.day[row];
            if (day < 0)
                continue;
            const std::int64_t t = m_table.times[row];
            const std::int64_t elapsed = m_clock[row];
            // The gap is measured from the previous row in range, whether or not that row had a
            // value.
            const bool stepBreaks = previous != RecordTable::kNoTime && !stepContinues(elapsed - previous);
            previous = elapsed;
            const double raw = row < values.size() ? values[row] : kNaN;
            // A gap or a missing value ends the open excursion before the current reading is
            // looked at, so readings on either side of it make two excursions even when both are
            // beyond the same limit.
            if (stepBreaks || !RecordTable::isValue(raw))
                closeRun(a);
            if (!RecordTable::isValue(raw))
                continue;
            const int p = m_cursor.indexAt(t);
            // Before the first profile a reading still counts in the figures, but uncorrected and
            // without limits.
            const ChannelProfile* profile = p >= 0 ? &m_timeline[p] : nullptr;
            if (profile)
                m_used[std::size_t(p)] = true;
            const double v = profile ? m_correct(raw, profile->calibration) : raw;
            reading(a, row, t, v, day, profile);
        }
        // An excursion still open at the last row would otherwise be absent from the list, though
        // its day has already counted it.
        closeRun(a);

        // The whole range is the sum of its days.
        Accumulator total;
        for (const Accumulator& d : m_dayAccumulators) {
            out.days.append(d.finish(m_interval, m_temperature, m_options.activationEnergyK));
            total.merge(d);
        }
        a.figures = total.finish(m_interval, m_temperature, m_options.activationEnergyK);
        // Only profiles that applied to at least one reading are reported, and only those can
        // appear as overdue.
        for (int p = 0; p < m_timeline.size(); ++p) {
            if (!m_used[std::size_t(p)])
                continue;
            const ChannelProfile& profile = m_timeline[p];
            a.profiles.append(profile);
            a.corrected = a.corrected || profile.calibration.changesValues();
            if (profile.calibration.isOverdue(m_options.today))
                a.overdueCalibrations.append(profile);
        }
        return out;
    }

private:
    // A step of more than 1.5 intervals, or none forward, ends a run.
    bool stepContinues(std::int64_t step) const {
        // With an interval of 600 s a step of 900 s continues the run (1800 <= 1800) and one of
        // 901 s ends it. An interval of 0 lets no step continue.
        return step > 0 && step * 2 <= std::int64_t(m_interval) * 3;
    }

    // A reading exactly on a limit is still inside, and an unset limit is not tested.
    static int sideOf(double v, const ChannelProfile* profile) {
        if (!profile)
            return 0;
        if (profile->high && v > *profile->high)
            return 1;
        if (profile->low && v < *profile->low)
            return -1;
        return 0;
    }

    void reading(ChannelAnalysis& a, int row, std::int64_t t, double v, int day,
                 const ChannelProfile* profile) {
        const double expTerm = m_temperature ? m_mktTerm(v) : 0.0;
        Accumulator& dayFigures = m_dayAccumulators[std::size_t(day)];
        dayFigures.add(v, t, row, expTerm);
        const int side = sideOf(v, profile);
        // This covers a return inside the limits as well as a jump from one side straight to the
        // other, which closes one run and starts the next in the same call.
        if (side != m_runSide)
            closeRun(a);
        if (side == 0)
            return;
        dayFigures.addSide(side);
        if (m_runSide == 0) {
            m_runSide = side;
            m_run = Excursion{};
            m_run.side = side > 0 ? ExcursionSide::High : ExcursionSide::Low;
            m_run.firstRow = row;
            m_run.start = t;
            m_run.peak = v;
            m_run.peakTime = t;
            m_run.peakRow = row;
            // Counted on the day it starts, so an excursion running past midnight counts once and
            // the days' counts add up to the length of the excursion list.
            dayFigures.addExcursion();
        } else if (side > 0 ? v > m_run.peak : v < m_run.peak) {
            m_run.peak = v;
            m_run.peakTime = t;
            m_run.peakRow = row;
        }
        m_run.lastRow = row;
        m_run.end = t;
        ++m_run.readings;
        // These counters span the whole range and are not reset by closeRun(); the cumulative
        // alarm depends on that.
        int& sideReadings = side > 0 ? m_readingsAbove : m_readingsBelow;
        ++sideReadings;
        const std::int64_t delay = std::int64_t(profile->alarmDelayMinutes) * 60;
        // With an interval of 600 s and a delay of 30 minutes, the alarm comes at the third
        // reading, as 3 · 600 >= 1800; a delay of 0 raises it at the first. Only the channel's
        // first alarm is kept, with the time of the reading that completed the delay.
        const int counted = profile->cumulative ? sideReadings : m_run.readings;
        if (!a.alarm.raised && std::int64_t(counted) * m_interval >= delay)
            a.alarm = {true, t, row, m_run.side, profile->cumulative};
    }

    // Does nothing when no run is open, so callers need not check. The duration is readings times
    // interval: a single reading beyond a limit lasts one interval, although its start and end are
    // equal.
    void closeRun(ChannelAnalysis& a) {
        if (m_runSide == 0)
            return;
        m_run.duration = std::int64_t(m_run.readings) * m_interval;
        a.excursions.append(m_run);
        m_runSide = 0;
    }

    const RecordTable& m_table;
    const QVector<std::int64_t>& m_clock;
    const int m_channel;
    const ProfileTimeline& m_timeline;
    const RowDays& m_rowDays;
    const AnalysisOptions& m_options;
    const int m_interval;
    ProfileCursor m_cursor;
    bool m_temperature = false;
    // std::vector: QVector's non-const operator[] checks for sharing at every reading.
    std::vector<Accumulator> m_dayAccumulators;
    std::vector<bool> m_used;
    int m_runSide = 0;
    Excursion m_run;
    int m_readingsAbove = 0;
    int m_readingsBelow = 0;
    ValueCache<MktTerm> m_mktTerm;
    CorrectionCache m_correct;
};

// Which channels give dew point and absolute humidity: ambient temperature before soil temperature.
std::optional<std::pair<int, int>> derivedChannels(const RecordTable& table) {
    int temperature = -1;
    int humidity = -1;
    for (int c = 0; c < table.channelCount() && c < table.channelTypes.size(); ++c) {
        const int code = table.channelTypes[c];
        const bool betterTemperature =
            (code == 1 && (temperature < 0 || table.channelTypes[temperature] != 1)) ||
            (code == 0 && temperature < 0);
        if (code == 2 && humidity < 0)
            humidity = c;
        else if (betterTemperature)
            temperature = c;
    }
    if (temperature < 0 || humidity < 0)
        return std::nullopt;
    return std::pair{temperature, humidity};
}

ChannelFigures seriesFigures(const QVector<double>& series, const RecordTable& table) {
    Accumulator acc;
    for (int row = 0; row < series.size(); ++row) {
        if (RecordTable::isValue(series[row]))
            acc.add(series[row], table.times[row], row, 0);
    }
    return acc.finish(0, false, 0);
}

// The corrected readings of a channel, row by row, in the order of a pass.
class CorrectedValues {
public:
    CorrectedValues(const RecordTable& table, int channel, const ProfileTimeline& timeline)
        : m_values(table.values.at(channel))
        , m_timeline(timeline)
        , m_cursor(timeline) {}
    double at(int row, std::int64_t t) {
        const double raw = row < m_values.size() ? m_values[row] : kNaN;
        if (!RecordTable::isValue(raw))
            return raw;
        const int p = m_cursor.indexAt(t);
        return p >= 0 ? m_correct(raw, m_timeline[p].calibration) : raw;
    }

private:
    CorrectionCache m_correct;
    const QVector<double>& m_values;
    const ProfileTimeline& m_timeline;
    ProfileCursor m_cursor;
};

DerivedSeries derivedSeries(const RecordTable& table, const TimeRange& range, int temperatureChannel,
                            int humidityChannel, const ProfileTimeline& temperatureProfiles,
                            const ProfileTimeline& humidityProfiles) {
    DerivedSeries d;
    d.temperatureChannel = temperatureChannel;
    d.humidityChannel = humidityChannel;
    // Both series have one entry per table row, so they stay aligned with the times; a row out of
    // range or lacking either reading remains NaN.
    d.dewPoint.fill(kNaN, table.rowCount());
    d.absoluteHumidity.fill(kNaN, table.rowCount());
    CorrectedValues temperatures(table, temperatureChannel, temperatureProfiles);
    CorrectedValues humidities(table, humidityChannel, humidityProfiles);
    ValueCache exponent(magnusExponent);
    ValueCache perPercent(absoluteHumidityPerPercent);
    ValueCache logShare(logOfShare);
    for (int row = 0; row < table.rowCount(); ++row) {
        const std::int64_t time = table.times[row];
        if (!range.contains(time))
            continue;
        const double t = temperatures.at(row, time);
        const double rh = humidities.at(row, time);
        if (!RecordTable::isValue(t) || !RecordTable::isValue(rh))
            continue;
        // The same result as dewPoint(), with its two costly parts cached apart, since one depends
        // on humidity alone and the other on temperature alone. At 0 %RH the dew point is NaN
        // while the absolute humidity is 0.
        d.dewPoint[row] = dewPointOf(logShare(rh) + exponent(t));
        d.absoluteHumidity[row] = rh >= 0 ? perPercent(t) * rh : kNaN;
    }
    d.dewPointFigures = seriesFigures(d.dewPoint, table);
    d.absoluteHumidityFigures = seriesFigures(d.absoluteHumidity, table);
    return d;
}

int analysisInterval(const QVector<std::int64_t>& clock, const AnalysisOptions& options, bool* guessed) {
    // An interval set in the options wins over the clock's most common step. If that step is not
    // positive, it is returned without being marked as guessed.
    if (options.interval && *options.interval > 0) {
        *guessed = false;
        return *options.interval;
    }
    const int step = mostCommonStep(clock);
    *guessed = step > 0;
    return step;
}
} // namespace

// Replays the profiles in the order they were set, each overriding everything from its validFrom
// on. Set with 100, 200 and then 150, the 200 is dropped and 100, 150 remain. One without a start
// time clears those set before it. The result ascends strictly by validFrom.
ProfileTimeline resolveProfiles(const QVector<ChannelProfile>& setInOrder) {
    ProfileTimeline timeline;
    for (const ChannelProfile& p : setInOrder) {
        if (p.validFrom == RecordTable::kNoTime) {
            timeline = {p};
            continue;
        }
        while (!timeline.isEmpty() && timeline.last().validFrom >= p.validFrom)
            timeline.removeLast();
        timeline.append(p);
    }
    return timeline;
}

// The pointer leads into the timeline and holds only while that is alive and unchanged; null means
// that no profile applies at t.
const ChannelProfile* profileAt(const ProfileTimeline& timeline, std::int64_t t) {
    ProfileCursor cursor(timeline);
    const int i = cursor.indexAt(t);
    return i >= 0 ? &timeline[i] : nullptr;
}

// Works on a copy. A channel is marked corrected once a calibration that changes values was
// applied to one of its readings, even if rounding gave the same number again. Channels beyond the
// end of profiles keep their raw values.
CorrectedTable correctedTable(const RecordTable& table, const QVector<ProfileTimeline>& profiles) {
    CorrectedTable out{table, QVector<bool>(table.channelCount(), false)};
    for (int c = 0; c < table.channelCount() && c < profiles.size(); ++c) {
        const ProfileTimeline& timeline = profiles.at(c);
        QVector<double>& values = out.table.values[c];
        for (int row = 0; row < table.rowCount(); ++row) {
            const ChannelProfile* profile = profileAt(timeline, table.times.at(row));
            if (!profile || !profile->calibration.changesValues() || !RecordTable::isValue(values.at(row)))
                continue;
            values[row] = correctedValue(values.at(row), profile->calibration);
            out.corrected[c] = true;
        }
    }
    return out;
}

namespace {
// Gain and offset count to millionths and a reading to hundredths, so that (v·gain + offset) is worked out
// exactly in integers: 9.50 × 0.99 is the tie 9.405 it is, not 9.40499… as in binary floating point.
constexpr std::int64_t kMillionths = 1'000'000;
// Beyond these the integer products could overflow; such figures are no calibration of a recorder and are
// worked out in floating point.
constexpr double kLargestExactReading = 1e5;
// Within both bounds hundredths reach at most 1e7 and millionths 1e11, so the product is at most
// 1e18 and the offset adds 1e13, which fits the 9.2e18 of a signed 64-bit integer.
constexpr double kLargestExactFactor = 1e5;

// n / d (d > 0) rounded half away from zero.
std::int64_t dividedRoundingAway(std::int64_t n, std::int64_t d) {
    const std::int64_t quotient = n / d;
    const std::int64_t remainder = n % d;
    // The remainder has the sign of n, so its size is compared. For n = -5 and d = 2 the quotient
    // is -2 and the remainder -1; 2 · 1 is not below 2, so the result is -3.
    if (2 * (remainder < 0 ? -remainder : remainder) < d)
        return quotient;
    return n < 0 ? quotient - 1 : quotient + 1;
}
} // namespace

double correctedValue(double value, const Calibration& calibration) {
    if (!calibration.changesValues() || !std::isfinite(value))
        return value;
    if (std::abs(value) >= kLargestExactReading || std::abs(calibration.gain) >= kLargestExactFactor ||
        std::abs(calibration.offset) >= kLargestExactFactor)
        return std::round((value * calibration.gain + calibration.offset) * 100) / 100;
    // The reading is first rounded to hundredths. For 9.50 with gain 0.99 and offset 0, 950 ·
    // 990000 = 940500000; divided by 1000000 that is 940 with remainder 500000, a tie rounded away
    // from zero to 941, so 9.41.
    const std::int64_t hundredths = std::llround(value * 100);
    const std::int64_t gain = std::llround(calibration.gain * double(kMillionths));
    const std::int64_t offset = std::llround(calibration.offset * double(kMillionths));
    // hundredths × millionths, and the offset's millionths in the same unit (× 100): back to hundredths.
    return double(dividedRoundingAway(hundredths * gain + offset * 100, kMillionths)) / 100;
}

double dewPoint(double temperature, double relativeHumidity) {
    return dewPointOf(logOfShare(relativeHumidity) + magnusExponent(temperature));
}

double absoluteHumidity(double temperature, double relativeHumidity) {
    return relativeHumidity >= 0 ? absoluteHumidityPerPercent(temperature) * relativeHumidity : kNaN;
}

// Inverts the mean of the MktTerm values, so it needs the activation energy E they were computed
// with. One reading of 5 ℃ gives expSum = e^(-E / 278.15), and E / (E / 278.15) - 273.15 is 5
// again. The negated test also catches NaN and a sum that underflowed to 0.
double meanKineticTemperature(double expSum, int n, double activationEnergyK) {
    if (n <= 0 || !(expSum > 0))
        return kNaN;
    return activationEnergyK / -std::log(expSum / n) - kKelvin;
}

bool TableAnalysis::anyAlarm() const {
    return std::any_of(channels.cbegin(), channels.cend(),
                       [](const ChannelAnalysis& c) { return c.alarm.raised; });
}

TableAnalysis analyseTable(const RecordTable& table, const QVector<ProfileTimeline>& profiles,
                           const AnalysisOptions& options) {
    TableAnalysis out;
    const QVector<std::int64_t>& clock = elapsedTimes(table);
    // Compares addresses, not contents: true only when elapsedTimes() returned the table's own
    // instants, and offsets are collected only then.
    const bool instants = &clock == &table.instants;
    out.interval = analysisInterval(clock, options, &out.intervalGuessed);
    RowDays days = rowDays(table, options.range);
    for (int row = 0; row < table.rowCount(); ++row) {
        if (days.day[row] < 0)
            continue;
        const std::int64_t k = clock[row];
        ++out.records;
        // First and last go by the clock, not by row position; of equal times the lower row is
        // kept.
        if (out.firstRow < 0 || k < clock[out.firstRow])
            out.firstRow = row;
        if (out.lastRow < 0 || k > clock[out.lastRow])
            out.lastRow = row;
        if (instants) {
            // Each distinct difference between table time and instant is listed once, in order of
            // appearance. Testing the last entry first spares the search while the offset stays
            // the same.
            const std::int64_t offset = table.times[row] - k;
            if (out.offsets.isEmpty() || (out.offsets.constLast() != offset && !out.offsets.contains(offset)))
                out.offsets.append(offset);
        }
    }
    if (out.firstRow >= 0) {
        out.firstTime = table.times[out.firstRow];
        out.lastTime = table.times[out.lastRow];
    }

    const ProfileTimeline none;
    // The analysers keep the reference returned here, so none has to live until the last job is
    // done.
    const auto timeline = [&](int c) -> const ProfileTimeline& {
        return c < profiles.size() ? profiles[c] : none;
    };
    for (DayAnalysis& day : days.days)
        day.channels.resize(table.channelCount());
    // The channels and the derived series only read the table and the days: each runs on a thread of its
    // own (or later on this one, where no thread can be had), the first channel on this thread.
    const int interval = out.interval;
    const auto analyse = [&table, &clock, &timeline, &days, &options, interval](int c) {
        return ChannelAnalyser(table, clock, c, timeline(c), days, options, interval).run();
    };
    std::vector<std::future<ChannelPass>> others;
    for (int c = 1; c < table.channelCount(); ++c)
        others.push_back(std::async(analyse, c));
    // If a get() below throws, the destructors of the futures wait for jobs already running. The
    // futures are declared after days, none and timeline, so this happens before the objects that
    // the jobs refer to are destroyed.
    std::future<std::optional<DerivedSeries>> derived =
        std::async([&table, &timeline, &options]() -> std::optional<DerivedSeries> {
            const auto channels = derivedChannels(table);
            if (!channels)
                return std::nullopt;
            return derivedSeries(table, options.range, channels->first, channels->second,
                                 timeline(channels->first), timeline(channels->second));
        });
    for (int c = 0; c < table.channelCount(); ++c) {
        // Results are taken in channel order, whatever order the jobs end in, so out.channels is
        // indexed by channel; others begins with channel 1, hence c - 1.
        ChannelPass pass = c == 0 ? analyse(0) : others[std::size_t(c - 1)].get();
        for (int d = 0; d < pass.days.size(); ++d)
            days.days[d].channels[c] = pass.days[d];
        out.channels.append(std::move(pass.analysis));
    }
    // Moved only after the last pass is in, since the analysers read days through a reference.
    out.days = std::move(days.days);
    out.derived = derived.get();
    return out;
}

} // namespace kt
