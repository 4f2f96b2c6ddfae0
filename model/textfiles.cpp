#include "model/textfiles.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>

namespace kt {

bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(content) != content.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool appendToFile(const QString& path, const QByteArray& bytes, QString* error) {
    QFile file(path);
    // Unbuffered: a write that fails part way leaves nothing buffered that closing would still put after
    // the truncation below.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const qint64 before = file.size();
    errno = 0;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    const int writeErrno = errno; // a write cut short (full disk) sets no error on the file, only errno
    if (!written) {
        if (error)
            *error = file.error() != QFileDevice::NoError || writeErrno == 0 ? file.errorString()
                                                                             : qt_error_string(writeErrno);
        file.resize(before); // no partial line stays behind
        return false;
    }
    return true;
}

QByteArray readWholeFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return file.readAll();
}

} // namespace kt
