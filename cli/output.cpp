/*
 * Writes the tool's results, failure reasons, progress and requested files to the right stream.
 * Text is converted to UTF-8 and flushed on each write. An Output tracks whether a progress line
 * stands on the terminal and clears it before the next result; a keeping one stores its JSON
 * object instead of printing.
 */
#include "cli/output.h"

#include "model/textfiles.h"

#include <QDir>
#include <QJsonDocument>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include <QCoreApplication>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};
} // namespace

namespace {
void writeTo(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

bool isStandardOutput(const QString& path) {
    return path == u"-";
}

QString outputName(const QString& path) {
    return isStandardOutput(path) ? Texts::tr("标准输出")
                                  : QDir::toNativeSeparators(QDir::current().absoluteFilePath(path));
}

bool writeOutputFile(const QString& path, const QByteArray& bytes, QString* error) {
    if (!isStandardOutput(path))
        return writeFileAtomically(QDir::current().absoluteFilePath(path), bytes, error);
    // The flush is part of the test: fwrite may only fill the buffer, and a full disk or closed
    // pipe then shows at fflush.
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
        std::fflush(stdout) == 0;
    if (!written)
        *error = qt_error_string(errno);
    return written;
}

Output::Output(bool json, bool resultsOnStandardError)
    : m_json(json)
    , m_resultsOnStandardError(resultsOnStandardError)
    , m_terminal(::isatty(STDERR_FILENO) == 1) {}

// Clearing m_terminal is what silences progress(). reason() is static and still writes.
Output Output::keeping() {
    Output out(true);
    out.m_keeps = true;
    out.m_terminal = false;
    return out;
}

void Output::line(const QString& text) {
    if (m_keeps)
        return;
    endProgress();
    writeTo(m_resultsOnStandardError ? stderr : stdout, text + u'\n');
}

void Output::object(const QJsonObject& object) {
    if (m_keeps) {
        m_kept = object;
        return;
    }
    endProgress();
    writeTo(m_resultsOnStandardError ? stderr : stdout,
            QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n');
}

void Output::reason(const QString& text) {
    writeTo(stderr, QStringLiteral("kt3650ctl: ") + text + u'\n');
}

void Output::progress(const QString& text) {
    if (!m_terminal)
        return;
    // Returns to column one and erases to the end of the line, so that a shorter text leaves
    // nothing of a longer one behind.
    writeTo(stderr, QStringLiteral("\r\x1b[K") + text);
    m_progressShown = true;
}

void Output::endProgress() {
    if (!m_progressShown)
        return;
    writeTo(stderr, QStringLiteral("\r\x1b[K"));
    m_progressShown = false;
}

} // namespace kt
