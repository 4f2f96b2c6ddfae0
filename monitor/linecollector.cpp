/*
 * Polls the recorders of one line for their live values and fetches the records their memories
 * gained since the last download. A round opens the port if need be, then takes the targets in
 * turn: the live reading, the contact state that follows from it, and a download if the reading
 * came and one is due. Targets, states and progress are three lists under one index. A download
 * moves the recorder's mark forward before the archive has the records, so a caller that could not
 * keep them must call resetMark before the next round.
 */
#include "monitor/linecollector.h"

#include "device/clockfields.h"
#include "device/deviceservice.h"
#include "link/recordercodec.h"
#include "link/registermap.h"
#include "records/decodedtable.h"
#include "records/decoding.h"
#include "records/recordmemory.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstdlib>

namespace kt {

namespace {

Q_LOGGING_CATEGORY(lcWatch, "kt.monitor")

constexpr std::uint16_t kLiveRegister = 0;
constexpr std::uint8_t kLiveRegisters = 2;
constexpr std::int64_t kFirstReopenMs = 1000;
constexpr std::int64_t kLastReopenMs = 60'000;

// Whole seconds the recorder's clock is ahead of this computer's at the request, rounded as the clock
// shows whole seconds (on average half-way through the second shown).
std::int64_t clockOffsetSeconds(const QDateTime& recorder, const QDateTime& at) {
    // Positive when the recorder is ahead. The sum is rounded to the nearest second with the two
    // signs handled apart, because integer division cuts towards zero. A recorder showing 12:00:05
    // at 12:00:03.200 gives 1,800 + 500 = 2,300 ms, so 2.
    const qint64 ms = at.toLocalTime().msecsTo(QDateTime(recorder.date(), recorder.time())) + 500;
    return ms >= 0 ? (ms + 500) / 1000 : -((-ms + 500) / 1000);
}

DownloadProblem problemOf(MemoryDownload::End end) {
    switch (end) {
    case MemoryDownload::End::PortLost:
        return DownloadProblem::PortLost;
    case MemoryDownload::End::Failed:
    case MemoryDownload::End::Complete: // complete with holes
        return DownloadProblem::BlockFailed;
    case MemoryDownload::End::Stopped:
    case MemoryDownload::End::Refused:
    case MemoryDownload::End::Closing:
        break;
    }
    return DownloadProblem::Stopped;
}

// The memory from `first` up to the pointer, in blocks of at most `registers`; the last block no longer
// than what is left. Nothing when a block did not come.
std::optional<QByteArray> readSpan(Link& link, const WatchTarget& target, const WatchSettings& settings,
                                   std::int64_t first, std::int64_t pointer, std::int64_t* blocks,
                                   DownloadProblem* problem) {
    QByteArray bytes;
    std::int64_t at = first;
    while (at < pointer) {
        // The bytes left become registers, rounded up. With 230 bytes left and blocks of 100
        // registers, the first block takes 200 bytes and the second 15 registers for the last 30.
        const int registers = int(std::min<std::int64_t>(settings.blockRegisters, (pointer - at + 1) / 2));
        const std::int64_t span = std::int64_t(registers) * 2;
        const FastReadPlan plan = FastReadPlan::from(at, at + span, registers);
        MemoryReadOptions options;
        options.timing = {settings.baud};
        options.retries = Retries{settings.retries};
        const MemoryDownload read = RecordMemory(link, Station::of(target.station)).readMemory(plan, options);
        *blocks += read.blocksDone;
        // A block with holes counts as failed, and the blocks before it are dropped too: a mark
        // can only stand for memory that was read without gaps.
        if (!read.complete() || !read.holes.isEmpty()) {
            *problem = problemOf(read.end);
            return std::nullopt;
        }
        bytes += read.bytes;
        at += span;
    }
    bytes.truncate(qsizetype(pointer - first));
    return bytes;
}

RecordTable decodeNew(const QByteArray& bytes, const WatchTarget& target) {
    const std::int64_t records = bytes.size() / kMemoryRecordBytes;
    if (records == 0)
        return decodedTable({}, {target.types[0], target.types[1]});
    DecodingCallbacks callbacks;
    callbacks.recordLimit = [records] { return std::optional<double>(double(records)); };
    return decodedTable(decodeMemory(bytes, 2, callbacks), {target.types[0], target.types[1]});
}

constexpr std::int64_t kDaySeconds = 86400;

bool clockSyncDue(const WatchTarget& target, const WatchSettings& settings, std::int64_t offsetS,
                  const QDateTime& nowUtc) {
    if (!settings.syncClock || std::llabs(offsetS) <= settings.maxClockOffsetS)
        return false;
    return !target.lastClockSetUtc || nowUtc.toSecsSinceEpoch() - *target.lastClockSetUtc >= kDaySeconds;
}

// This computer's time written so that the recorder takes it on the whole second it names, then read back;
// nothing when the time cannot be held by the recorder or the wait before it was cut short.
std::optional<ClockWrite> setClock(Link& link, DeviceService& device, const QDateTime& before,
                                   std::int64_t offsetS, const std::function<QDateTime()>& wallClock) {
    const ClockSync sync = clockSyncFor(wallClock().toLocalTime());
    const auto bytes = clockBytesFor(sync.target);
    if (!bytes || !link.waiter().WaitMs(std::int32_t(sync.pauseMs)))
        return std::nullopt;
    ClockWrite write{before, offsetS, sync.target, device.setClock(*bytes).complete(), {}, {}};
    // The write's confirmation does not show what the clock reads now, so it is asked again.
    // Without an answer the two "after" fields stay empty, while confirmed keeps the result of the
    // write.
    const RecorderClock after = device.clock();
    if (after.time) {
        write.after = after.time;
        write.offsetAfterS = clockOffsetSeconds(*after.time, wallClock());
    }
    return write;
}

} // namespace

std::optional<CurrentReading> readCurrent(Link& link, const WatchTarget& target, int baud,
                                          std::int64_t utcMs) {
    const LineTiming timing{baud};
    Link::Exchange exchange{Request::read(function::ReadHoldingRegisters, kLiveRegister, kLiveRegisters),
                            timing.timeoutMs(kLiveRegisters)};
    exchange.endsWhenComplete = true;
    exchange.station = Station::of(target.station);
    const Link::Result result = link.exchange(exchange);
    if (!result.replied() || result.status != ReplyStatus::Complete)
        return std::nullopt;
    CurrentReading reading{utcMs, {}};
    for (int c = 0; c < kLiveRegisters; ++c) {
        const int type = target.types[std::size_t(c)];
        // The values follow three bytes of station, function and byte count, so channel 0 is at
        // byte 3 and channel 1 at byte 5. A type of -1 becomes no type, but the value is still
        // reported.
        reading.channels.push_back({type >= 0 ? std::optional<int>(type) : std::nullopt,
                                    signedReading(wordAt(result.reply, 3 + 2 * qsizetype(c)))});
    }
    return reading;
}

std::optional<WatchDownload> downloadFrom(Link& link, const WatchTarget& target,
                                          const WatchSettings& settings,
                                          const std::optional<MemoryMark>& mark,
                                          const std::function<QDateTime()>& wallClock,
                                          DownloadProblem* problem) {
    DeviceService device(link, Station::of(target.station), DeviceService::Reads::EndWhenWhole);
    // The pointer is taken before the memory is read and bounds the whole download; records
    // written meanwhile lie beyond it and wait for the next one.
    const RecordCounters counters = device.counters();
    if (!counters.complete() || !counters.records || !counters.pointer) {
        *problem = DownloadProblem::NoAnswer;
        return std::nullopt;
    }
    WatchDownload out;
    out.records = *counters.records;
    // Cut down to a whole record and to the memory's size: a pointer of 100 becomes 96, and
    // nothing above 65,532 passes.
    out.pointer =
        std::min<std::int64_t>(*counters.pointer / kMemoryRecordBytes * kMemoryRecordBytes, kMemoryBytes);
    const RecordingIntervalValue interval = device.interval();
    out.interval = interval.seconds;
    const RecorderClock clock = device.clock();
    if (clock.time) {
        out.clockOffsetS = clockOffsetSeconds(*clock.time, wallClock());
        if (clockSyncDue(target, settings, *out.clockOffsetS, wallClock())) {
            out.clockWrite = setClock(link, device, *clock.time, *out.clockOffsetS, wallClock);
            if (out.clockWrite && out.clockWrite->offsetAfterS)
                out.clockOffsetS = out.clockWrite->offsetAfterS;
        }
    }

    // Starting one record before the mark brings the last archived record back for comparison: a
    // mark at 120 starts the read at 108. Without a mark, or with the pointer below it, the start
    // stays 0.
    std::int64_t first = 0;
    out.markPointer = mark ? mark->pointer : 0;
    if (!mark)
        out.whole = WholeBecause::First;
    else if (out.pointer < mark->pointer)
        out.whole = WholeBecause::Cleared;
    else if (mark->pointer >= kMemoryRecordBytes)
        first = mark->pointer - kMemoryRecordBytes;

    std::optional<QByteArray> bytes =
        readSpan(link, target, settings, first, out.pointer, &out.blocksRead, problem);
    if (!bytes)
        return std::nullopt;
    // A pointer at or past the mark does not prove that the old records are still there, since a
    // cleared memory can fill up again. If the reread record differs, everything is read again
    // from 0, and blocksRead counts both reads.
    if (first > 0 && bytes->left(kMemoryRecordBytes) != mark->lastRecord) {
        out.whole = WholeBecause::Rewritten;
        first = 0;
        bytes = readSpan(link, target, settings, 0, out.pointer, &out.blocksRead, problem);
        if (!bytes)
            return std::nullopt;
    }
    // When the mark held, the first record was read only for the comparison and is already
    // archived, so it is left out; if the pointer has not moved, fresh is empty.
    const QByteArray fresh = first > 0 ? bytes->mid(kMemoryRecordBytes) : *bytes;
    out.table = decodeNew(fresh, target);
    out.mark.pointer = out.pointer;
    // Taken from all the bytes read and not from fresh, which may be empty; the last record is
    // then the one just compared.
    if (out.pointer >= kMemoryRecordBytes)
        out.mark.lastRecord = bytes->right(kMemoryRecordBytes);
    return out;
}

LineCollector::LineCollector(std::vector<WatchTarget> targets, std::vector<WatchedRecorder> known,
                             WatchSettings settings, WallClock wallClock)
    : m_targets(std::move(targets))
    , m_progress(m_targets.size())
    , m_settings(settings)
    , m_wallClock(std::move(wallClock)) {
    // States are built in the order of the targets, whatever the order of known, so that one index
    // serves both. A target that known lacks starts from a default state.
    for (const WatchTarget& target : m_targets) {
        const auto found = std::find_if(known.begin(), known.end(),
                                        [&](const WatchedRecorder& w) { return w.name == target.name; });
        WatchedRecorder state = found != known.end() ? std::move(*found) : WatchedRecorder{};
        state.name = target.name;
        m_states.push_back(std::move(state));
    }
}

// Takes back the mark that download() moved ahead. With downloadWanted set, the retry comes in the
// next round that gets a live reading, not after the full period; an empty mark makes it read the
// whole memory.
void LineCollector::resetMark(const QString& name, const std::optional<MemoryMark>& mark) {
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        if (m_targets[i].name == name) {
            m_states[i].mark = mark;
            m_progress[i].downloadWanted = true;
        }
    }
}

