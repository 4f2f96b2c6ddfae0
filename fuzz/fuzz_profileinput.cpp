// `kt3650ctl profile`'s values as an operator may type them: whatever the texts, the arguments are read or
// refused with a reason, and a profile that passes its check has finite limits in order, a gain above 0,
// and corrects a reading to a number.
#include "archive/profilechange.h"
#include "cli/arguments.h"
#include "fuzz/fuzzsupport.h"
#include "records/analysis.h"

#include <cmath>

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // A fixed start of the command line that names the archive and the recorder, so that what
    // varies is the profile's options. The arguments are only parsed and applied in memory here.
    QStringList arguments{
        QStringLiteral("kt3650ctl"),  QStringLiteral("profile"),
        QStringLiteral("--archive"),  fuzzProgramDir().filePath(QStringLiteral("archive.sqlite")),
        QStringLiteral("--recorder"), QStringLiteral("COM1-2号站")};
    const char* const options[] = {"--channel",    "--place",  "--low",        "--high",
                                   "--delay",      "--offset", "--gain",       "--certificate",
                                   "--calibrated", "--due",    "--valid-from", "--reason"};
    // Options keep this order and appear at most once, each with a text of up to 40 bytes that may
    // be empty or look like an option itself.
    for (const char* option : options) {
        if (input.remaining_bytes() == 0)
            break;
        if (!input.ConsumeBool())
            continue;
        arguments << QString::fromLatin1(option)
                  << QString::fromUtf8(QByteArray::fromStdString(input.ConsumeRandomLengthString(40)));
    }
    // Hundredths from -327.68 to 327.67. When the options have used up the input, the provider
    // gives the lowest value, -327.68.
    const double reading = input.ConsumeIntegralInRange<int>(-32768, 32767) / 100.0;

    const ParsedArguments parsed = parseArguments(arguments);
    require(parsed.kind != ParsedArguments::Kind::UsageError || !parsed.text.isEmpty(), "a refusal says why");
    if (parsed.kind != ParsedArguments::Kind::Run || !parsed.arguments.setsProfile())
        return 0;
    const int channel = parsed.arguments.channel;
    require(channel == 1 || channel == 2, "the channel is 1 or 2");
    // Starts from empty profiles, so the result rests on the typed values and the defaults alone.
    const ChannelProfile profile = changedProfile(ArchiveProfiles{}, channel, parsed.arguments.profile);
    if (!profileProblem(profile).isEmpty())
        return 0;
    require(!profile.low || std::isfinite(*profile.low), "a low limit kept is finite");
    require(!profile.high || std::isfinite(*profile.high), "a high limit kept is finite");
    // Equal limits pass: low 5 and high 5 are in order.
    require(!profile.low || !profile.high || *profile.low <= *profile.high, "the limits are in order");
    // A gain that is NaN fails here too, since it compares false with 0.
    require(profile.calibration.gain > 0, "the gain is above 0");
    // Only NaN is ruled out; a result that overflows to infinity passes.
    require(!std::isnan(correctedValue(reading, profile.calibration)), "a reading corrects to a number");
    return 0;
}
