#pragma once

#include "app/fieldname.h"
#include "device/deviceservice.h"
#include "link/request.h"
#include "link/station.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>

namespace kt {

class MainModel;
class Link;
class RecorderState;
struct ChannelSetup;
struct ProgramEnvironment;

// The commands of record counters, page download and item download, attached to the window model by control
// name.
//
// Every command that talks to the recorder holds the link's command scope for its whole run, the all-pages
// download included; a refused command changes nothing. The item download runs one record read per tick of
// Timer3, each tick in a scope of its own; a tick that finds the port busy is skipped.
class RecordCommands {
public:
    // The records' size in memory follows the channel setup's channel count; the station is the recorder
    // state's.
    RecordCommands(MainModel& model, Link& link, const ProgramEnvironment& env, const ChannelSetup& channels,
                   const RecorderState& recorder);
    // Attaches every command to the model (MainModel::setCommand), the item read to Timer3 and the end of the
    // downloads to the loss of the port.
    void wire();

    // "读记录信息": record count, pointer and page count.
    void cmdPoint_Click();
    // The counters of that station fill its fields and stand for its last read.
    void takeCounters(const Station& target, const RecordCounters& counters);
    // Whether the last "读记录信息" got both counters from this station since the port was opened; when
    // not, countersProblem() names the reply that was missing or wrong.
    [[nodiscard]] bool countersReadFrom(std::uint8_t station) const;
    [[nodiscard]] QString countersProblem() const { return m_countersProblem; }
    // The port was opened anew, maybe on another recorder: its counters are not known yet.
    void forgetCounters();
    // "清指针", "清条数", "手动记录".
    void cmdWriteREC_Click();
    void cmdClearRecCount_Click();
    void Command1_Click();

    // "单页", "按页读取所有记录", "停止".
    void Command2_Click();
    void CmdReadByPage_Click();
    void cmdStopGet_Click();

    // "单条", "按条读取所有记录" and the tick of the item timer.
    void cmdReadOneRec_Click();
    void cmdRedall_Click();
    void Timer3_Timer();

    // Whether a page, item or whole-memory download may go on: set when one starts, cleared by "停止", by
    // the loss of the port and when the window closes. A download looks at it before each block or record.
    [[nodiscard]] bool keepsReading() const { return m_keepReading; }
    void startReading() {
        m_keepReading = true;
        m_portLostWhileReading = false;
    }
    void stopReading() { m_keepReading = false; }

    // Reads registerCount registers of record memory from the byte address startAddress (function 04) and
    // returns the reply's data bytes as page text; logs the text to page.txt. Shows the reply in txtState
    // only when its CRC matches. Runs inside the caller's command scope. Empty when the port is closed or the
    // request cannot be expressed (start address beyond 0 to 65535, count beyond 1 to 255).
    QString ReadRecordPage(std::int32_t startAddress, std::int32_t registerCount);

    // Blocks of the all-pages download: 100 registers at a stride of 200 bytes.
    static constexpr std::int32_t kBlockBytes = 200;
    static constexpr std::int32_t kBlockRegisters = 100;
    // How many of the first `pages` blocks have a start address the request can carry (0 to 65535).
    [[nodiscard]] static std::int64_t readableBlocks(std::int64_t pages);

private:
    enum class Gate { Read, Idle, Refused, Finished };
    // Whether record (or page) n of txtRecCount may be read, by the number of valid records in txtRecord.
    // Idle: txtRecord is empty. Refused: a field holds no usable number (the operator is told). Finished: no
    // further record; the item timer is off and the strip hidden.
    Gate gateSingleRead(const QString& command, std::int64_t stride, std::int64_t* n);
    // The port-free checks of a single record read; a refusal ends a timer's download.
    Gate gateItemRead(const QString& command, bool fromTimer, std::int64_t* n);
    void readOneRecord(const QString& command, bool fromTimer);
    void readOnePage();
    // The raw text rule of single reads: the text without leading and trailing spaces, then the piece.
    void appendRawText(const QString& piece);
    // The progress strip at the start of a page or item download, emptied of what an earlier one left.
    void showDownloadStrip();
    // Appends to one of the program's log files; a failure is told once per command and never stops a read.
    void appendLog(const QString& fileName, const QByteArray& bytes);
    void beginReports() { m_reportedFiles.clear(); }
    void endItemDownload();
    Station station() const;
    std::optional<std::int64_t> numberIn(FieldName field, const QString& label, const QString& command);

    MainModel& m_model;
    Link& m_link;
    const ProgramEnvironment& m_env;
    const ChannelSetup& m_channels;
    const RecorderState& m_recorder;
    bool m_keepReading = false;
    bool m_portLostWhileReading =
        false;          // since startReading(): the port, or a gateway's connection, was lost
    QObject m_receiver; // context of the timer and port connections, so they end with these commands
    QSet<QString> m_reportedFiles;
    std::optional<std::uint8_t> m_countersStation;
    ReplyStatus m_lastPageStatus = ReplyStatus::Missing; // of the last ReadRecordPage
    QString m_countersProblem;
    // The item download that "按条读取所有记录" started: records and bytes read so far, for its end note, and
    // when it started, for the time left.
    struct ItemRun {
        bool running = false;
        std::int64_t records = 0;
        qsizetype bytes = 0;
        std::int64_t startMs = 0;
    };
    ItemRun m_itemRun;
};

} // namespace kt