bool LineCollector::ensureOpen(Link& link, RoundReport& report) {
    if (link.port().isOpen())
        return true;
    const std::int64_t now = link.waiter().nowMs();
    if (m_reopenWaitMs > 0 && now < m_nextOpenAt) {
        report.reopenInMs = m_nextOpenAt - now;
        return false;
    }
    QString reason;
    if (link.port().open(&reason)) {
        if (m_reopenWaitMs > 0)
            qCInfo(lcWatch).noquote() << "line" << link.port().deviceName() << "open again";
        m_reopenWaitMs = 0;
        return true;
    }
    // The waits run 1, 2, 4, 8, 16 and 32 s, then stay at 60 s.
    m_reopenWaitMs = m_reopenWaitMs == 0 ? kFirstReopenMs : std::min(kLastReopenMs, m_reopenWaitMs * 2);
    m_nextOpenAt = now + m_reopenWaitMs;
    report.reopenInMs = m_reopenWaitMs;
    report.portProblem = reason;
    qCWarning(lcWatch).noquote() << "line" << link.port().deviceName() << "cannot be opened:" << reason
                                 << "- next attempt in" << m_reopenWaitMs << "ms";
    return false;
}

RoundReport LineCollector::reopen(Link& link) {
    RoundReport report;
    if (ensureOpen(link, report))
        report.reopenInMs = 0;
    return report;
}

