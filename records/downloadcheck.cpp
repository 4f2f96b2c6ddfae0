/*
 * Walks a record table once, comparing each dated record with the dated one before it, and reports
 * the result as counts, findings and a summary line. checkDownload first picks the times to
 * measure on with elapsedTimes, then settles the interval, the given one or the most common step,
 * and only then runs Checker, whose gap test reads that interval. Checker and summaryOf share one
 * DownloadCheck: the first fills it, the second reads it once all counts are final.
 */
#include "records/downloadcheck.h"

#include "records/decodedtable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <limits>
#include <utility>

namespace kt {

namespace {

// Gives the free functions and Checker a tr() without a QObject. The class name in the macro is
// the translation context, so existing translations are looked up under it.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::DownloadCheck)
};
// Formatting as UTC prints the stored seconds unshifted, so the time zone of the PC has no
// influence. Seconds are dropped.
QString minutes(std::int64_t time) {
    return QDateTime::fromSecsSinceEpoch(time, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

// Returns a reference to one of the table's own columns, never a copy: Checker compares its
// address to learn which was chosen, and the table must outlive the result.
const QVector<std::int64_t>& elapsedTimes(const RecordTable& table) {
    if (!table.hasInstants())
        return table.times;
    // One dated record without an instant rules out the instants for the whole table, since a step
    // between a recorder time and an instant would mean nothing.
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.instants[row] == RecordTable::kNoTime && table.times[row] != RecordTable::kNoTime)
            return table.times;
    }
    return table.instants;
}

int mostCommonStep(const RecordTable& table) {
    return mostCommonStep(elapsedTimes(table));
}

int mostCommonStep(const QVector<std::int64_t>& times) {
    QHash<std::int64_t, int> counts;
    std::int64_t previous = RecordTable::kNoTime;
    for (const std::int64_t t : times) {
        if (t == RecordTable::kNoTime)
            continue;
        if (previous != RecordTable::kNoTime && t > previous)
            ++counts[t - previous];
        // Moves on after a step backwards too, so the next step starts at the earlier time: 0, 60,
        // 120, 60, 120 counts the step 60 three times and the drop not at all.
        previous = t;
    }
    std::int64_t best = 0;
    int bestCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // QHash has no fixed order, so a tie goes to the shorter step to keep the result the same
        // on each run.
        if (it.value() > bestCount || (it.value() == bestCount && it.key() < best)) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return best > 0 && best <= std::numeric_limits<int>::max() ? int(best) : 0;
}

namespace {

// Whether at least kFewestSteps steps between records with a date are there and more than half of them
// are longer than 1.5 intervals.
constexpr int kFewestSteps = 10;
// Doubling both sides keeps the 1.5 in integers: with an interval of 60, a step of 90 passes and
// 91 is longer. Of 10 steps, 6 must be longer; 5 are not enough.
bool mostStepsExceed(const QVector<std::int64_t>& times, int interval) {
    int steps = 0;
    int longer = 0;
    std::int64_t previous = RecordTable::kNoTime;
    for (const std::int64_t t : times) {
        if (t == RecordTable::kNoTime)
            continue;
        if (previous != RecordTable::kNoTime && t > previous) {
            ++steps;
            longer += (t - previous) * 2 > std::int64_t(interval) * 3 ? 1 : 0;
        }
        previous = t;
    }
    return steps >= kFewestSteps && longer * 2 > steps;
}

// Whether the dated records were made under more than one offset; false without instants.
bool offsetsDiffer(const RecordTable& table) {
    if (!table.hasInstants())
        return false;
    std::optional<std::int64_t> first;
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.times[row] == RecordTable::kNoTime || table.instants[row] == RecordTable::kNoTime)
            continue;
        const std::int64_t offset = table.times[row] - table.instants[row];
        if (first && *first != offset)
            return true;
        first = offset;
    }
    return false;
}

// Counts values wherever they stand in the row, so a hole in the middle weighs the same as one at
// the end. Each column must reach down to this row.
int valueCount(const RecordTable& table, int row) {
    int n = 0;
    for (const QVector<double>& column : table.values)
        n += RecordTable::isValue(column[row]) ? 1 : 0;
    return n;
}

// The rows of the first and last reading by instant; -1 when the steps are not measured on instants.
struct EndRows {
    int first = -1;
    int last = -1;
};

// Meant for one run() per object, as the counters add up. The interval in the DownloadCheck must
// be set beforehand; at 0 no gaps are looked for.
class Checker {
public:
    Checker(const RecordTable& table, const QVector<std::int64_t>& compared, bool offsetsDiffer,
            DownloadCheck& check)
        : m_table(table)
        , m_compared(compared)
        , m_onInstants(&compared == &table.instants)
        , m_offsetsDiffer(offsetsDiffer)
        , m_check(check) {}

