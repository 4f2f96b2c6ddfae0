#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace kt {

class Recorder;

// The simulator's control channel: one command per line, answered by the lines to print. Every command
// ends in "OK" or "ERR <reason>"; dump prints "RECORD <24 hex digits>" per stored record and ends in "END".
//   fault none | silent | short N | late N MS | badcrc | exception CODE | wrongstation | noise
//   faultat ADDR TIMES FAULT: the next TIMES reads of the record memory at byte address ADDR get FAULT
//   records N | time yyyy-MM-dd hh:mm:ss | reg ADDR VALUE | live V0 V1 | dump
//   store: one record now, stamped with the recorder's clock and the live values, after those it holds
QStringList runControlCommand(Recorder& recorder, const QString& line);

// "yyyy-MM-dd hh:mm:ss", as the control channel and the command line take a time.
std::optional<QDateTime> parseRecorderTime(const QString& text);

// A register value: 0 to 65535, or -32768 to -1 for the same word in two's complement.
std::optional<int> parseWord(const QString& text);

} // namespace kt
