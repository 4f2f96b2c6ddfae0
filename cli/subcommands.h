#pragma once

#include "cli/arguments.h"
#include "cli/output.h"
#include "cli/stepresult.h"
#include "session/recordersession.h"

namespace kt {

// The subcommands, each on an open session. They print their results and return how they ended; the
// caller prints the reason of a failure.

// Record count, pointer, pages, recording interval, the recorder's clock and its offset.
StepResult runInfo(RecorderSession& session, const CliArguments& arguments, Output& out);

// The recorder's clock and its offset; with --sync the clock is set from this computer when the offset is
// beyond --max-offset, and read back.
StepResult runClock(RecorderSession& session, const CliArguments& arguments, Output& out);

// Live readings, one line each, --count times (0: until stopped) every --interval milliseconds.
StepResult runLive(RecorderSession& session, const CliArguments& arguments, Output& out);

// Counters, the record memory, the decoding pass and its check, then the archive and the files asked for.
StepResult runDownload(RecorderSession& session, const CliArguments& arguments, Output& out);

// The bus scan of the stations --from to --to; with --add the answering ones go into the archive's register.
StepResult runScan(RecorderSession& session, const CliArguments& arguments, Output& out);

// download --all: every registered recorder, each in a kt3650ctl download of its own (those on one port
// one after the other, the ports side by side); one result per recorder, the worst exit status.
StepResult runSiteDownload(const CliArguments& arguments, const QString& programDir, Output& out);

// A recorder's records of a range of the archive into a CSV file; no serial port.
StepResult runExport(const CliArguments& arguments, const QString& programDir, Output& out);

// The archive's audit entries, filtered, as lines or JSON; with --verify the chain check. No serial port.
StepResult runAudit(const CliArguments& arguments, const QString& programDir, Output& out);

// The archive's records of a recorder over a range judged against its profiles; no serial port.
StepResult runAnalyse(const CliArguments& arguments, const QString& programDir, Output& out);

// The archive's records of a recorder over a range, judged, as a PDF report (--pdf); its row and audit
// entry are kept in the archive. With --report, the PDF of a kept report with its signatures, refused when
// its records changed. Needs a QGuiApplication. No serial port.
StepResult runReport(const CliArguments& arguments, const QString& programDir, Output& out);

// Signs a kept report (--report) as an account of login.set, whose password is asked for; the signature
// and its audit entry go into the archive. No serial port.
StepResult runSign(const CliArguments& arguments, const QString& programDir, Output& out);

// Reads a report PDF's id and digest and checks them against the archive: Tampered when the archive holds
// no such report, another digest for it, or records that changed since. Needs pdftotext. No serial port.
StepResult runVerifyReport(const CliArguments& arguments, const QString& programDir, Output& out);

// Renames a recorder in the archive (--recorder to --name), or merges two names (--merge); no serial port.
StepResult runRename(const CliArguments& arguments, const QString& programDir, Output& out);

// Sets a profile of a recorder's channel in the archive, or prints the channel's profiles; no serial port.
StepResult runProfile(const CliArguments& arguments, const QString& programDir, Output& out);

// The collector service's state as it keeps it in the archive: whether it runs, and per registered recorder
// its state, last contact, values, memory fill, clock offset, last download and records archived. No serial
// port.
StepResult runStatus(const CliArguments& arguments, const QString& programDir, Output& out);

} // namespace kt
