/*
 * Takes the model, the link and the environment at construction and keeps them.
 */
#include "decodingcommands.h"

#include "link.h"
#include "mainmodel.h"
#include "programenvironment.h"

DecodingCommands::DecodingCommands(MainModel& model, Link& link, const ProgramEnvironment& env)
    : m_model(model)
    , m_link(link)
    , m_env(env) {}

void DecodingCommands::wire() {}
