#include "cli/output.h"

#include <QJsonDocument>

#include <cstdio>
#include <unistd.h>

namespace kt {

namespace {
void writeTo(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

Output::Output(bool json)
    : m_json(json)
    , m_terminal(::isatty(STDERR_FILENO) == 1) {}

void Output::line(const QString& text) {
    endProgress();
    writeTo(stdout, text + u'\n');
}

void Output::object(const QJsonObject& object) {
    endProgress();
    writeTo(stdout, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n');
}

void Output::reason(const QString& text) {
    writeTo(stderr, QStringLiteral("kt3650ctl: ") + text + u'\n');
}

void Output::progress(const QString& text) {
    if (!m_terminal)
        return;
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
