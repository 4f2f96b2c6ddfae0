#include "app/devicecommands.h"

#include "model/programenvironment.h"

namespace kt {

DeviceCommands::DeviceCommands(MainModel& model, Link& link, const ProgramEnvironment& env,
                               const ChannelSetup& channels, const RecorderState& recorder)
    : m_live(model, link, channels)
    , m_clock(model, link, env, recorder)
    , m_interval(model, link, recorder) {
    m_live.setClock(env.now);
}

void DeviceCommands::wire() {
    m_live.wire();
    m_clock.wire();
    m_interval.wire();
}

} // namespace kt
