#pragma once

#include <QByteArray>
#include <QString>

namespace kt {

// The check of an account's password again, for an act that needs the signer to prove who they are (signing
// a report): the entries of the name in login.set's content (the first maxEntries, as the login reads them)
// in file order until one matches, at most maxHashWork of hash work in all, and one hash with the program's
// parameters when none was checked, so that a wrong name takes as long as a wrong password. The file is
// only read: a clear entry stays as it is until the next login rewrites it.
bool accountPasswordMatches(const QByteArray& accountFile, const QString& name, const QString& password,
                            qsizetype maxEntries, quint64 maxHashWork);

// The name an account signs with: its entry in the full names file ("account","full name", as login.set
// is written); empty when it has none.
QString accountFullName(const QByteArray& fullNamesFile, const QString& account);

inline constexpr auto kFullNamesFileName = "fullnames.set";

} // namespace kt
