// The password field of a login.set entry: the PHC string check, the bounds on a hash's cost, and the
// comparison of a typed password. Besides any bytes, inputs build Argon2 strings whose parameters lie at
// and around the bounds (256 MiB, 4 passes, 1 lane), so that each side of each bound is tried.
#include "fuzz/fuzzsupport.h"
#include "login/passwordhash.h"

#include <QRegularExpression>

#include <optional>

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

namespace {
struct Parameters {
    quint64 memoryKiB = 0;
    quint64 passes = 0;
    quint64 lanes = 0;
};

std::optional<Parameters> parametersOf(const QString& field) {
    static const QRegularExpression params(QStringLiteral(R"(\$m=(\d+),t=(\d+),p=(\d+)\$)"));
    const QRegularExpressionMatch m = params.match(field);
    if (!m.hasMatch())
        return std::nullopt;
    return Parameters{m.captured(1).toULongLong(), m.captured(2).toULongLong(), m.captured(3).toULongLong()};
}

// A PHC string with parameters near the bounds and a salt and hash of fuzzed base64.
QString nearTheBounds(FuzzedDataProvider& input) {
    const quint64 memory =
        input.PickValueInArray<quint64>({8, 1024, 65536, kMaxHashMemoryKiB - 1, kMaxHashMemoryKiB,
                                         kMaxHashMemoryKiB + 1, 1048576, 4294967295ull, 9999999999ull});
    const quint64 passes = input.PickValueInArray<quint64>(
        {0, 1, 2, kMaxHashPasses - 1, kMaxHashPasses, kMaxHashPasses + 1, 8, 4294967295ull});
    const quint64 lanes = input.PickValueInArray<quint64>({0, 1, 2, 255});
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto base64 = [&](int minimum, int maximum) {
        QString text;
        const int length = input.ConsumeIntegralInRange<int>(minimum, maximum);
        for (int i = 0; i < length; ++i)
            text += QChar::fromLatin1(alphabet[input.ConsumeIntegralInRange<int>(0, 63)]);
        return text;
    };
    const QString algorithm = input.ConsumeBool() ? QStringLiteral("argon2id") : QStringLiteral("argon2i");
    return QStringLiteral("$%1$v=19$m=%2,t=%3,p=%4$%5$%6")
        .arg(algorithm)
        .arg(memory)
        .arg(passes)
        .arg(lanes)
        .arg(base64(1, 30), base64(1, 50));
}

bool withinBounds(const Parameters& p) {
    return p.memoryKiB <= kMaxHashMemoryKiB && p.passes <= kMaxHashPasses && p.lanes <= kMaxHashLanes;
}

// Checked in full only when cheap (at most 1 MiB and 3 passes): the costlier ones within the bounds would
// cost the fuzzer a second per input and are only classified.
bool cheap(const Parameters& p) {
    return p.memoryKiB <= 1024 && p.passes <= 3;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool built = input.ConsumeBool();
    const QString typed = QString::fromStdString(input.ConsumeRandomLengthString(32));
    const QString field =
        built ? nearTheBounds(input)
              : QString::fromUtf8(QByteArray::fromStdString(input.ConsumeRemainingBytesAsString()));

    if (!isPasswordHash(field)) {
        require(hashWorkOf(field) == 0, "a clear field costs no hash work");
        require(passwordMatches(field, field), "a clear field matches itself");
        const PasswordCheck check = checkPassword(field, typed);
        require(check.matches == (field == typed) && check.hashWork == 0, "a clear field matches exactly");
        return 0;
    }
    require(field.size() < 128, "a hash field fits libsodium's buffer");
    const auto parameters = parametersOf(field);
    require(parameters.has_value(), "a hash field names its parameters");
    const quint64 work = hashWorkOf(field);
    if (!withinBounds(*parameters)) {
        require(work == 0, "a hash beyond the bounds is never checked");
        const PasswordCheck check = checkPassword(field, typed);
        require(!check.matches && check.hashWork == 0, "a hash beyond the bounds never matches");
        return 0;
    }
    require(work == parameters->memoryKiB * parameters->passes, "the work is memory times passes");
    require(work <= kMaxHashMemoryKiB * kMaxHashPasses, "the work stays within the bounds");
    if (cheap(*parameters)) {
        const PasswordCheck check = checkPassword(field, typed);
        require(check.hashWork == work || (check.hashWork == 0 && !check.matches),
                "a check does the work it announced, or none for a string libsodium cannot decode");
    }
    return 0;
}
