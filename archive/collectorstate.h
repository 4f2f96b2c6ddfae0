#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kt {

// What the collector service keeps in the archive, so that every front end (the window, kt3650ctl status,
// other PCs on the same archive) reads the same state of the site.

// One live reading of a recorder as it came: when (UTC milliseconds) and, per channel, the measurement type
// and the signed word the recorder sent. A reading that did not come is never kept. These are current
// values, apart from the records of the recorder's memory.
struct CurrentReading {
    std::int64_t utcMs = 0;
    struct Channel {
        std::optional<int> type; // measurement type code; nothing: the channel has none
        std::int32_t raw = 0;
    };
    std::vector<Channel> channels;
    friend bool operator==(const CurrentReading&, const CurrentReading&) = default;
};

// How far the collector has archived a recorder's memory: the record pointer (bytes) up to which the
// records are in the archive, and the 12 bytes of the record just below it, read again and compared before
// the next download goes on from there.
struct MemoryMark {
    std::int64_t pointer = 0;
    QByteArray lastRecord; // empty when pointer is 0
    friend bool operator==(const MemoryMark&, const MemoryMark&) = default;
};

// The state codes of a recorder as the collector judges it.
namespace watch {
inline const QString kOk = QStringLiteral("ok");
inline const QString kWarning = QStringLiteral("warning");
inline const QString kAlarm = QStringLiteral("alarm");
inline const QString kNoContact = QStringLiteral("no_contact");
} // namespace watch

// One recorder as the collector last saw it.
struct WatchedRecorder {
    QString name;
    QString state = watch::kOk;
    std::optional<std::int64_t> lastContactMs; // UTC milliseconds of the last reply
    std::optional<CurrentReading> lastReading;
    std::optional<double> memoryFill;         // 0 to 1, from the pointer at the last download
    std::optional<std::int64_t> clockOffsetS; // recorder clock minus this computer's, at the last download
    std::optional<std::int64_t> lastDownloadMs;
    std::int64_t recordsArchived = 0; // records the collector added to the archive
    int openAlarms = 0;
    int missedPolls = 0; // in a row
    std::optional<MemoryMark> mark;
    friend bool operator==(const WatchedRecorder&, const WatchedRecorder&) = default;
};

// The collector service itself: whether it runs, since when and on which computer, and when it last made a
// round (a service killed without its stop leaves running set; its beat then grows old).
struct CollectorRun {
    bool running = false;
    std::int64_t sinceMs = 0;
    std::int64_t beatMs = 0;
    std::int64_t pollMs = 0;
    QString host;
    QString mqttBroker; // the broker it publishes on ("mqtt://host:1883"); empty: none
    bool mqttConnected = false;
    friend bool operator==(const CollectorRun&, const CollectorRun&) = default;
};

// One memory download by the collector: when, the recorder's clock offset then, how many records it brought
// and added, and why it read the whole memory (empty for an incremental one).
struct CollectorDownload {
    QString recorder;
    std::int64_t utcMs = 0;
    std::optional<std::int64_t> clockOffsetS;
    std::int64_t pointer = 0;
    int records = 0;
    int added = 0;
    QString wholeReason;
};

} // namespace kt
