#include "cli/clilog.h"

namespace kt {

Q_LOGGING_CATEGORY(lcCli, "kt.cli", QtWarningMsg)

} // namespace kt
