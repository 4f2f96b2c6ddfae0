#pragma once

#include <QLoggingCategory>

namespace kt {

// The tool's own events: settings used, attempts retried, notes and messages of the commands.
Q_DECLARE_LOGGING_CATEGORY(lcCli)

} // namespace kt