RoundReport LineCollector::round(Link& link) {
    RoundReport report;
    const bool open = ensureOpen(link, report);
    const auto scope = link.beginTick();
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        // The port is checked again for each recorder because it can close in the middle of a
        // round. Those after that point count as missed, so the report still has one entry per
        // target, in order.
        if (open && scope && link.port().isOpen()) {
            report.recorders.push_back(watch(link, i));
            continue;
        }
        // Not asked: the line is down, and that is a missed poll.
        WatchReport missed;
        missed.name = m_targets[i].name;
        WatchedRecorder& state = m_states[i];
        ++state.missedPolls;
        // Reported once, at the crossing: with missesForNoContact at 3, the third miss changes the
        // state and the fourth only raises the count.
        if (state.missedPolls >= m_settings.missesForNoContact && state.state != watch::kNoContact) {
            state.state = watch::kNoContact;
            state.openAlarms = 1;
            missed.stateChanged = true;
        }
        missed.state = state;
        report.recorders.push_back(std::move(missed));
    }
    return report;
}

WatchReport LineCollector::watch(Link& link, std::size_t i) {
    const WatchTarget& target = m_targets[i];
    WatchedRecorder& state = m_states[i];
    Progress& progress = m_progress[i];
    WatchReport report;
    report.name = target.name;
    const std::int64_t utcMs = m_wallClock().toMSecsSinceEpoch();
    report.reading = readCurrent(link, target, m_settings.baud, utcMs);
    if (report.reading) {
        state.lastContactMs = utcMs;
        state.lastReading = report.reading;
        state.missedPolls = 0;
        if (state.state == watch::kNoContact) {
            state.state = watch::kOk;
            state.openAlarms = 0;
            progress.downloadWanted = true;
            report.stateChanged = true;
        }
    } else {
        ++state.missedPolls;
        if (state.missedPolls >= m_settings.missesForNoContact && state.state != watch::kNoContact) {
            state.state = watch::kNoContact;
            state.openAlarms = 1;
            report.stateChanged = true;
        }
    }
    // A recorder that just missed its live request is not asked for its memory; the download stays
    // due until it answers.
    if (report.reading && downloadDue(i, link.waiter().nowMs()))
        download(link, i, report);
    report.state = state;
    return report;
}

