// comm.set and ModSet.set as the load step reads them.
#include "fuzz/fuzzsupport.h"
#include "model/settingsfiles.h"

#include <cmath>

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));

    // The loop starts at 0, so asking for no items is checked too. A refusal is accepted for any
    // count, but a list of another length is not.
    for (int count = 0; count <= 4; ++count) {
        const auto items = readSettingItems(content, count);
        require(!items || items->size() == count, "readSettingItems gives exactly the items asked for");
    }

    if (const auto comm = parseCommSet(content)) {
        // What the port save writes, the load step reads back unchanged.
        const auto again = parseCommSet(commSetLine(*comm));
        // The second parse is tested before its fields are read, so a written line that does not
        // parse fails the check instead of dereferencing an empty optional.
        require(again && again->commPortNumber == comm->commPortNumber && again->baudRate == comm->baudRate,
                "comm.set round trip");
    }
    if (const auto defaults = parseModSet(content)) {
        // modSetLine is given sensor1Type as a qint64, so just finite whole numbers can come back
        // equal: 2.5 would be cut to 2. Below 1e15 a double holds whole numbers exactly and the
        // cast cannot overflow.
        if (std::isfinite(defaults->sensor1Type) && std::abs(defaults->sensor1Type) < 1e15 &&
            defaults->sensor1Type == std::floor(defaults->sensor1Type)) {
            const auto again = parseModSet(
                modSetLine(qint64(defaults->sensor1Type), defaults->sensor2Type, defaults->stationAddress));
            require(again && again->sensor1Type == defaults->sensor1Type &&
                        again->sensor2Type == defaults->sensor2Type &&
                        again->stationAddress == defaults->stationAddress,
                    "ModSet.set round trip");
        }
    }
    return 0;
}
