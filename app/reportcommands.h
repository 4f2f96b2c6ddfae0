#pragma once

#include "archive/archive.h"
#include "model/programenvironment.h"
#include "reports/reportsigning.h"
#include "reports/reportwriter.h"

#include <QObject>
#include <QString>

#include <optional>

namespace kt {

class ArchiveCommands;
class Link;
class MainModel;
class RecordsWorkspace;

// What "生成报告" did: the PDF written (its id and digest), or why not; a PDF whose row the archive could
// not keep is still written, with the archive's reason in keptError.
struct ReportOutcome {
    bool written = false;
    QString error;
    QString reportId;
    QString digest;
    int records = 0;
    QString keptError;
};

// The report "生成报告" wrote last: its file, what it shows, its content digest and the SHA-256 of the
// PDF last written at the path.
struct MadeReport {
    QString path;
    ReportContent content;
    QString contentDigest;
    QString document;
};

// What "签署" on "签署报告" did: how far the signing got and, once signed, the PDF written again with every
// signature the report has (or why it was not).
struct SignedReport {
    SigningStep step;
    int signatures = 0;
    QString rewriteError; // the PDF was not written again
    QString auditError;   // written, but its entry is not in the audit trail
};

// The reports of the window:
// - the site (txtSite on "仪器设置", "保存场所"), kept in site.set and named in every report's header;
// - where the records of a decoding pass came from: a raw text that a download filled (the link busy)
//   names the port, the station, the logged-in account, the time and the clock offset last read (with the
//   time of that read); a raw text opened from a file or typed names none of them;
// - "生成报告": the PDF of the records on "记录分析", of the range on screen when it is zoomed;
// - "签署报告": the last report signed by the logged-in account, and its PDF made again with its signatures.
class ReportCommands {
public:
    ReportCommands(MainModel& model, Link& link, const ProgramEnvironment& env, RecordsWorkspace& workspace,
                   ArchiveCommands& archive);

    // Fills txtSite from site.set and attaches "保存场所"; follows the raw text's downloads.
    void wire();
    void saveSite();

    // The origin of the pass about to be shown: the last download.
    void originOfPass();
    // The origin of an archive range: its archive, and the port and station the register has for its
    // recorder.
    void originOfArchive(const QString& archive, const std::optional<RegisteredRecorder>& registered = {});

    // Writes the report of the records shown to path (atomically) and keeps its row in the archive.
    ReportOutcome writeReport(const QString& path, bool appendix);

    // The report writeReport() wrote last; nothing before the first.
    const std::optional<MadeReport>& lastReport() const { return m_lastReport; }
    // The account that signs (the logged-in one) and the name fullnames.set gives it (empty: none; *error
    // set when the file cannot be read).
    QString signer() const;
    QString listedSignerName(QString* error) const;
    // Signs the last report's last PDF as the signer with the meaning and the name fullnames.set gives,
    // checking the password as a login does (see ReportSigning). Signed, the PDF is written again at its
    // path (atomically) with all its signatures on the first page, and the trail gains a "生成报告" entry
    // with its SHA-256.
    SignedReport signLastReport(const QString& meaning, const QString& password);

private:
    void rawTextChanged();

    MainModel& m_model;
    Link& m_link;
    const ProgramEnvironment& m_env;
    RecordsWorkspace& m_workspace;
    ArchiveCommands& m_archive;
    ReportDownload m_lastDownload; // of the raw text as it stands
    std::optional<MadeReport> m_lastReport;
    QDateTime m_offsetReadAt; // when lblClockOffset was last filled
    QObject m_receiver;       // context of the model connections
};

// The rows of the table with a date in [from, to], in table order, with their values.
RecordTable rowsInRange(const RecordTable& table, std::int64_t from, std::int64_t to);

} // namespace kt
