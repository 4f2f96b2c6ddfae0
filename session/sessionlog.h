#pragma once

#include <QLoggingCategory>

namespace kt {

// A session's events: the link's notes on its commands, the attempts retried.
Q_DECLARE_LOGGING_CATEGORY(lcSession)

} // namespace kt
