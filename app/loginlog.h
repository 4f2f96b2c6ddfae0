#pragma once

#include <QLoggingCategory>

// Login events: account files prepared or skipped, bad lines, keyring failures. Never a password.
Q_DECLARE_LOGGING_CATEGORY(lcLogin)
