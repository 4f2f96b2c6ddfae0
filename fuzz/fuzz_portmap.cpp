// ports.set: which device each COM number stands for.
#include "fuzz/fuzzsupport.h"
#include "link/portmap.h"

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    const PortMap map = PortMap::parse(content);
    // The numbers are asked for whether or not the content names them, including -1 and 0, so a
    // lookup without a matching line still has to give a usable device name.
    for (int number : {-1, 0, 1, 4, 25, 26, 65535}) {
        const QString device = map.deviceFor(number);
        require(!device.isEmpty(), "every port number stands for a device");
        require(!device.contains(u'"'), "a device name holds no double quote");
    }
    return 0;
}
