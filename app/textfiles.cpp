/*
 * Reads, replaces and extends files as raw bytes, reporting failures through an error pointer that
 * may be null.
 */
#include "textfiles.h"

#include <QFile>
#include <QSaveFile>

bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error) {
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves the old content in place.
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
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const qint64 before = file.size();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written) {
        if (error)
            *error = file.errorString();
        file.resize(before); // no partial line stays behind
        return false;
    }
    return true;
}

// *error is not touched when the file opens. Pass an empty string to tell an empty file from one
// that could not be opened, as both return empty bytes.
QByteArray readWholeFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return file.readAll();
}
