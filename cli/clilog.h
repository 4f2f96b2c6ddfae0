#pragma once

#include <QLoggingCategory>

namespace kt {

// The tool's own events: settings used, signals, notes and messages of the commands.
Q_DECLARE_LOGGING_CATEGORY(lcCli)

} // namespace kt
