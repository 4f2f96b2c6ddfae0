#pragma once

#include <QByteArray>
#include <QString>

namespace kt {

class Link;
struct Station;

// Register and coil writes. Each is one exchange of the calling command routine (which holds the link's
// command scope); the reply is shown, never examined. Arguments outside 0 to 255 send nothing and the
// operator is told why in the status line.

// Function 06, wait 500 ms.
void ModbusSetReg(Link& link, const Station& station, int StartaddressH, int StartAddL, int valueH,
                  int valueL);

// Function 05, wait 300 ms; value 1 switches the coil on, anything else off.
void ModbusSetCoil(Link& link, const Station& station, int StartaddressH, int StartAddL, int value);

// Function 16, wait 200 ms; dataBytes holds 2 × regCount bytes. Returns the reply's frame text.
QString ModbusSetRegs(Link& link, const Station& station, int startRegister, int regCount,
                      const QByteArray& dataBytes);

} // namespace kt
