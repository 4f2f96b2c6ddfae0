#pragma once

#include <QByteArray>
#include <QString>

namespace kt {

// The program's small files. Each call opens, writes and closes; nothing is held open.

// Replaces the file whole through a temporary file in the same folder and a rename, so a crash or a full
// disk never leaves a truncated file. On failure *error names the reason and the old file is untouched.
bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error);

// Appends the bytes in one write (created when missing). On failure *error names the reason; a failed
// append leaves the file at its old length, so the file holds whole lines only.
bool appendToFile(const QString& path, const QByteArray& bytes, QString* error);

// The whole file; empty with *error set when it cannot be read.
QByteArray readWholeFile(const QString& path, QString* error);

} // namespace kt
