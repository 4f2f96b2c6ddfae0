// A file reopened by "打开原始数据" (a page.txt, a saved raw text or anything else), decoded, and taken
// through everything the records workspace does with it: the table, the check, the statistics, the CSV and
// the chart's traces.
#include "fuzz/fuzzsupport.h"
#include "records/chartdata.h"
#include "records/csvexport.h"
#include "records/decodedtable.h"
#include "records/decoding.h"
#include "records/downloadcheck.h"
#include "records/rawdatafiles.h"
#include "records/recordstatistics.h"

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int interval = input.ConsumeIntegralInRange(-1, 100000);
    const int channels = input.ConsumeIntegralInRange(0, 3);
    const std::string content = input.ConsumeRemainingBytesAsString();
    const QString raw = rawTextOfFile(QByteArray(content.data(), qsizetype(content.size())));
    const DecodingResult result = decodeRecords(raw, channels);
    QVector<int> types;
    for (int c = 0; c < channels; ++c)
        types.append(c * 5 - 1);
    const RecordTable table = decodedTable(result, types);
    const DownloadCheck check = checkDownload(table, interval, result.rawRecordCount);
    (void)recordStatistics(table);
    (void)recordStatistics(table, TimeRange{check.firstTime, check.lastTime});
    (void)recordCsv(table);
    const ChartData chart = chartData(table, check.interval);
    if (chart.pointCount() > 0) {
        ChartViewport view;
        view.x0 = chart.x.front() - 1;
        view.x1 = chart.x.back() + 1;
        view.y0 = -600;
        view.y1 = 700;
        view.plot = QRectF(0, 0, 300, 200);
        for (int c = 0; c < channels; ++c)
            (void)chartTrace(chart, c, view);
        (void)timeTicks(view.x0, view.x1, 6);
    }
    return 0;
}
