#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace kt {

// "-" as the file of --csv or --raw: the data goes to standard output.
bool isStandardOutput(const QString& path);
// How a result line names an output file: its absolute path, or "标准输出".
QString outputName(const QString& path);
// Writes a file the tool was asked for: to standard output for "-", else whole through a temporary file,
// refusing a symbolic link or something other than a regular file in its place. *error names the reason.
[[nodiscard]] bool writeOutputFile(const QString& path, const QByteArray& bytes, QString* error);

// Where the tool writes: results on standard output (text lines or JSON), the one-line reason of a failure on
// standard error, and progress on standard error only when it is a terminal, so that logs of a timer stay
// clean. When standard output carries data (--csv -), the results go to standard error.
class Output {
public:
    explicit Output(bool json, bool resultsOnStandardError = false);
    // Writes nothing and keeps the last JSON object instead: one recorder's download inside a site's, whose
    // result the site's summary takes.
    static Output keeping();
    const QJsonObject& kept() const { return m_kept; }

    bool json() const { return m_json; }
    // One line of text, flushed at once (live readings appear as they come).
    void line(const QString& text);
    // One JSON object on one line.
    void object(const QJsonObject& object);

    // "kt3650ctl: reason" on standard error.
    static void reason(const QString& text);

    // Replaces the progress line on a terminal; nothing otherwise.
    void progress(const QString& text);
    // Ends a progress line that was shown.
    void endProgress();

private:
    bool m_json;
    bool m_resultsOnStandardError;
    bool m_terminal;
    bool m_progressShown = false;
    bool m_keeps = false;
    QJsonObject m_kept;
};

} // namespace kt
