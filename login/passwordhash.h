#pragma once

#include <QString>

namespace kt {

// Password fields of login.set. A field the program writes is an Argon2id hash in the PHC string format
// ("$argon2id$v=19$m=...,t=...,p=...$salt$hash") with its own random salt. Any field that is not such a
// string (Argon2id or Argon2i) is a password in clear form.

// The costliest hash a login checks: what the program writes (64 MiB, 2 passes) or weaker, up to these
// bounds. A field beyond them is never checked, so a hand-edited entry cannot freeze a login attempt.
inline constexpr quint64 kMaxHashMemoryKiB = 256 * 1024;
inline constexpr quint64 kMaxHashPasses = 4;
inline constexpr quint64 kMaxHashLanes = 1;

// The field has the form of an Argon2 PHC string that fits libsodium's buffer.
bool isPasswordHash(const QString& field);

// A new Argon2id PHC string for the password (random salt, libsodium's interactive limits); empty when
// libsodium cannot be set up or runs out of memory.
QString hashPassword(const QString& password);

// The result of checking a typed password against a field, and the work that took: hashWork is the
// memory in KiB times the passes of the hash computed, 0 for a clear field or a hash that was refused.
struct PasswordCheck {
    bool matches = false;
    quint64 hashWork = 0;
};

// The hash work of the field when checked (memory KiB times passes) as its parameters announce it, 0 for a
// clear field or a hash beyond the bounds.
quint64 hashWorkOf(const QString& field);

// The typed password matches the field: for a hash, hashing it with the field's salt and parameters gives
// the stored hash; for a clear field, it equals the field exactly. A hash beyond the bounds above, or one
// whose salt or hash cannot be decoded, never matches, costs no work and is reported under lcLogin.
PasswordCheck checkPassword(const QString& field, const QString& typed);
bool passwordMatches(const QString& field, const QString& typed);

// Hashes the typed password with the program's own parameters against a hash nobody knows the password
// of: the work of checking one written entry, done when an attempt checked none, so that an unknown user
// name takes as long as a known one. Returns that work.
quint64 checkAgainstNoAccount(const QString& typed);

} // namespace kt
