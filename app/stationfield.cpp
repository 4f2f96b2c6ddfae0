/*
 * Keeps the recorder state's station equal to the station field. The constructor reads the field
 * once, so the state is set before the first change, and then follows both replaced and appended
 * text, which arrive as separate signals.
 */
#include "app/stationfield.h"

#include "app/mainmodel.h"
#include "link/station.h"
#include "session/recorderstate.h"

namespace kt {

namespace {
constexpr FieldName kStation{"txtStationID"};
} // namespace

StationField::StationField(MainModel& model, RecorderState& state)
    : m_model(model)
    , m_state(state) {
    follow();
    const auto changed = [this](const QString& name, const QString&) {
        if (name == u"txtStationID")
            follow();
    };
    QObject::connect(&m_model, &MainModel::textChanged, &m_receiver, changed);
    QObject::connect(&m_model, &MainModel::textAppended, &m_receiver, changed);
}

void StationField::follow() {
    m_state.setStation(Station::fromText(m_model.text(kStation)));
}

} // namespace kt
