#pragma once

#include <QObject>

namespace kt {

class MainModel;
class RecorderState;

// The window's station field (txtStationID, which the operator may change) read into the recorder state
// once per change of its text, so that the commands take the station from the state.
class StationField {
public:
    // Reads the field's text now and after each change.
    StationField(MainModel& model, RecorderState& state);

private:
    void follow();

    MainModel& m_model;
    RecorderState& m_state;
    QObject m_receiver;
};

} // namespace kt
