#pragma once

#include <QString>

#include <optional>

namespace kt {

// One line read from standard input as a password: on a terminal the prompt goes to standard error and the
// terminal does not echo what is typed (its settings are put back after the line); from a pipe the first
// line is taken without a prompt. The line ending is not part of it. Nothing when input ends before any
// character of a line.
std::optional<QString> readPassword(const QString& prompt);

} // namespace kt
