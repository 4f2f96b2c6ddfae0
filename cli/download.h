#pragma once

#include "cli/recorderreads.h"
#include "cli/stepresult.h"
#include "records/decoding.h"
#include "records/downloadcheck.h"
#include "records/recordmemory.h"
#include "session/recordersession.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace kt {

class Output;

// The steps of a download, each replaceable on its own: the record memory read, the decoding pass and the
// check of the whole.

// The record memory that holds the valid records: its bytes, and the raw data text the window's data area
// would show of them (for --raw).
struct MemoryRead {
    QByteArray memory;
    QString rawText;
    int blocks = 0;           // blocks requested
    qint64 bytes = 0;         // data bytes received in valid replies
    QStringList failedBlocks; // "第 3 块（地址 400）：无回复"
};
StepResult readRecordMemory(RecorderSession& session, const Counters& counters, Output& out,
                            MemoryRead* read);

// Names every block of the plan that the download did not read in read->failedBlocks, with the problem of
// its last reply ("未读取" for a block it never asked for), and takes the data bytes it read.
void judgeBlocks(const FastReadPlan& plan, const MemoryDownload& memory, MemoryRead* read);

// The decoding pass of "处理数据" over the memory's bytes, limited to the recorder's number of valid records.
DecodingResult decodeDownload(QByteArrayView memory, std::int64_t records, int channelCount);

// What fails a download: a block that did not come whole, and a number of decoded records other than the
// recorder's count (the records workspace's download check). Gaps, repeated times and dates that are none
// are the recorder's own; the check's summary names them without failing the download. Empty when it passed.
QStringList downloadProblems(const MemoryRead& read, const DownloadCheck& check);

} // namespace kt
