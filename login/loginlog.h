#pragma once

#include <QLoggingCategory>

namespace kt {

// Login events: account files prepared or skipped, bad lines, keyring failures. Never a password.
Q_DECLARE_LOGGING_CATEGORY(lcLogin)

} // namespace kt
