#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace kt {

// login.set, startlogin.set and initial-account.set: one entry per line, two fields each enclosed in double
// quotes and separated by a comma, the line ended by CR LF (LF or a lone CR are read too). Files are UTF-8,
// a byte order mark before the first line is skipped.

inline constexpr auto kAccountFileName = "login.set";
inline constexpr auto kRememberedFileName = "startlogin.set";
inline constexpr auto kInitialAccountFileName = "initial-account.set";

struct LoginEntry {
    QString name;
    QString password;

    friend bool operator==(const LoginEntry&, const LoginEntry&) = default;
};

// An entry and the index of the line it was read from, so a rewrite can replace exactly that line.
struct NumberedEntry {
    qsizetype lineIndex;
    LoginEntry entry;
};

// A field can be written when it holds no double quote and no line break.
bool isWritableField(const QString& field);

// The entry of one line without its terminator. Nothing when the line does not hold exactly two quoted
// fields (spaces and tabs around the fields are allowed) or is not valid UTF-8.
std::optional<LoginEntry> parseLoginLine(QByteArrayView line);

// "name","password" CR LF. Both fields must be writable.
QByteArray formatLoginEntry(const LoginEntry& entry);

// The lines of a file as linesWithEnds gives them, as lines of their own to edit and write back.
QList<QByteArray> splitLines(const QByteArray& content);

// The text of line index of splitLines: without its terminator, and for the first line without a UTF-8
// byte order mark.
QByteArrayView lineText(const QList<QByteArray>& lines, qsizetype index);

// The entries of a file's content in file order, at most maxEntries of them; lines after the last entry
// taken are not looked at. Lines that are not entries are reported under lcLogin by file name and line
// number, added to skipped (1-based) and passed over; blank lines are skipped quietly.
QList<NumberedEntry> readLoginEntries(const QByteArray& content, const QString& fileName,
                                      qsizetype maxEntries = -1, QList<int>* skipped = nullptr);

} // namespace kt