    EndRows run() {
        int previous = -1; // the row of the previous record with a date
        for (int row = 0; row < m_table.rowCount(); ++row) {
            const std::int64_t t = m_table.times[row];
            const int number = m_table.numbers[row];
            if (t == RecordTable::kNoTime) {
                ++m_check.notDates;
                ++m_undatedSincePrevious;
                // The two-argument arg() fills both places in one pass, so a percent sign in the
                // recorded time text is not taken for a placeholder.
                add(DownloadFinding::Kind::NotADate, row, t,
                    Texts::tr("时间不是日期：%1“%2”").arg(place(number), m_table.timeTexts.value(row)));
            } else {
                if (previous >= 0)
                    compare(row, previous);
                // Reset only after compare(), which needs the number of undated records lying
                // between the two rows.
                m_undatedSincePrevious = 0;
                previous = row;
                if (m_onInstants)
                    noteEnds(row);
                // Minimum and maximum rather than first and last row, because recorder times can
                // run backwards. kNoTime marks "none yet" and must stay out of the comparison.
                m_check.firstTime =
                    m_check.firstTime == RecordTable::kNoTime ? t : std::min(m_check.firstTime, t);
                m_check.lastTime =
                    m_check.lastTime == RecordTable::kNoTime ? t : std::max(m_check.lastTime, t);
            }
            // Checked for undated rows as well, so one row can yield both a NotADate and a
            // MissingValues finding.
            const int values = valueCount(m_table, row);
            if (values < m_table.channelCount()) {
                ++m_check.missingValues;
                add(DownloadFinding::Kind::MissingValues, row, t,
                    Texts::tr("缺值：%1只有 %2 个值，应有 %3 个")
                        .arg(place(number))
                        .arg(values)
                        .arg(m_table.channelCount()));
            }
        }
        return m_ends;
    }

private:
    static QString place(int number) { return number > 0 ? Texts::tr("第 %1 条 ").arg(number) : QString(); }

    // A row's recorder time as the findings name it, with its offset where the offsets differ.
    QString shown(int row) const { return readingTimeText(m_table, row, m_offsetsDiffer); }

    // The record at row against the previous one with a date, by elapsed time; the texts name recorder time.
    void compare(int row, int previousRow) {
        // Both rows have a date, so both have a compared time: elapsedTimes chooses the instants
        // only when no dated row lacks one.
        const std::int64_t previous = m_compared[previousRow];
        const std::int64_t t = m_compared[row];
        const int number = m_table.numbers[row];
        if (t == previous) {
            ++m_check.repeats;
            add(DownloadFinding::Kind::RepeatedTime, row, m_table.times[row],
                Texts::tr("时间重复：%1%2").arg(place(number), shown(row)));
        } else if (t < previous) {
            ++m_check.backwards;
            add(DownloadFinding::Kind::Backwards, row, m_table.times[row],
                Texts::tr("时间倒退：%1%2 早于前一条 %3").arg(place(number), shown(row), shown(previousRow)));
        } else if (m_check.interval > 0 &&
                   (t - previous) * 2 > std::int64_t(m_check.interval) * (3 + 2 * m_undatedSincePrevious)) {
            // Records without a date in between still took their places.
            ++m_check.gaps;
            // With an interval of 60, a step of 180 gives 3 - 1 = 2 missing; with one undated
            // record in between it gives 1. A step of 95 counts as a gap but divides down to 0,
            // hence the minimum of 1 in the text.
            const std::int64_t missing = (t - previous) / m_check.interval - 1 - m_undatedSincePrevious;
            add(DownloadFinding::Kind::Gap, row, m_table.times[row],
                Texts::tr("缺记录：%1 至 %2 之间，约缺 %3 条")
                    .arg(shown(previousRow), shown(row))
                    .arg(std::max<std::int64_t>(missing, 1)));
        }
        if (!m_onInstants)
            return;
        // Independent of the cases above, so a row can be both a gap and a clock change. Recorder
        // times 10:00 then 09:01 with instants 60 seconds apart shift the offset by -3600: a
        // ClockSet finding, not a Backwards one.
        const std::int64_t offset = m_table.times[row] - t;
        if (offset != m_table.times[previousRow] - previous) {
            ++m_check.clockSettings;
            add(DownloadFinding::Kind::ClockSet, row, m_table.times[row],
                Texts::tr("时钟改为 UTC%1：%2%3 接在 %4 之后")
                    .arg(utcOffsetText(offset), place(number), shown(row), shown(previousRow)));
        }
    }

    void add(DownloadFinding::Kind kind, int row, std::int64_t t, const QString& text) {
        m_check.findings.append({kind, row, t, text});
    }

