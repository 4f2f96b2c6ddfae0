#include "archive/clocksettings.h"

#include "records/recordtable.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

namespace kt {

namespace {

// A record (its row in memory) made under a setting: which one, and the instant that gives it.
struct Candidate {
    qsizetype row = 0;
    int setting = 0;
    std::int64_t instant = 0;
};

// The cost of a choice that breaks what is known (a record before the one ahead of it in memory, under a
// later setting than it, or made after the download): more than any number of steps off the interval.
constexpr std::int64_t kImpossible = std::int64_t(1) << 40;

// How far a clock set from this computer may run ahead of it: 100 ppm of the time since, and 2 s for the
// whole seconds either side keeps.
std::int64_t driftSince(std::int64_t elapsed) {
    return std::min(kClockSlackSeconds, 2 + std::max<std::int64_t>(0, elapsed) / 10000);
}

class Assignment {
public:
    Assignment(const std::vector<ClockSetting>& settings, std::int64_t latestUtc)
        : m_settings(settings)
        , m_count(int(settings.size()))
        , m_latestUtc(latestUtc) {
        for (const ClockSetting& s : settings)
            m_maxOffset = std::max<std::int64_t>(m_maxOffset, s.offsetSeconds);
    }

    // Setting j holds a record of time t when the clock had reached its time (the first setting holds
    // everything before) and the record was made before the next setting.
    bool reached(int j, std::int64_t t) const { return j == 0 || t >= at(j).clockTime; }
    bool holds(int j, std::int64_t t) const {
        return reached(j, t) && (j + 1 == m_count || t - at(j).offsetSeconds < at(j + 1).setUtc);
    }
    // Whether the record would have been made after the download. A setting after the first set the clock
    // from this computer, which it then leads by its drift only; the first may be the offset taken at
    // registration, with the clock as it was, and allows kClockSlackSeconds.
    bool afterDownload(int j, std::int64_t t) const {
        if (j == 0)
            return t - at(0).offsetSeconds > m_latestUtc + kClockSlackSeconds;
        const std::int64_t elapsed = m_latestUtc - at(j).setUtc;
        return t - at(j).clockTime > elapsed + driftSince(elapsed);
    }

    // Appends the settings that hold the record of `row` and time t, the latest first, none above `upper`;
    // without any, the latest it reached (a time in the hour a clock put forward skipped, a clock that ran
    // fast).
    void candidates(qsizetype row, std::int64_t t, int upper, std::vector<Candidate>* out) const {
        const std::size_t before = out->size();
        for (int j = upper; j >= 0; --j) {
            // Settings are in the order made: none earlier than this one holds a record made after its
            // successor under any offset.
            if (j + 1 < m_count && at(j + 1).setUtc <= t - m_maxOffset)
                break;
            if (holds(j, t))
                out->push_back({row, j, t - at(j).offsetSeconds});
        }
        for (int j = upper; out->size() == before; --j) {
            if (reached(j, t))
                out->push_back({row, j, t - at(j).offsetSeconds});
        }
    }

private:
    const ClockSetting& at(int j) const { return m_settings[std::size_t(j)]; }

    const std::vector<ClockSetting>& m_settings;
    const int m_count;
    const std::int64_t m_latestUtc;
    std::int64_t m_maxOffset = std::numeric_limits<int>::min();
};

// A record that more than one setting holds (in the repeated hour).
struct Ambiguous {
    qsizetype row = 0;
    std::size_t begin = 0; // its candidates, the latest setting first
    std::size_t end = 0;
};
// Such records one after the other in memory, with the records next to them that one setting holds (none at
// either end of the memory).
struct Run {
    std::size_t first = 0; // its records in ambiguous[first .. end), the newest first
    std::size_t end = 0;
    std::optional<Candidate> before;
    std::optional<Candidate> after;
};

// How many rows either side of a run tell the recorder's interval there.
constexpr qsizetype kIntervalRows = 64;

// The recorder's interval over rows [from, to) of instants (kNoTime where not known): the most common step
// between neighbouring known ones, per row from one to the other (a record between without a date, or of
// an unknown instant, took its interval too); of equally common steps the shortest, and 0 without any.
std::int64_t recordingInterval(const QVector<std::int64_t>& instants, qsizetype from, qsizetype to) {
    std::vector<std::int64_t> steps;
    qsizetype previous = -1;
    for (qsizetype i = from; i < to; ++i) {
        if (instants.at(i) == RecordTable::kNoTime)
            continue;
        if (previous >= 0) {
            const std::int64_t step = instants.at(i) - instants.at(previous);
            const qsizetype rows = i - previous;
            if (step > 0 && step % rows == 0)
                steps.push_back(step / rows);
        }
        previous = i;
    }
    std::sort(steps.begin(), steps.end());
    std::int64_t best = 0;
    std::size_t bestCount = 0;
    for (std::size_t i = 0; i < steps.size();) {
        const std::size_t j =
            std::size_t(std::upper_bound(steps.begin(), steps.end(), steps[i]) - steps.begin());
        if (j - i > bestCount) {
            best = steps[i];
            bestCount = j - i;
        }
        i = j;
    }
    return best;
}

// Chooses for a run's records, in memory order, the candidates that break nothing known and keep the most
// steps of the interval; of equal choices, the latest settings. Records that one setting holds part the
// memory into runs that do not bear on each other.
class RunChoice {
public:
    RunChoice(const Assignment& assignment, const QVector<std::int64_t>& times,
              const std::vector<Candidate>& candidates)
        : m_assignment(assignment)
        , m_times(times)
        , m_candidates(candidates) {}

