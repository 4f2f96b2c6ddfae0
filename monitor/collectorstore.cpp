/*
 * Writes what a round found to the archive and holds readings back in the spool when that fails.
 * keep handles the downloads first, then empties the spool, then stores the round's readings and
 * recorder states in one call. m_stored remembers for a recorder the mark and record count that
 * the archive has; known loads them, and a download moves them on once its last step has
 * succeeded. The states written are corrected from it, so they do not run ahead of the records.
 */
#include "monitor/collectorstore.h"

#include <QLoggingCategory>

namespace kt {

namespace {
Q_LOGGING_CATEGORY(lcStore, "kt.monitor.store")

// The audit trail's words for a memory read whole because it changed (the trail is kept in the program's
// language); empty for a download that went on from its mark or had none.
QString wholeReason(const WatchDownload& download) {
    switch (download.whole) {
    case WholeBecause::Cleared:
        return QStringLiteral("记录指针从%1退回到%2：存储已被清除，重新下载全部记录")
            .arg(download.markPointer)
            .arg(download.pointer);
    case WholeBecause::Rewritten:
        // Names the address of the last record before the mark, one record size below it.
        return QStringLiteral("地址%1的记录与已存档的不同：存储已被改写，重新下载全部记录")
            .arg(download.markPointer - kMemoryRecordBytes);
    // An empty text tells keepDownload to write no audit entry for the download.
    case WholeBecause::No:
    case WholeBecause::First:
        break;
    }
    return {};
}
} // namespace

CollectorStore::CollectorStore(Archive& archive, ReadingSpool* spool)
    : m_archive(archive)
    , m_spool(spool) {}

// Moves the waiting readings in batches until a read comes back empty: 12000 waiting go as 5000,
// 5000 and 2000. On a failure the rest stays in the spool for the next round. The caller makes
// sure that m_spool is not null.
bool CollectorStore::flushSpool(QString* error) {
    constexpr int kBatch = 5000;
    for (;;) {
        const std::optional<ReadingSpool::Waiting> waiting = m_spool->waiting(kBatch, error);
        if (!waiting)
            return false;
        if (waiting->readings.empty())
            return true;
        // The archive takes the batch before the spool lets go of it; the other way round, a
        // failed write would lose it. No recorder states go along, as the spool holds readings
        // alone.
        if (const ArchiveWrite kept = m_archive.keepPoll(waiting->readings, {}); !kept.ok) {
            *error = kept.error;
            return false;
        }
        // Kept twice at most when the process ends in between: the archive keeps a reading once.
        if (!m_spool->remove(waiting->lastSeq, error))
            return false;
        qCInfo(lcStore) << waiting->readings.size() << "spooled readings kept";
    }
}

std::optional<std::vector<WatchedRecorder>> CollectorStore::known(QString* error) {
    ArchiveWatched watched = m_archive.watched();
    if (!watched.ok) {
        *error = watched.error;
        return std::nullopt;
    }
    // insert replaces an existing entry, so another call brings the marks back in line with the
    // archive. The loop has to run before the list is moved out below.
    for (const WatchedRecorder& w : watched.recorders)
        m_stored.insert(w.name, {w.mark, w.recordsArchived});
    return std::move(watched.recorders);
}

// Returns an empty text on success, otherwise the reason. The audit entry is written even for an
// unconfirmed write, but such a write does not become a clock setting.
QString CollectorStore::keepClockWrite(const QString& recorder, const ClockWrite& write) {
    const auto shown = [](const QDateTime& t, std::int64_t offset) {
        return QStringLiteral("%1（%2 秒）")
            .arg(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
            .arg(offset);
    };
    QString newValue = QStringLiteral("%1；%2").arg(
        write.written.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
        write.confirmed ? QStringLiteral("全部请求已确认") : QStringLiteral("写入未全部确认"));
    // The time read back is added only when both it and its offset are there.
    if (write.after && write.offsetAfterS)
        newValue += QStringLiteral("；读回：%1").arg(shown(*write.after, *write.offsetAfterS));
    const ArchiveAuditAppend entry = m_archive.appendAudit(
        {audit::kClockWrite, recorder, shown(write.before, write.offsetBeforeS), newValue, {}});
    if (!entry.ok)
        return entry.error;
    // A time the recorder took is a setting of its clock, in this computer's offset at the coil.
    if (!write.confirmed)
        return {};
    const ArchiveWrite kept = m_archive.addClockSetting(
        recorder, Archive::computerSetting(write.written, QStringLiteral("kt3650d")));
    return kept.ok ? QString() : kept.error;
}

// Requires report.download to be set. The steps run in order and the first failure ends them,
// leaving stored untouched so that keep can hand its old mark back to the line.
bool CollectorStore::keepDownload(const WatchReport& report, Stored& stored, QString* error) {
    const WatchDownload& download = *report.download;
    // Stays 0 when the table is empty; the download is still entered below, with no rows and
    // nothing added.
    int added = 0;
    if (download.table.rowCount() > 0) {
        const ArchiveImport import = m_archive.import(report.name, download.table);
        if (!import.ok) {
            *error = import.error;
            return false;
        }
        added = import.added;
    }
    const QString reason = wholeReason(download);
    if (!reason.isEmpty()) {
        const ArchiveAuditAppend entry = m_archive.appendAudit(
            {audit::kWholeDownload, report.name, QStringLiteral("指针%1").arg(download.markPointer),
             QStringLiteral("指针%1，%2条").arg(download.pointer).arg(download.records), reason});
        if (!entry.ok) {
            *error = entry.error;
            return false;
        }
    }
    if (download.clockWrite) {
        if (QString failed = keepClockWrite(report.name, *download.clockWrite); !failed.isEmpty()) {
            *error = failed;
            return false;
        }
    }
    const ArchiveWrite kept =
        m_archive.addCollectorDownload({report.name, download.utcMs, download.clockOffsetS, download.pointer,
                                        int(download.table.rowCount()), added, reason});
    if (!kept.ok) {
        *error = kept.error;
        return false;
    }
    // Reached after the last archive write has succeeded. Moving the mark earlier would skip
    // records that were not kept.
    stored.recordsArchived += added;
    stored.mark = download.mark;
    qCInfo(lcStore).noquote() << "recorder" << report.name << "download:" << download.table.rowCount()
                              << "records," << added << "new," << download.blocksRead << "blocks";
    return true;
}

CollectorStore::Kept CollectorStore::keep(const RoundReport& round) {
    Kept kept;
    std::vector<std::pair<QString, CurrentReading>> readings;
    std::vector<WatchedRecorder> states;
    for (const WatchReport& report : round.recorders) {
        // A recorder not seen before gets an empty entry here.
        Stored& stored = m_stored[report.name];
        if (report.download) {
            QString error;
            if (!keepDownload(report, stored, &error)) {
                qCWarning(lcStore).noquote() << "recorder" << report.name << "records not kept:" << error;
                // Keeps the first error of the round, so the test has to come before ok is set to
                // false. The other recorders are still handled.
                if (kept.ok)
                    kept.error = error;
                kept.ok = false;
                kept.setbacks.push_back({report.name, stored.mark});
            }
        }
        // The current reading is kept even when the same recorder's download failed.
        if (report.reading)
            readings.emplace_back(report.name, *report.reading);
        WatchedRecorder state = report.state;
        // The report carries the mark the line has reached. Storing that after a failed download
        // would make a restart go on behind records the archive does not have.
        state.mark = stored.mark;
        state.recordsArchived = stored.recordsArchived;
        states.push_back(std::move(state));
    }
    QString error;
    // Older readings go in before new ones. If they cannot, the round's poll is not tried and its
    // readings join the queue behind them.
    const bool flushed = !m_spool || flushSpool(&error);
    const ArchiveWrite poll = flushed ? m_archive.keepPoll(readings, states) : ArchiveWrite{false, error};
    // The result can still be not ok here, when a download failed but the poll was kept.
    if (poll.ok)
        return kept;
    qCWarning(lcStore).noquote() << "poll not kept:" << poll.error;
    if (kept.ok)
        kept.error = poll.error;
    // Stays false even if the spool takes the readings, as the caller asks whether the archive has
    // them. The recorder states are not spooled; the next round brings new ones.
    kept.ok = false;
    // The readings wait for the archive, after those that wait already.
    if (m_spool && !m_spool->add(readings, &error))
        qCWarning(lcStore).noquote() << readings.size()
                                     << "readings lost: the spool cannot take them:" << error;
    return kept;
}

} // namespace kt
