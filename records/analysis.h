#pragma once

#include "records/recordstatistics.h"
#include "records/recordtable.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

namespace kt {

// A channel's calibration: the corrected reading is value × gain + offset, rounded half away from zero to
// hundredths as the recorder's readings are, so that a reading equal to a limit stays equal after an offset
// of 0. Gain and offset count to millionths.
struct Calibration {
    double offset = 0;
    double gain = 1;
    QString certificate;
    QDate calibrated;
    QDate due; // invalid when none was given
    bool changesValues() const { return offset != 0 || gain != 1; }
    bool isOverdue(const QDate& today) const { return due.isValid() && today.isValid() && due < today; }
};

// What a channel is judged by, from validFrom on (recorder time; kNoTime: for every reading).
struct ChannelProfile {
    std::int64_t validFrom = RecordTable::kNoTime;
    QString place; // "冷库 2 号 上层"
    std::optional<double> low;
    std::optional<double> high;
    int alarmDelayMinutes = 0;
    bool cumulative = false; // the alarm counts all time on one side, not one excursion
    Calibration calibration;
};

// The profiles of one channel that hold over time, in ascending validFrom; only the first may be undated.
using ProfileTimeline = QVector<ChannelProfile>;

// The timeline that a channel's profiles make in the order they were set: an undated profile replaces all
// before it; a dated one holds from its moment on, in place of any that held from then.
ProfileTimeline resolveProfiles(const QVector<ChannelProfile>& setInOrder);

// The profile that holds for a reading at time t, or nullptr when none does.
const ChannelProfile* profileAt(const ProfileTimeline& timeline, std::int64_t t);

struct AnalysisOptions {
    TimeRange range;                  // readings outside it, and readings without a date, are not looked at
    std::optional<int> interval;      // the recorder's interval in seconds; else the most common step
    double activationEnergyK = 10000; // ΔH/R of the mean kinetic temperature, kelvin (ΔH = 83.144 kJ/mol)
    QDate today;                      // names calibrations due before it; invalid: none are named
};

enum class ExcursionSide { High, Low };

// A maximal run of consecutive readings on one side out of range. A step over 1.5 intervals, a backward
// step, or a record without this channel's value ends a run. Steps are real elapsed time where the table
// knows its instants (a clock set back or forward an hour is then a step of one interval), else steps of
// recorder time.
struct Excursion {
    ExcursionSide side = ExcursionSide::High;
    int firstRow = -1; // table rows of its first and last reading
    int lastRow = -1;
    std::int64_t start = 0; // times of its first and last reading
    std::int64_t end = 0;
    int readings = 0;
    std::int64_t duration = 0; // readings × interval, seconds
    double peak = 0;           // the highest (High) or lowest (Low) reading, its first occurrence
    std::int64_t peakTime = 0;
    int peakRow = -1;
};

// Figures over a set of readings (corrected values). Minimum, maximum and mean are NaN when count is 0.
struct ChannelFigures {
    int count = 0;
    double minimum = 0;
    std::int64_t minimumTime = RecordTable::kNoTime;
    int minimumRow = -1;
    double maximum = 0;
    std::int64_t maximumTime = RecordTable::kNoTime;
    int maximumRow = -1;
    double mean = 0;
    double standardDeviation = 0; // sample standard deviation (n − 1); 0 below two readings
    std::optional<double> mkt;    // temperature channels with readings only
    int readingsAbove = 0;
    int readingsBelow = 0;
    std::int64_t timeAbove = 0; // readings above × interval, seconds
    std::int64_t timeBelow = 0;
    int excursionCount = 0; // excursions that start in these readings
    double shareInRange() const {
        return count > 0 ? double(count - readingsAbove - readingsBelow) / count : 0;
    }
};

struct Alarm {
    bool raised = false;
    std::int64_t time = RecordTable::kNoTime; // the reading at which the delay was reached
    int row = -1;                             // its table row
    ExcursionSide side = ExcursionSide::High;
    bool cumulative = false;
};

struct ChannelAnalysis {
    int channel = 0; // 0-based
    int typeCode = -1;
    QString quantity; // "环境温度"; empty for an unknown type code
    QString unit;     // "℃"
    bool temperature = false;
    ChannelFigures figures;
    QVector<Excursion> excursions;
    Alarm alarm;
    QVector<ChannelProfile> profiles; // those that judged a reading in the range, in time order
    bool corrected = false;           // a calibration changed the values
    QVector<ChannelProfile> overdueCalibrations;
    // The profile that judged the last reading (limits and place to show), or nullptr.
    const ChannelProfile* currentProfile() const { return profiles.isEmpty() ? nullptr : &profiles.last(); }
};

// One calendar day of the recorder's time, with instants too: a recorder's day is its local day, so both
// showings of an hour set back fall on the date the recorder gave them.
struct DayAnalysis {
    QDate date;
    std::int64_t start = 0; // 00:00:00 of it
    QVector<ChannelFigures> channels;
};

// Dew point (℃) and absolute humidity (g/m³) from a temperature and a relative-humidity channel.
struct DerivedSeries {
    int temperatureChannel = -1;
    int humidityChannel = -1;
    QVector<double> dewPoint;         // [row]; NaN outside the range or without both values
    QVector<double> absoluteHumidity; // [row]
    ChannelFigures dewPointFigures;   // count, min, max, mean
    ChannelFigures absoluteHumidityFigures;
};

struct TableAnalysis {
    int interval = 0;
    bool intervalGuessed = false;
    int records = 0; // rows with a date in the range
    // The first and last reading of the range: the earliest and latest instant where the table knows its
    // instants, else the earliest and latest recorder time.
    std::int64_t firstTime = RecordTable::kNoTime;
    std::int64_t lastTime = RecordTable::kNoTime;
    int firstRow = -1;
    int lastRow = -1;
    // The UTC offsets (recorder time minus instant) of the range's readings, each once, in table order;
    // empty where the instants are not known. More than one: the clock was set to another offset.
    QVector<std::int64_t> offsets;
    // The clock was set to another offset in the range: a time shown alone may be either of two readings,
    // so times shown to people carry their offsets.
    bool offsetsDiffer() const { return offsets.size() > 1; }
    QVector<ChannelAnalysis> channels;
    QVector<DayAnalysis> days; // ascending
    std::optional<DerivedSeries> derived;
    bool anyAlarm() const;
};

// profiles[c] is channel c's timeline; channels past its end have no profile. A table with instants holds its
// rows in the order of their instants, as the archive gives them; the range and the profiles still go by
// recorder time, the steps between readings and the interval guessed by the instants.
TableAnalysis analyseTable(const RecordTable& table, const QVector<ProfileTimeline>& profiles,
                           const AnalysisOptions& options = {});

// The records as the analysis judges them: each reading corrected by the calibration of the profile that
// holds for its time. corrected[c] is true when a calibration that changes values held for a reading of
// channel c; the archive and the table passed in keep the values as read.
struct CorrectedTable {
    RecordTable table;
    QVector<bool> corrected; // [channel]
    bool any() const { return corrected.contains(true); }
};
CorrectedTable correctedTable(const RecordTable& table, const QVector<ProfileTimeline>& profiles);

// The corrected value of a reading; NaN stays NaN.
double correctedValue(double value, const Calibration& calibration);

// Magnus formula with Sonntag's constants; NaN for a humidity of 0 or less.
double dewPoint(double temperature, double relativeHumidity);
double absoluteHumidity(double temperature, double relativeHumidity);

// MKT of accumulated Σ exp(−ΔH/R / T) over n readings.
double meanKineticTemperature(double expSum, int n, double activationEnergyK);

} // namespace kt