    // The earliest and latest instant, each at its first occurrence.
    void noteEnds(int row) {
        if (m_ends.first < 0 || m_compared[row] < m_compared[m_ends.first])
            m_ends.first = row;
        if (m_ends.last < 0 || m_compared[row] > m_compared[m_ends.last])
            m_ends.last = row;
    }

    const RecordTable& m_table;
    const QVector<std::int64_t>& m_compared;
    const bool m_onInstants;
    const bool m_offsetsDiffer;
    DownloadCheck& m_check;
    std::int64_t m_undatedSincePrevious = 0;
    EndRows m_ends;
};

// The first and last reading as the summary names them: by instant, each with its offset where the offsets
// differ, when the steps were measured on instants; else the earliest and latest recorder time.
std::pair<QString, QString> endsText(const DownloadCheck& c, const RecordTable& table, EndRows ends,
                                     bool withOffset) {
    // No row was noted, because the steps ran on recorder times, so the earliest and latest of
    // those are named.
    if (ends.first < 0)
        return {minutes(c.firstTime), minutes(c.lastTime)};
    const auto text = [&](int row) {
        const std::int64_t time = table.times[row];
        return withOffset ? minutes(time) + u' ' + utcOffsetText(time - table.instants[row]) : minutes(time);
    };
    return {text(ends.first), text(ends.last)};
}

// Needs the finished check, expectedRecords included. An empty table ends after the count;
// backward steps, clock changes, undated records and missing values appear only when above 0.
QString summaryOf(const DownloadCheck& c, const RecordTable& table, EndRows ends, bool offsetsDiffer) {
    QString s = Texts::tr("%n 条", nullptr, c.records);
    if (c.records == 0)
        return s;
    if (c.firstTime == RecordTable::kNoTime) {
        s += Texts::tr("，无有效时间");
    } else {
        const auto [first, last] = endsText(c, table, ends, offsetsDiffer);
        s += Texts::tr("，%1 至 %2").arg(first, last);
    }
    if (c.interval > 0)
        s += Texts::tr("，间隔 %1 秒%2")
                 .arg(c.interval)
                 .arg(!c.intervalGuessed ? QString()
                      : c.refusedInterval
                          ? Texts::tr("（按记录推定，“时间间隔”%1 秒与记录不符）").arg(*c.refusedInterval)
                          : Texts::tr("（按记录推定）"));
    s += Texts::tr("，缺 %1 段，重复 %2").arg(c.gaps).arg(c.repeats);
    if (c.backwards > 0)
        s += Texts::tr("，时间倒退 %n 处", nullptr, c.backwards);
    if (c.clockSettings > 0)
        s += Texts::tr("，时钟改动 %n 处", nullptr, c.clockSettings);
    if (c.notDates > 0)
        s += Texts::tr("，非日期 %1 条").arg(c.notDates);
    if (c.missingValues > 0)
        s += Texts::tr("，缺值 %1 条").arg(c.missingValues);
    if (c.expectedRecords && *c.expectedRecords != c.records)
        s += Texts::tr("，“条数”为 %1").arg(*c.expectedRecords);
    return s;
}
} // namespace

DownloadCheck checkDownload(const RecordTable& table, std::optional<int> interval,
                            std::optional<int> expectedRecords) {
    DownloadCheck check;
    check.records = table.rowCount();
    const QVector<std::int64_t>& compared = elapsedTimes(table);
    const int step = mostCommonStep(compared);
    // An interval that most of many steps exceed by half is not the one the records were taken at (the field
    // still holds its start text, or the recorder was set anew after recording): each step would be a gap.
    if (interval && *interval > 0 && !mostStepsExceed(compared, *interval)) {
        // Below kFewestSteps steps the given interval stands, whatever the records show. With 60
        // given and twenty steps of 300, it is refused: interval becomes 300 and refusedInterval
        // 60.
        check.interval = *interval;
    } else {
        check.interval = step;
        check.intervalGuessed = step > 0;
        if (interval && *interval > 0 && step > 0)
            check.refusedInterval = *interval;
    }
    // Zero or less leaves the field empty, which turns off both the mismatch finding and its part
    // of the summary.
    if (expectedRecords && *expectedRecords > 0)
        check.expectedRecords = expectedRecords;
    const bool differ = offsetsDiffer(table);
    const EndRows ends = Checker(table, compared, differ, check).run();
    if (check.expectedRecords && *check.expectedRecords != check.records) {
        // Appended after the run so that it stands behind the row findings; row -1 because it
        // belongs to no single record.
        check.findings.append(
            {DownloadFinding::Kind::CountMismatch, -1, RecordTable::kNoTime,
             Texts::tr("解码 %n 条，“条数”为 %1 条", nullptr, check.records).arg(*check.expectedRecords)});
    }
    check.summary = summaryOf(check, table, ends, differ);
    return check;
}

} // namespace kt
