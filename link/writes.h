#pragma once

#include "link/link.h"

#include <QByteArray>

namespace kt {

struct Station;

// Register and coil writes. Each is one exchange of the calling command routine (which holds the link's
// command scope); the reply is shown, and its status returned. Arguments outside 0 to 255 send nothing
// (Refused) and the operator is told why in the status line.

// Function 06, wait 500 ms.
Link::Result ModbusSetReg(Link& link, const Station& station, int StartaddressH, int StartAddL, int valueH,
                          int valueL);

// Function 05, wait 300 ms; value 1 switches the coil on, anything else off.
Link::Result ModbusSetCoil(Link& link, const Station& station, int StartaddressH, int StartAddL, int value);

// Function 16, wait 200 ms; dataBytes holds 2 × regCount bytes.
Link::Result ModbusSetRegs(Link& link, const Station& station, int startRegister, int regCount,
                           const QByteArray& dataBytes);

} // namespace kt
