#pragma once

#include <QJsonObject>
#include <QString>

namespace kt {

// Where the tool writes: results on standard output (text lines or JSON), the one-line reason of a failure on
// standard error, and progress on standard error only when it is a terminal, so that logs of a timer stay
// clean.
class Output {
public:
    explicit Output(bool json);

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
    bool m_terminal;
    bool m_progressShown = false;
};

} // namespace kt
