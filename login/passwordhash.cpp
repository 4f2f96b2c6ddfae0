/*
 * Creates password hashes with libsodium and checks typed passwords against stored fields.
 * checkPassword sorts a field into clear text or hash by its form, and a hash then has to pass the
 * parameter bounds, the library setup and a decoding test before costly work starts. hashWorkOf
 * repeats the first two steps to predict that work, and checkAgainstNoAccount sends a fixed hash
 * down the same path.
 */
#include "login/passwordhash.h"

#include "login/loginlog.h"

#include <QByteArray>
#include <QRegularExpression>

#include <sodium.h>

#include <array>
#include <string_view>

namespace kt {

namespace {

// The static runs sodium_init once and keeps the outcome, so a failure is logged a single time and
// holds until the program ends.
bool sodiumReady() {
    static const bool ready = [] {
        // sodium_init returns 1 when the library was set up earlier, which counts as success too.
        const bool initialised = sodium_init() >= 0;
        if (!initialised)
            qCWarning(lcLogin) << "libsodium could not be initialised; passwords cannot be hashed or checked";
        return initialised;
    }();
    return ready;
}

const QRegularExpression& phcPattern() {
    // The digit limits keep each number within quint64: ten digits give at most 9999999999, which
    // still fits after the multiplication by 1024 in decodable. \z refuses a trailing line feed,
    // which $ would let through.
    static const QRegularExpression pattern(QStringLiteral(
        R"(\A\$argon2(?:id|i)\$v=19\$m=(\d{1,10}),t=(\d{1,10}),p=(\d{1,3})\$[A-Za-z0-9+/]+\$[A-Za-z0-9+/]+\z)"));
    return pattern;
}

// The password's UTF-8 bytes, wiped when the scope ends.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text)
        : m_bytes(text.toUtf8()) {}
    // sodium_memzero is used because a compiler may drop a plain memset on memory about to be
    // freed. Copying is deleted, so the buffer has one owner and data() does not detach to a fresh
    // copy.
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

struct HashParameters {
    quint64 memoryKiB;
    quint64 passes;
    quint64 lanes;
};

HashParameters parametersOf(const QRegularExpressionMatch& match) {
    return {match.captured(1).toULongLong(), match.captured(2).toULongLong(),
            match.captured(3).toULongLong()};
}

bool withinLimits(const HashParameters& p) {
    return p.memoryKiB <= kMaxHashMemoryKiB && p.passes <= kMaxHashPasses && p.lanes <= kMaxHashLanes;
}

// A well-formed hash of the program's own parameters whose password nobody knows (salt and hash zero).
const QString& noAccountHash() {
    // libsodium's limit is in bytes and the string's m in KiB, hence the division. In unpadded
    // base64, 22 characters carry a 16-byte salt and 43 a 32-byte hash.
    static const QString hash = QStringLiteral("$argon2id$v=19$m=%1,t=%2,p=1$%3$%4")
                                    .arg(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024)
                                    .arg(crypto_pwhash_OPSLIMIT_INTERACTIVE)
                                    .arg(QString(22, u'A'), QString(43, u'A'));
    return hash;
}

// The field in the full crypto_pwhash_STRBYTES buffer that libsodium's readers expect.
std::array<char, crypto_pwhash_STRBYTES> storedField(const QString& field) {
    // The field must have passed isPasswordHash: it is then pure ASCII and shorter than the array,
    // so the copy fits and a terminating zero remains.
    std::array<char, crypto_pwhash_STRBYTES> stored{};
    const QByteArray fieldBytes = field.toLatin1();
    std::copy(fieldBytes.begin(), fieldBytes.end(), stored.begin());
    return stored;
}

// libsodium decodes the whole string (salt and hash lengths, base64) without hashing. A string it refuses
// would fail at once, faster than a real check.
bool decodable(const std::array<char, crypto_pwhash_STRBYTES>& stored, const HashParameters& p) {
    const bool argon2id = std::string_view(stored.data()).starts_with("$argon2id$");
    const auto memory = size_t(p.memoryKiB * 1024);
    // The field's own parameters are passed in, and only -1, the answer for a string that cannot
    // be decoded, is of interest.
    return (argon2id ? crypto_pwhash_argon2id_str_needs_rehash(stored.data(), p.passes, memory)
                     : crypto_pwhash_argon2i_str_needs_rehash(stored.data(), p.passes, memory)) != -1;
}

} // namespace

bool isPasswordHash(const QString& field) {
    return field.size() < qsizetype(crypto_pwhash_STRBYTES) && phcPattern().match(field).hasMatch();
}

// An empty result means failure and must not be stored, since checkPassword would read an empty
// field as a clear password.
QString hashPassword(const QString& password) {
    if (!sodiumReady())
        return {};
    const SecretBytes secret(password);
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        qCWarning(lcLogin) << "hashing a password failed (out of memory)";
        return {};
    }
    return QString::fromLatin1(out.data());
}

quint64 hashWorkOf(const QString& field) {
    if (!isPasswordHash(field))
        return 0;
    const HashParameters p = parametersOf(phcPattern().match(field));
    // For example, m=65536 and t=2 give 131072.
    return withinLimits(p) ? p.memoryKiB * p.passes : 0;
}

PasswordCheck checkPassword(const QString& field, const QString& typed) {
    if (!isPasswordHash(field))
        return {field == typed, 0};
    const HashParameters p = parametersOf(phcPattern().match(field));
    // The bounds come before verification, which allocates as much memory as the string asks for.
    if (!withinLimits(p)) {
        qCWarning(lcLogin).nospace() << "a password hash asks for m=" << p.memoryKiB << ",t=" << p.passes
                                     << ",p=" << p.lanes << ", beyond the bounds m=" << kMaxHashMemoryKiB
                                     << ",t=" << kMaxHashPasses << ",p=" << kMaxHashLanes
                                     << "; it is not checked and never matches";
        return {false, 0};
    }
    if (!sodiumReady())
        return {false, 0};
    const auto stored = storedField(field);
    if (!decodable(stored, p)) {
        qCWarning(lcLogin) << "a password hash cannot be decoded (salt or hash); it never matches";
        return {false, 0};
    }
    const SecretBytes secret(typed);
    // The work is reported for a wrong password as well, because the full hash is computed either
    // way.
    return {crypto_pwhash_str_verify(stored.data(), secret.data(), secret.size()) == 0,
            p.memoryKiB * p.passes};
}

bool passwordMatches(const QString& field, const QString& typed) {
    return checkPassword(field, typed).matches;
}

quint64 checkAgainstNoAccount(const QString& typed) {
    return checkPassword(noAccountHash(), typed).hashWork;
}

} // namespace kt
