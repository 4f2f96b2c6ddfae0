// kt3650ctl report end to end, in process: the archive range read from SQLite, judged against its profile,
// the digest, the charts, the PDF laid out and written, the report's row and audit entry kept. A month and a
// year of one-minute records of two channels, without the appendix.
#include "archive/archive.h"
#include "cli/subcommands.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace kt;

namespace {
constexpr std::int64_t kStart = 1767225600; // 2026-01-01 00:00:00, recorder time
constexpr int kMonth = 31 * 24 * 60;        // 44,640 readings a channel
constexpr int kYear = 365 * 24 * 60;        // 525,600

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

QString archivePath() {
    return folder().filePath(QStringLiteral("archive.sqlite"));
}

// A cold room at about 5 ℃ that warms past its 8 ℃ limit for about three hours every day (one excursion a
// day, each in the report's table), and its humidity.
RecordTable coldRoom(int minutes) {
    RecordTable table;
    table.channelTypes = {1, 2};
    table.values = {{}, {}};
    table.numbers.reserve(minutes);
    table.times.reserve(minutes);
    table.values[0].reserve(minutes);
    table.values[1].reserve(minutes);
    for (int i = 0; i < minutes; ++i) {
        table.numbers << i + 1;
        table.times << kStart + std::int64_t(i) * 60;
        const double day = 2 * M_PI * (i % 1440) / 1440.0;
        table.values[0] << std::round((5.0 + 3.5 * std::sin(day)) * 100) / 100;
        table.values[1] << std::round((60.0 + 10.0 * std::cos(day) + 0.5 * std::sin(i * 0.7)) * 100) / 100;
    }
    return table;
}

bool prepare(const QString& recorder, int minutes) {
    Archive archive(ArchiveLocation::sqlite(archivePath()));
    if (!archive.import(recorder, coldRoom(minutes)).ok)
        return false;
    ChannelProfile profile;
    profile.place = QStringLiteral("冷库 2 号");
    profile.low = 2;
    profile.high = 8;
    profile.alarmDelayMinutes = 30;
    return archive.addProfile(recorder, 0, profile, QDateTime::currentDateTimeUtc()).ok;
}

// Standard output put aside while a report runs, so that its result line does not break the table.
class QuietStdout {
public:
    QuietStdout()
        : m_saved(dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int m_saved;
};

void report(benchmark::State& state, const QString& recorder, int minutes) {
    if (!prepare(recorder, minutes)) {
        state.SkipWithError("archive not prepared");
        return;
    }
    CliArguments arguments;
    arguments.command = CliArguments::Command::Report;
    arguments.archiveFile = archivePath();
    arguments.recorder = recorder;
    arguments.pdfFile = folder().filePath(recorder + QStringLiteral(".pdf"));
    arguments.json = true;
    Output out(true);
    for (auto _ : state) {
        const QuietStdout quiet;
        const StepResult result = runReport(arguments, folder().path(), out);
        if (!result.ok()) {
            state.SkipWithError(qPrintable(result.reason));
            break;
        }
    }
    state.counters["readings"] = double(minutes) * 2;
    state.counters["pdf_KiB"] = double(QFileInfo(arguments.pdfFile).size()) / 1024;
}

void reportOfAMonth(benchmark::State& state) {
    report(state, QStringLiteral("月"), kMonth);
}
BENCHMARK(reportOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

void reportOfAYear(benchmark::State& state) {
    report(state, QStringLiteral("年"), kYear);
}
BENCHMARK(reportOfAYear)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kt3650ctl"));
    QLoggingCategory::setFilterRules(QStringLiteral("kt.*.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
