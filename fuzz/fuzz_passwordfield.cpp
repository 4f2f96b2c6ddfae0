// The password field of a login.set entry: the PHC string check and the comparison of a typed password.
#include "fuzz/fuzzsupport.h"
#include "login/passwordhash.h"

#include <QRegularExpression>

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

namespace {
// The cost an Argon2 field asks for. Hashes of at most 1 MiB and 3 passes are checked in full; fields
// beyond the sensitive limits (1 GiB, 8 passes) are refused without hashing; the ones between would cost
// the fuzzer seconds per input and are only classified.
enum class Cost { Cheap, Refused, Expensive };

Cost costOf(const QString& field) {
    static const QRegularExpression params(QStringLiteral(R"(\$m=(\d+),t=(\d+),)"));
    const QRegularExpressionMatch m = params.match(field);
    const qulonglong memoryKiB = m.captured(1).toULongLong();
    const qulonglong passes = m.captured(2).toULongLong();
    if (memoryKiB * 1024 > 1073741824ull || passes > 8)
        return Cost::Refused;
    if (memoryKiB <= 1024 && passes <= 3)
        return Cost::Cheap;
    return Cost::Expensive;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const QString typed = QString::fromStdString(input.ConsumeRandomLengthString(32));
    const QByteArray bytes = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());
    const QString field = QString::fromUtf8(bytes);

    if (!isPasswordHash(field)) {
        require(passwordMatches(field, field), "a clear field matches itself");
        require(passwordMatches(field, typed) == (field == typed), "a clear field matches exactly");
        return 0;
    }
    require(field.size() < 128, "a hash field fits libsodium's buffer");
    switch (costOf(field)) {
    case Cost::Refused:
        require(!passwordMatches(field, typed), "a hash beyond the limits never matches");
        break;
    case Cost::Cheap:
        passwordMatches(field, typed);
        break;
    case Cost::Expensive:
        break;
    }
    return 0;
}
