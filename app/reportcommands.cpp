/*
 * Ties a report to its records, their origin and its signatures. Signals from the main model keep
 * m_lastDownload in step with the raw text; originOfPass() or originOfArchive() hands an origin to
 * the workspace, and writeReport() reads it back from there with the records. A written report
 * stays in m_lastReport, which signLastReport() needs and updates when it makes the PDF again.
 * wire() has to run first, or no download is followed.
 */
#include "app/reportcommands.h"

#include "app/archivecommands.h"
#include "app/mainmodel.h"
#include "app/recordsworkspace.h"
#include "archive/reportentries.h"
#include "link/link.h"
#include "model/sitesetting.h"
#include "model/textfiles.h"
#include "records/analysisjson.h"
#include "records/recorddigest.h"
#include "records/reportdigest.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QTimeZone>
#include <QUuid>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::ReportCommands)
};
constexpr FieldName kSiteField{"txtSite"};
constexpr FieldName kRawField{"txtReceive"};
constexpr FieldName kOffsetField{"lblClockOffset"};

// Lower-case hex of the SHA-256, 64 characters; used for the PDF's bytes, whereas the content
// digest comes from reportContentDigest().
QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}
} // namespace

// All five arguments are kept as references, so they must outlive this object.
ReportCommands::ReportCommands(MainModel& model, Link& link, const ProgramEnvironment& env,
                               RecordsWorkspace& workspace, ArchiveCommands& archive)
    : m_model(model)
    , m_link(link)
    , m_env(env)
    , m_workspace(workspace)
    , m_archive(archive) {}

void ReportCommands::wire() {
    QString error;
    m_model.setText(kSiteField, readSite(m_env.programDir, &error));
    if (!error.isEmpty())
        m_model.note(error);
    m_model.setCommand(QStringLiteral("cmdSaveSite"), [this] { saveSite(); });
    // m_receiver is the context, so the connections end with this object and the lambdas never run
    // on a destroyed one.
    QObject::connect(&m_model, &MainModel::textChanged, &m_receiver,
                     [this](const QString& name, const QString& text) {
                         if (name == kRawField.toString())
                             rawTextChanged();
                         else if (name == kOffsetField.toString())
                             m_offsetReadAt = text.isEmpty() ? QDateTime() : m_env.now();
                     });
    // A raw text that grows by appending has to refresh the origin just as one set whole does.
    QObject::connect(&m_model, &MainModel::textAppended, &m_receiver,
                     [this](const QString& name, const QString&) {
                         if (name == kRawField.toString())
                             rawTextChanged();
                     });
}

void ReportCommands::saveSite() {
    QString error;
    if (!writeSite(m_env.programDir, m_model.text(kSiteField), &error)) {
        m_model.showMessage(
            {Texts::tr("系统提示"), Texts::tr("场所未能保存"), Message::Icon::Warning,
             QDir::toNativeSeparators(m_env.filePath(kSiteFileName)) + Texts::tr("：") + error});
        // The field is left as typed, so the user can try again.
        return;
    }
    // Trimmed only after the save succeeded; the note below then quotes the trimmed text.
    m_model.setText(kSiteField, m_model.text(kSiteField).trimmed());
    m_model.note(Texts::tr("场所已保存，报告中写为“%1”").arg(m_model.text(kSiteField)));
}

