#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <memory>

namespace kt {

class FakeSerialPort;
class Link;
class LinkPresenter;
class MainModel;
class RecorderState;
class RecorderFields;
struct ProgramEnvironment;

// Shared pieces of the fuzz targets.

// Called from LLVMFuzzerInitialize: one QCoreApplication for the whole run, and a message handler that
// drops the program's log output (a fuzz run would drown in it) but still aborts on a fatal message, so a
// failed Q_ASSERT is a finding.
void initFuzzApplication(int* argc, char*** argv);

// Command-driven targets: the monotonic clock of the process jumps one second at every reading, so the
// commands' fixed waits (200 ms, 500 ms, ...) end at their first round of events instead of taking real
// time. Replies queued on the fake port arrive in that first round, before the wait's timer fires.
void enableClockWarp();

// A UTF-16 string from raw bytes, unpaired surrogates and all: what a text field may hold after a paste.
QString utf16Of(const QByteArray& bytes);

// Aborts with the message when the condition does not hold: a broken contract is a finding.
void require(bool condition, const char* what);

// The window model, the recorder state its station field sets, an open fake port and the link, as the program
// assembles them.
struct CommandBench {
    CommandBench();
    ~CommandBench();
    CommandBench(const CommandBench&) = delete;
    CommandBench& operator=(const CommandBench&) = delete;

    std::unique_ptr<MainModel> model;
    std::unique_ptr<RecorderState> recorder;
    std::unique_ptr<RecorderFields> recorderFields;
    std::unique_ptr<FakeSerialPort> port;
    std::unique_ptr<Link> link;
    std::unique_ptr<LinkPresenter> linkView;
};

// A program folder for the targets that write files; made once, emptied between inputs by the target.
const QTemporaryDir& fuzzProgramDir();

} // namespace kt