    // interval: the recorder's about the run, 0 when unknown.
    void choose(const Run& run, const std::vector<Ambiguous>& ambiguous, std::int64_t interval,
                QVector<std::int64_t>* instants) {
        m_interval = interval;
        // The run's candidates lie together, the newest record's first.
        const std::size_t base = ambiguous[run.first].begin;
        m_cost.assign(ambiguous[run.end - 1].end - base, 0);
        m_previous.assign(m_cost.size(), 0);
        m_tolerance = std::max<std::int64_t>(2, std::min(m_interval / 2, kClockSlackSeconds));
        const Ambiguous* previous = nullptr;
        for (std::size_t a = run.end; a-- > run.first;) {
            const Ambiguous& record = ambiguous[a];
            for (std::size_t c = record.begin; c < record.end; ++c) {
                const Candidate& here = m_candidates[c];
                std::int64_t cost =
                    m_assignment.afterDownload(here.setting, m_times.at(record.row)) ? kImpossible : 0;
                if (previous) {
                    std::size_t from = previous->begin;
                    std::int64_t least = std::numeric_limits<std::int64_t>::max();
                    for (std::size_t p = previous->begin; p < previous->end; ++p) {
                        const std::int64_t through = m_cost[p - base] + step(m_candidates[p], here);
                        if (through < least) {
                            least = through;
                            from = p;
                        }
                    }
                    cost += least;
                    m_previous[c - base] = from;
                } else if (run.before) {
                    cost += step(*run.before, here);
                }
                m_cost[c - base] = cost;
            }
            previous = &record;
        }
        const Ambiguous& newest = ambiguous[run.first];
        std::size_t chosen = newest.begin;
        std::int64_t least = std::numeric_limits<std::int64_t>::max();
        for (std::size_t c = newest.begin; c < newest.end; ++c) {
            const std::int64_t cost = m_cost[c - base] + (run.after ? step(m_candidates[c], *run.after) : 0);
            if (cost < least) {
                least = cost;
                chosen = c;
            }
        }
        for (std::size_t a = run.first; a < run.end; ++a) {
            (*instants)[ambiguous[a].row] = m_candidates[chosen].instant;
            chosen = m_previous[chosen - base];
        }
    }

private:
    std::int64_t step(const Candidate& from, const Candidate& to) const {
        std::int64_t cost = to.instant < from.instant || to.setting < from.setting ? kImpossible : 0;
        // A record with no date between still took its interval.
        if (m_interval > 0 &&
            std::abs(to.instant - from.instant - (to.row - from.row) * m_interval) > m_tolerance)
            ++cost;
        return cost;
    }

    const Assignment& m_assignment;
    const QVector<std::int64_t>& m_times;
    const std::vector<Candidate>& m_candidates;
    std::int64_t m_interval = 0;
    std::int64_t m_tolerance = 0;
    std::vector<std::int64_t> m_cost;    // [candidate - base] the least cost of the records up to it
    std::vector<std::size_t> m_previous; // [candidate - base] the record before's candidate on that way
};

} // namespace

QVector<std::int64_t> recordInstants(const QVector<std::int64_t>& times,
                                     const std::vector<ClockSetting>& settings, std::int64_t latestUtc) {
    QVector<std::int64_t> instants(times.size(), RecordTable::kNoTime);
    if (settings.empty()) {
        for (qsizetype i = 0; i < times.size(); ++i)
            instants[i] = times.at(i);
        return instants;
    }
    const Assignment assignment(settings, latestUtc);
    // From the newest record back, each under the setting of the one after it or an earlier one. A record
    // only one setting holds takes it at once.
    std::vector<Candidate> found;
    std::vector<Candidate> candidates;
    std::vector<Ambiguous> ambiguous;
    std::vector<Run> runs;
    std::optional<Candidate> after;
    bool inRun = false;
    int upper = int(settings.size()) - 1;
    for (qsizetype i = times.size() - 1; i >= 0; --i) {
        const std::int64_t t = times.at(i);
        if (t == RecordTable::kNoTime)
            continue;
        found.clear();
        assignment.candidates(i, t, upper, &found);
        upper = found.front().setting;
        if (found.size() == 1) {
            instants[i] = found.front().instant;
            if (inRun)
                runs.back().before = found.front();
            inRun = false;
            after = found.front();
            continue;
        }
        if (!inRun)
            runs.push_back({ambiguous.size(), ambiguous.size(), std::nullopt, after});
        inRun = true;
        ambiguous.push_back({i, candidates.size(), candidates.size() + found.size()});
        candidates.insert(candidates.end(), found.cbegin(), found.cend());
        runs.back().end = ambiguous.size();
    }
    if (runs.empty())
        return instants;
    // The interval about each run, from the real steps between the records one setting holds there.
    std::vector<std::int64_t> intervals;
    for (const Run& run : runs) {
        const qsizetype from = std::max<qsizetype>(0, ambiguous[run.end - 1].row - kIntervalRows);
        const qsizetype to = std::min(times.size(), ambiguous[run.first].row + 1 + kIntervalRows);
        intervals.push_back(recordingInterval(instants, from, to));
    }
    RunChoice choice(assignment, times, candidates);
    for (std::size_t r = 0; r < runs.size(); ++r)
        choice.choose(runs[r], ambiguous, intervals[r], &instants);
    return instants;
}

} // namespace kt
