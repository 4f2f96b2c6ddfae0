// The decoding pass, the workbook writer and the two commands that run them ("处理数据",
// "处理并导出EXCEL") on a full record memory: 65,600 bytes, 5,466 records of 12 bytes, about 197,000
// characters of raw text.
#include "app/decodingcommands.h"
#include "app/linkpresenter.h"
#include "app/mainmodel.h"
#include "app/recorderfields.h"
#include "bench/recordmemory.h"
#include "link/hextext.h"
#include "link/link.h"
#include "model/measurementtypes.h"
#include "model/numbertext.h"
#include "model/programenvironment.h"
#include "records/decoding.h"
#include "records/exportfiles.h"
#include "session/recorderstate.h"
#include "tests/support/fakeserialport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kt;

namespace {

// Built on the first call and shared from then on: 65,600 bytes at three characters each, a space
// and two hex digits, make 196,800 characters.
const QString& memoryText() {
    static const QString text = fullMemory();
    return text;
}

void BM_DecodingPass(benchmark::State& state) {
    const QString record = QString::number(kRecords);
    DecodingCallbacks callbacks;
    callbacks.recordLimit = [&] { return parseNumber(record); };
    for (auto _ : state) {
        DecodingResult result = decodeRecords(memoryText(), 2, callbacks);
        benchmark::DoNotOptimize(result.lines.data());
    }
    state.counters["chars"] = double(memoryText().size());
    state.counters["records"] = kRecords;
}
BENCHMARK(BM_DecodingPass)->Unit(benchmark::kMillisecond);

// The same memory from its bytes, as a download holds it.
void BM_DecodingMemory(benchmark::State& state) {
    // Converted before the loop, so the timing covers decodeMemory() alone. The dereference relies
    // on the text being nothing but hex bytes, which is what fullMemory() writes.
    const QByteArray memory = *bytesOfHexText(memoryText());
    for (auto _ : state) {
        DecodingResult result = decodeMemory(memory, 2);
        benchmark::DoNotOptimize(result.lines.data());
    }
    state.counters["bytes"] = double(memory.size());
}
BENCHMARK(BM_DecodingMemory)->Unit(benchmark::kMillisecond);

void BM_WorkbookWriter(benchmark::State& state) {
    // Decoded before the loop, so only the writing is timed. Every iteration writes to the same
    // path, in a folder that QTemporaryDir removes at the end.
    const DecodingResult records = decodeRecords(memoryText(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("3-5-14-7.xls"));
    for (auto _ : state) {
        QString error;
        if (!writeRecordWorkbook(path, 2, records, &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["rows"] = double(records.rows.size());
}
BENCHMARK(BM_WorkbookWriter)->Unit(benchmark::kMillisecond);

// A window model with the decoding commands; events are processed after every record as in the program.
struct Window {
    // Members are built in this order and destroyed in reverse. Later ones are given earlier ones,
    // so port has to stay before link, and model and link before linkView and commands.
    QTemporaryDir dir;
    MainModel model;
    FakeSerialPort port;
    Link link{port};
    LinkPresenter linkView{model, link};
    // The clock stands still at 2025-03-05 14:07, so the commands are given the same moment in
    // every run.
    ProgramEnvironment env{dir.path(), [] { return QDateTime(QDate(2025, 3, 5), QTime(14, 7)); }};
    ChannelSetup channels;
    RecorderState recorder;
    RecorderFields recorderFields{model, recorder};
    DecodingCommands commands{model, link, env, channels, recorder};

    Window() {
        commands.wire();
        model.setText("txtReceive", memoryText());
        model.setText("txtRecord", QString::number(kRecords));
    }
};

void BM_Command3(benchmark::State& state) {
    Window window;
    for (auto _ : state)
        window.model.trigger("Command3");
    // A full pass leaves one '@' per record, 5,466 in all. The check comes after the last
    // iteration, so it also fails if passes pile up: two would leave 10,932.
    if (window.model.text("txtHaveDone").count(u'@') != kRecords)
        state.SkipWithError("not every record decoded");
}
BENCHMARK(BM_Command3)->Unit(benchmark::kMillisecond);

void BM_cmdDoWithData(benchmark::State& state) {
    Window window;
    QString lastMessage;
    QObject::connect(&window.model, &MainModel::messageRaised,
                     [&](const Message& m) { lastMessage = m.text; });
    for (auto _ : state)
        window.model.trigger("cmdDoWithData");
    // Only the last message is kept. If the command raised none, lastMessage is still empty and
    // the run fails here too; otherwise the unexpected message becomes the error text.
    if (!lastMessage.startsWith(QStringLiteral("EXCEL数据表已成功生成")))
        state.SkipWithError(lastMessage.toUtf8().constData());
}
BENCHMARK(BM_cmdDoWithData)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Written out instead of BENCHMARK_MAIN(), because the application object has to exist before
    // the commands process events.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
