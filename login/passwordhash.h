#pragma once

#include <QString>

namespace kt {

// Password fields of login.set. A field the program writes is an Argon2id hash in the PHC string format
// ("$argon2id$v=19$m=...,t=...,p=...$salt$hash") with its own random salt. Any field that is not such a
// string (Argon2id or Argon2i) is a password in clear form.

// The field has the form of an Argon2 PHC string that fits libsodium's buffer.
bool isPasswordHash(const QString& field);

// A new Argon2id PHC string for the password (random salt, libsodium's interactive limits); empty when
// libsodium cannot be set up or runs out of memory.
QString hashPassword(const QString& password);

// The typed password matches the field: for a hash, hashing it with the field's salt and parameters gives
// the stored hash; for a clear field, it equals the field exactly. Hashes whose parameters ask for more
// memory or passes than libsodium's sensitive limits never match (reported), so a hand-edited entry
// cannot make a login attempt exhaust the machine.
bool passwordMatches(const QString& field, const QString& typed);

} // namespace kt
