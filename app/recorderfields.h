#pragma once

#include <QObject>

namespace kt {

class MainModel;
class RecorderState;

// The window's fields of the recorder state, which the operator may change: the station (txtStationID) and
// the record count (txtRecord), read into the state once per change of their text, so that the commands
// take them from the state.
class RecorderFields {
public:
    // Reads the fields' texts now and after each change.
    RecorderFields(MainModel& model, RecorderState& state);

private:
    void follow(const QString& name);

    MainModel& m_model;
    RecorderState& m_state;
    QObject m_receiver;
};

} // namespace kt
