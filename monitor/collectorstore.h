#pragma once

#include "archive/archive.h"
#include "monitor/linecollector.h"
#include "monitor/readingspool.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace kt {

// Keeps what the line rounds found in the archive: the new records first (each once, by the archive's
// key), then the readings and the recorders' states in one transaction, so that a recorder's mark never
// runs ahead of its archived records, whenever the process is killed. While the archive cannot be reached,
// the readings wait in the spool and go to the archive in their order before the next round's; the records
// wait in the recorders' memories (their marks stay where they were archived).
class CollectorStore {
public:
    explicit CollectorStore(Archive& archive, ReadingSpool* spool = nullptr);

    // The recorders' states as the archive keeps them, for the lines' first rounds; nothing on failure.
    std::optional<std::vector<WatchedRecorder>> known(QString* error);

    // A recorder whose records could not be kept: its mark as last archived.
    struct Setback {
        QString name;
        std::optional<MemoryMark> mark;
    };
    struct Kept {
        bool ok = true;
        QString error;                 // the first failure
        std::vector<Setback> setbacks; // marks the line must go back to
    };
    Kept keep(const RoundReport& round);

private:
    struct Stored {
        std::optional<MemoryMark> mark;
        std::int64_t recordsArchived = 0;
    };
    // The records of a download and its entries; false when they could not be kept.
    bool keepDownload(const WatchReport& report, Stored& stored, QString* error);
    // The "写时钟" audit entry of a clock set with a download, and the setting when the recorder took it;
    // empty on success, else the reason.
    QString keepClockWrite(const QString& recorder, const ClockWrite& write);

    // The spooled readings into the archive, oldest first; false while it cannot take them.
    bool flushSpool(QString* error);

    Archive& m_archive;
    ReadingSpool* const m_spool;
    QHash<QString, Stored> m_stored;
};

} // namespace kt