bool LineCollector::downloadDue(std::size_t i, std::int64_t nowMs) const {
    const Progress& progress = m_progress[i];
    if (progress.downloadWanted || progress.lastDownloadAt < 0)
        return true;
    if (nowMs - progress.lastDownloadAt >= m_settings.downloadEveryMs)
        return true;
    // The pointer now, judged from the interval: records come one an interval.
    if (!progress.interval || *progress.interval <= 0 || !progress.pointerAt)
        return false;
    // Only whole intervals count: 630 s at an interval of 60 s make 10 records, or 120 bytes.
    const std::int64_t grown =
        (nowMs - progress.lastDownloadAt) / 1000 / *progress.interval * kMemoryRecordBytes;
    const double fullAt = m_settings.fullShare * double(kMemoryBytes);
    // True only when the estimate crosses the share, so a memory already past it at the last
    // download waits for the period again. With a share of 0.8 the limit is 52,425.6 bytes: from a
    // pointer of 52,416, one more record gives 52,428 and makes the download due.
    return double(*progress.pointerAt) < fullAt && double(*progress.pointerAt + grown) >= fullAt;
}

void LineCollector::download(Link& link, std::size_t i, WatchReport& report) {
    WatchedRecorder& state = m_states[i];
    Progress& progress = m_progress[i];
    const std::int64_t startedAt = link.waiter().nowMs();
    WatchSettings settings = m_settings;
    settings.syncClock = settings.syncClock && m_archiveReachable;
    std::optional<WatchDownload> got =
        downloadFrom(link, m_targets[i], settings, state.mark, m_wallClock, &report.problem);
    // A failure leaves the mark and the progress as they were, so the download is still due in the
    // next round and starts from the same place.
    if (!got) {
        qCWarning(lcWatch).noquote() << "recorder" << m_targets[i].name
                                     << "download failed:" << int(report.problem);
        return;
    }
    got->utcMs = m_wallClock().toMSecsSinceEpoch();
    if (got->clockWrite && got->clockWrite->confirmed)
        m_targets[i].lastClockSetUtc = got->utcMs / 1000;
    progress.downloadWanted = false;
    progress.lastDownloadAt = startedAt;
    progress.interval = got->interval;
    progress.pointerAt = got->pointer;
    state.mark = got->mark;
    state.lastDownloadMs = got->utcMs;
    state.clockOffsetS = got->clockOffsetS;
    state.memoryFill = double(got->pointer) / double(kMemoryBytes);
    report.stateChanged = true;
    report.download = std::move(got);
}

} // namespace kt
