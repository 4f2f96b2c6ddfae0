#pragma once

#include "cli/arguments.h"
#include "session/connection.h"

#include <QString>

#include <optional>

namespace kt {

// The connection the tool talks to: the command line's options over the program folder's comm.set,
// ModSet.set and ports.set, as the window's load step reads them. The settings files are those of programDir
// (the folder --dir chose). Nothing, with *usageError set, when no port is given and comm.set names none, or
// --port is neither a device path nor COMn.
std::optional<Connection> resolveConnection(const CliArguments& arguments, const QString& programDir,
                                            QString* usageError);

} // namespace kt
