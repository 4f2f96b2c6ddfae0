#pragma once

#include "app/reportwriter.h"
#include "archive/archive.h"
#include "model/programenvironment.h"

#include <QObject>
#include <QString>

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

// The reports of the window:
// - the site (txtSite on "仪器设置", "保存场所"), kept in site.set and named in every report's header;
// - where the records of a decoding pass came from: a raw text that a download filled (the link busy)
//   names the port, the station, the logged-in account, the time and the clock offset last read (with the
//   time of that read); a raw text opened from a file or typed names none of them;
// - "生成报告": the PDF of the records on "记录分析", of the range on screen when it is zoomed.
class ReportCommands {
public:
    ReportCommands(MainModel& model, Link& link, const ProgramEnvironment& env, RecordsWorkspace& workspace,
                   ArchiveCommands& archive);

    // Fills txtSite from site.set and attaches "保存场所"; follows the raw text's downloads.
    void wire();
    void cmdSaveSite_Click();

    // The origin of the pass about to be shown: the last download.
    void originOfPass();
    // The origin of an archive range.
    void originOfArchive(const QString& archive);

    // Writes the report of the records shown to path (atomically) and keeps its row in the archive.
    ReportOutcome writeReport(const QString& path, bool appendix);

private:
    void rawTextChanged();

    MainModel& m_model;
    Link& m_link;
    const ProgramEnvironment& m_env;
    RecordsWorkspace& m_workspace;
    ArchiveCommands& m_archive;
    ReportDownload m_lastDownload; // of the raw text as it stands
    QDateTime m_offsetReadAt;      // when lblClockOffset was last filled
    QObject m_receiver;            // context of the model connections
};

// The rows of the table with a date in [from, to], in table order, with their values.
RecordTable rowsInRange(const RecordTable& table, std::int64_t from, std::int64_t to);

} // namespace kt