void ReportCommands::rawTextChanged() {
    // A busy link is the only sign that the text comes from a download. Each change during it
    // fills the fields again, so the time kept is that of the last piece received.
    if (!m_link.busy()) {
        m_lastDownload = {}; // opened from a file, typed or emptied: no download to name
        return;
    }
    const SerialPortService& port = m_link.port();
    // Port 3 gives "COM3", or "COM3（name）" when the port has a device name.
    m_lastDownload.port = port.deviceName().isEmpty()
                              ? Texts::tr("COM%1").arg(port.portNumber())
                              : Texts::tr("COM%1（%2）").arg(port.portNumber()).arg(port.deviceName());
    m_lastDownload.station = m_model.text("txtStationID").trimmed();
    m_lastDownload.by = m_archive.actor();
    m_lastDownload.at = m_env.now();
    const QString offset = m_model.text(kOffsetField);
    // An offset whose reading time is unknown, or an empty one, is kept as it is; otherwise the
    // time of the read is added in brackets.
    m_lastDownload.clockOffset =
        offset.isEmpty() || !m_offsetReadAt.isValid()
            ? offset
            : Texts::tr("%1（%2 读时钟）")
                  .arg(offset, m_offsetReadAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void ReportCommands::originOfPass() {
    m_workspace.setDownload(m_lastDownload);
}

void ReportCommands::originOfArchive(const QString& archive,
                                     const std::optional<RegisteredRecorder>& registered) {
    // Starts from an empty origin, so without a registered recorder the port and station stay
    // unset instead of showing those of an earlier download.
    ReportDownload download;
    download.archive = archive;
    if (registered) {
        download.port = registered->port;
        download.station = QString::number(registered->station);
    }
    m_workspace.setDownload(download);
}

// Both ends are inclusive: with from 100 and to 200, rows timed 90, 100, none and 200 leave the
// second and the fourth. Rows without a time are dropped whatever the range.
RecordTable rowsInRange(const RecordTable& table, std::int64_t from, std::int64_t to) {
    RecordTable ranged;
    ranged.channelTypes = table.channelTypes;
    ranged.values.resize(table.values.size());
    // The texts are copied only if there is one per row; otherwise indexing them by row could run
    // past their end.
    const bool texts = table.timeTexts.size() == table.rowCount();
    for (int r = 0; r < table.rowCount(); ++r) {
        const std::int64_t t = table.times[r];
        if (t == RecordTable::kNoTime || t < from || t > to)
            continue;
        ranged.numbers << table.numbers[r];
        ranged.times << t;
        if (table.hasInstants())
            ranged.instants << table.instants[r];
        if (texts)
            ranged.timeTexts << table.timeTexts[r];
        // A channel with fewer values than rows is filled with NAN, so each column of the result
        // has one value per row and the rows stay aligned.
        for (int c = 0; c < table.values.size(); ++c)
            ranged.values[c] << (r < table.values[c].size() ? table.values[c][r] : NAN);
    }
    return ranged;
}

// Collects the content, writes the PDF, remembers it for signing and only then enters it in the
// archive. Returning early leaves written false and m_lastReport as it was.
ReportOutcome ReportCommands::writeReport(const QString& path, bool appendix) {
    ReportOutcome outcome;
    const RecordTable& all = m_workspace.table();
    const DownloadCheck& check = m_workspace.check();
    const std::optional<TimeRange> visible = m_workspace.visibleRange();
    // Without a zoomed range the report runs from the first to the last time the check found;
    // kNoTime there means no record has a date.
    const std::int64_t from = visible ? visible->from : check.firstTime;
    const std::int64_t to = visible ? visible->to : check.lastTime;
    if (all.rowCount() == 0 || from == RecordTable::kNoTime) {
        outcome.error = Texts::tr("没有带时间的记录可写入报告，请先处理数据或查看档案");
        return outcome;
    }
    const RecordTable table = rowsInRange(all, from, to);
    ReportContent content;
    QString siteError;
    // Read from the file, not from the field, so an edit not yet saved does not reach the report.
    content.site = readSite(m_env.programDir, &siteError);
    if (!siteError.isEmpty())
        m_model.note(siteError);
    content.recorder = m_workspace.recorder().isEmpty() ? Texts::tr("未命名记录仪") : m_workspace.recorder();
    content.download = m_workspace.download();
    content.download.check = check.summary;
    content.analysis = m_workspace.visibleAnalysis();
    content.analysed = m_workspace.sharedTable();
    // The content gets the rows with the profiles' corrections applied, while the digest and the
    // JSON below are taken from the rows before that.
    content.table = std::make_shared<const RecordTable>(correctedTable(table, m_workspace.profiles()).table);
    content.appendix = appendix;
    content.from = from;
    content.to = to;
    content.reportId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    content.digest = recordsDigest(content.recorder, table);
    content.program = QCoreApplication::applicationName();
    content.version = QCoreApplication::applicationVersion();
    content.made = m_env.now();
    content.madeBy = m_archive.actor();

    AnalysisOptions options;
    options.range = {from, to};
    // What a signature stands for: records, profiles, analysis, program and version. The report
    // id, the making time and the signatures are not in it, so the PDF can be made again without
    // changing this digest.
    const ReportStatedContent stated{content.digest, profilesDigest(content.analysis),
                                     analysisJson(content.analysis, table, content.recorder, options),
                                     content.program, content.version};

    const QByteArray pdf = reportPdf(content, &outcome.error);
    if (pdf.isEmpty() || !writeFileAtomically(path, pdf, &outcome.error))
        return outcome;
    outcome.written = true;
    // Set before the archive is called, since the row below takes both digests from it.
    m_lastReport = MadeReport{path, content, reportContentDigest(stated), sha256Hex(pdf)};
    outcome.reportId = content.reportId;
    outcome.digest = content.digest;
    outcome.records = content.analysis.records;
    const ArchiveWrite kept = m_archive.keepReport(
        {content.reportId, content.recorder, from, to, content.analysis.records, content.digest,
         content.made.toUTC(), stated.profilesDigest, m_lastReport->contentDigest, m_lastReport->document});
    if (!kept.ok)
        outcome.keptError = kept.error;
    return outcome;
}

QString ReportCommands::signer() const {
    return m_archive.actor();
}

QString ReportCommands::listedSignerName(QString* error) const {
    QString name;
    if (!listedFullName(m_env.programDir, signer(), &name, error))
        return {};
    return name;
}

// Signs first and then rebuilds the PDF from the signatures in the archive's trail. A failure
// after signing does not undo the signature; it is told in rewriteError or auditError beside a
// step that is ok.
SignedReport ReportCommands::signLastReport(const QString& meaning, const QString& password) {
    SignedReport outcome;
    if (!m_lastReport) {
        outcome.step = {SigningStep::End::NoReport, Texts::tr("还没有生成报告：请先“生成报告”")};
        return outcome;
    }
    ReportContent& content = m_lastReport->content;
    m_archive.withArchive([&](Archive& archive) {
        ReportSigning signing(archive, m_env.programDir);
        // The digest passed is that of the PDF last written at the path, so a second signature
        // refers to the file that already shows the first.
        outcome.step = signing.prepare(content.reportId, signer(), meaning, m_lastReport->document);
        if (outcome.step.ok())
            outcome.step = signing.sign(password, QStringLiteral("kt3650 窗口"));
        if (!outcome.step.ok())
            return;
        // The signatures the chained entries hold, with the one just kept.
        const ArchiveReportTrail trail = readReportTrail(archive, content.reportId);
        if (!trail.ok) {
            outcome.rewriteError = Texts::tr("无法读取签名：%1").arg(trail.error);
            return;
        }
        // Filled anew from the trail instead of appended to, so signing again does not list
        // earlier signatures twice.
        content.signatures.clear();
        for (const SignatureStatement& s : trail.signatures) {
            // Only signatures over this same content are shown: of three in the trail, one with
            // another digest leaves two.
            if (s.contentDigest == m_lastReport->contentDigest)
                content.signatures.append({s.meaning, s.account, s.fullName,
                                           QDateTime::fromMSecsSinceEpoch(s.utcMs, QTimeZone::utc())});
        }
        // The new PDF carries the time and account of this signing; the content digest covers
        // neither and stays valid.
        content.made = m_env.now();
        content.madeBy = signer();
        outcome.signatures = int(content.signatures.size());
        const QByteArray pdf = reportPdf(content, &outcome.rewriteError);
        if (pdf.isEmpty() || !writeFileAtomically(m_lastReport->path, pdf, &outcome.rewriteError))
            return;
        // Must follow the successful write: the audit entry below and the next signing both use
        // this digest as that of the file on disk.
        m_lastReport->document = sha256Hex(pdf);
        const ArchiveAuditAppend made = appendReportDocument(
            archive, content.recorder,
            {content.reportId, outcome.signatures, m_lastReport->contentDigest, m_lastReport->document, 0});
        if (!made.ok)
            outcome.auditError = made.error;
    });
    return outcome;
}

} // namespace kt
