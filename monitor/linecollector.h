#pragma once

#include "archive/collectorstate.h"
#include "link/link.h"
#include "records/recordtable.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kt {

// A recorder the collector serves, as the register names it.
struct WatchTarget {
    QString name;
    std::uint8_t station = 2;
    std::array<int, 2> types{-1, -1}; // measurement type codes; -1: none
    // When its clock was last set (UTC seconds, any setting the archive keeps); nothing: never.
    std::optional<std::int64_t> lastClockSetUtc;
};

// How the collector serves its recorders.
struct WatchSettings {
    std::int64_t pollMs = 60'000;
    std::int64_t downloadEveryMs = 3'600'000;
    int baud = 9600;
    int blockRegisters = 100;
    int missesForNoContact = 3;
    double fullShare = 0.8; // a download is due when the memory reaches this share of its size
    int retries = 2;        // reads of a memory block beyond its first
    // Set the recorder's clock from this computer, as clock --sync does, when it is off by more than
    // maxClockOffsetS, at most once a day (a day after its last setting of any kind).
    bool syncClock = false;
    int maxClockOffsetS = 2;
};

// A setting of the recorder's clock made with a download: the clock before (and its offset), the time
// written, whether every frame of the write was confirmed, and the clock read back.
struct ClockWrite {
    QDateTime before;
    std::int64_t offsetBeforeS = 0;
    QDateTime written;
    bool confirmed = false;
    std::optional<QDateTime> after;
    std::optional<std::int64_t> offsetAfterS;
};

// The record memory's size as its pointer reaches it: 5,461 records of 12 bytes.
constexpr std::int64_t kMemoryRecordBytes = 12;
constexpr std::int64_t kMemoryBytes = (65535 / kMemoryRecordBytes) * kMemoryRecordBytes;

// Why a download read the whole memory instead of going on from the mark.
enum class WholeBecause {
    No,        // it went on from the mark
    First,     // no mark yet
    Cleared,   // the pointer went back below the mark
    Rewritten, // the record below the mark reads otherwise
};

// Why a download that was due did not come.
enum class DownloadProblem { None, NoAnswer, PortLost, BlockFailed, Stopped };

// One download of a recorder's new records.
struct WatchDownload {
    RecordTable table; // the new records, in the order the memory holds them
    MemoryMark mark;   // how far the memory is archived once they are
    std::int64_t records = 0;
    std::int64_t pointer = 0;
    std::optional<int> interval;
    WholeBecause whole = WholeBecause::No;
    std::int64_t markPointer = 0; // of the mark it went on from, or found wrong
    std::int64_t blocksRead = 0;
    std::int64_t utcMs = 0;
    std::optional<std::int64_t> clockOffsetS; // after the clock write, when there was one
    std::optional<ClockWrite> clockWrite;
};

// What a round found out about one recorder.
struct WatchReport {
    QString name;
    std::optional<CurrentReading> reading;           // the live values, when they came
    std::optional<WatchDownload> download;           // records downloaded this round
    DownloadProblem problem = DownloadProblem::None; // of a download that was due
    WatchedRecorder state;                           // as it stands after the round
    bool stateChanged = false;                       // beyond the values and the time of the last contact
};

// What one round on the line did.
struct RoundReport {
    std::vector<WatchReport> recorders;
    QString portProblem; // the port's reason it could not be opened; empty when it was not tried or worked
    // When the port is closed: how long to wait before the next attempt to open it (1 s doubling to 60 s).
    std::int64_t reopenInMs = 0;
};

// The recorders of one line (a serial port or a gateway) as the collector serves them: a round asks each
// for its live values and downloads the new records of those that are due (the download period, contact
// again after none, the memory at its full share). The recorder state lives here between rounds; the
// rounds run one after the other on the line's link (the line's worker), and their reports go to the
// archive elsewhere. A download goes on from the archived mark: the record below it is read again and
// compared, and a memory cleared or rewritten is read whole.
class LineCollector {
public:
    using WallClock = std::function<QDateTime()>; // this computer's time, UTC

    LineCollector(std::vector<WatchTarget> targets, std::vector<WatchedRecorder> known,
                  WatchSettings settings, WallClock wallClock = &QDateTime::currentDateTimeUtc);

    // One poll of every recorder with the downloads due. Opens the port first when it is closed and the
    // wait after the last failed attempt is over.
    RoundReport round(Link& link);
    // Only the attempt to open the port again (between polls).
    RoundReport reopen(Link& link);

    // Whether the last round could be kept: a clock is set only while its audit entry can be kept too.
    void setArchiveReachable(bool reachable) { m_archiveReachable = reachable; }

    // The mark of a recorder whose records could not be kept: the next download goes on from there.
    void resetMark(const QString& name, const std::optional<MemoryMark>& mark);

    const std::vector<WatchedRecorder>& states() const { return m_states; }

private:
    struct Progress {
        std::int64_t lastDownloadAt = -1; // on the link's clock; -1: none yet
        bool downloadWanted = true;       // at start and after contact came back
        std::optional<std::int64_t> interval;
        std::optional<std::int64_t> pointerAt; // pointer at the last download
    };

    bool ensureOpen(Link& link, RoundReport& report);
    WatchReport watch(Link& link, std::size_t i);
    bool downloadDue(std::size_t i, std::int64_t nowMs) const;
    void download(Link& link, std::size_t i, WatchReport& report);

    std::vector<WatchTarget> m_targets;
    std::vector<WatchedRecorder> m_states;
    std::vector<Progress> m_progress;
    const WatchSettings m_settings;
    const WallClock m_wallClock;
    bool m_archiveReachable = true;
    std::int64_t m_reopenWaitMs = 0;
    std::int64_t m_nextOpenAt = 0;
};

// The live request of the collector: registers 0 and 1 with function 03, ending as soon as the reply is
// whole; the reading of each channel when the reply is complete.
std::optional<CurrentReading> readCurrent(Link& link, const WatchTarget& target, int baud,
                                          std::int64_t utcMs);

// The new records of a recorder's memory from the mark on; the whole memory when there is no mark, the
// pointer is below it or the record below it reads otherwise. Nothing when the recorder did not answer or a
// block did not come; *problem then says what failed.
std::optional<WatchDownload> downloadFrom(Link& link, const WatchTarget& target,
                                          const WatchSettings& settings,
                                          const std::optional<MemoryMark>& mark,
                                          const std::function<QDateTime()>& wallClock,
                                          DownloadProblem* problem);

} // namespace kt
