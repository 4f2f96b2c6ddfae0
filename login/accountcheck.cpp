/*
 * Checks a password against the login file's entries within a limit on hash work, and looks up an
 * account's full name in a second file of the same form.
 */
#include "login/accountcheck.h"

#include "login/loginfiles.h"
#include "login/loginlog.h"
#include "login/passwordhash.h"

namespace kt {

bool accountPasswordMatches(const QByteArray& accountFile, const QString& name, const QString& password,
                            qsizetype maxEntries, quint64 maxHashWork) {
    quint64 work = 0;
    bool matched = false;
    for (const NumberedEntry& e :
         readLoginEntries(accountFile, QLatin1String(kAccountFileName), maxEntries)) {
        if (e.entry.name.isEmpty() || e.entry.name != name)
            continue;
        const QString& field = e.entry.password;
        // The cost is read from the stored field before hashing: with 60 of 100 spent, an entry
        // costing 50 ends the search uncomputed.
        if (isPasswordHash(field) && work + hashWorkOf(field) > maxHashWork) {
            qCWarning(lcLogin) << "login.set holds more costly hashes for" << name
                               << "than one check takes; the rest were not checked";
            break;
        }
        const PasswordCheck check = checkPassword(field, password);
        work += check.hashWork;
        if (check.matches) {
            matched = true;
            break;
        }
    }
    // Spends the time of a hash when no work was counted, so the duration does not reveal an
    // unknown name.
    if (!matched && work == 0)
        checkAgainstNoAccount(password);
    return matched;
}

QString accountFullName(const QByteArray& fullNamesFile, const QString& account) {
    // The first entry of the name wins.
    for (const NumberedEntry& e : readLoginEntries(fullNamesFile, QLatin1String(kFullNamesFileName))) {
        if (e.entry.name == account)
            return e.entry.password.trimmed();
    }
    return {};
}

} // namespace kt
