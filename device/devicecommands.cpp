/*
 * Builds three command groups on one shared model and link, and passes wire() on to each.
 */
#include "device/devicecommands.h"

namespace kt {

DeviceCommands::DeviceCommands(MainModel& model, Link& link, const ProgramEnvironment& env)
    : m_live(model, link)
    , m_clock(model, link, env)
    , m_interval(model, link) {}

void DeviceCommands::wire() {
    m_live.wire();
    m_clock.wire();
    m_interval.wire();
}

} // namespace kt
