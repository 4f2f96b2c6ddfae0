#pragma once

class MainModel;
class Link;
struct ProgramEnvironment;

// The commands of record counters, page download and item download, attached to the window model by control
// name.
class RecordCommands {
public:
    RecordCommands(MainModel& model, Link& link, const ProgramEnvironment& env);
    // Attaches every command to the model (MainModel::setCommand).
    void wire();

private:
    MainModel& m_model;
    Link& m_link;
    const ProgramEnvironment& m_env;
};
