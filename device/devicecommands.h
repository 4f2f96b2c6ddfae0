#pragma once

class MainModel;
class Link;
struct ProgramEnvironment;

// The commands of live reading, device clock and recording interval, attached to the window model by control
// name.
class DeviceCommands {
public:
    DeviceCommands(MainModel& model, Link& link, const ProgramEnvironment& env);
    // Attaches every command to the model (MainModel::setCommand).
    void wire();

private:
    MainModel& m_model;
    Link& m_link;
    const ProgramEnvironment& m_env;
};
