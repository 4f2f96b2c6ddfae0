#pragma once

#include "link/link.h"
#include "records/recordmemory.h"

#include <QElapsedTimer>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>

namespace kt {

class MainModel;
class RecordCommands;
class RecorderState;
struct ChannelSetup;
struct CommSettings;
struct ProgramEnvironment;

// "快速读取全部记录": reads the record memory that holds the valid records in blocks, each read ending as
// soon as its whole reply is in, each block checked and retried, with a progress bar. The raw data area
// ends with the text the all-pages download gives for the same blocks, page.txt gets a line per block,
// and the decoding pass runs at the end.
class FastDownload {
public:
    // The records' size follows the channel setup; the line's speed times the reads when the port's own
    // settings name none; the station is the recorder state's.
    FastDownload(MainModel& model, Link& link, const ProgramEnvironment& env, RecordCommands& records,
                 const ChannelSetup& channels, const CommSettings& line, const RecorderState& recorder);
    // Attaches cmdFastRead to the model.
    void wire();

    void readAllRecordsFast();

    // Retries of a block beyond its first read.
    static constexpr int kRetries = 3;

private:
    // The download inside the command's scope; true when every block was read or passed over.
    bool download();
    // After each block: page.txt's line, the raw data area and the progress.
    void blockDone(const FastReadPlan& plan, const QByteArray& data, bool failed, const MemoryDownload& soFar,
                   PageLog& pageLog);
    void showProgress(const FastReadPlan& plan, const MemoryDownload& soFar, qint64 elapsedMs);
    QString readSoFar(const FastReadPlan& plan, const MemoryDownload& soFar) const;
    void finish(const QString& text, bool showBar);
    void logPage(PageLog& pageLog, const QString& page);
    LineTiming lineTiming() const;

    MainModel& m_model;
    Link& m_link;
    const ProgramEnvironment& m_env;
    RecordCommands& m_records;
    const ChannelSetup& m_channels;
    const CommSettings& m_line;
    const RecorderState& m_recorder;
    bool m_logReported = false;
    qsizetype m_shownBytes = 0; // of the download, in the raw data area
    QElapsedTimer m_clock;
};

} // namespace kt
