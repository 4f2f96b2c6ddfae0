/*
 * Keeps references to the model, link and environment, which must outlive this object.
 */
#include "recordcommands.h"

#include "link.h"
#include "mainmodel.h"
#include "programenvironment.h"

RecordCommands::RecordCommands(MainModel& model, Link& link, const ProgramEnvironment& env)
    : m_model(model)
    , m_link(link)
    , m_env(env) {}

void RecordCommands::wire() {}
