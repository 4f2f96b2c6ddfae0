#pragma once

#include <QLoggingCategory>

namespace kt {

// Link events (open, close, exchanges refused, port lost) and, separately, the frames in hex.
Q_DECLARE_LOGGING_CATEGORY(lcLink)
Q_DECLARE_LOGGING_CATEGORY(lcLinkHex)

} // namespace kt
