/*
 * Copies two text fields of the window model into the recorder state, once at construction and
 * again on each change or append signal. The signal gives only the field's name; follow() rereads
 * the whole text from the model.
 */
#include "app/recorderfields.h"

#include "app/mainmodel.h"
#include "link/station.h"
#include "model/numbertext.h"
#include "session/recorderstate.h"

namespace kt {

RecorderFields::RecorderFields(MainModel& model, RecorderState& state)
    : m_model(model)
    , m_state(state) {
    follow(QStringLiteral("txtStationID"));
    follow(QStringLiteral("txtRecord"));
    const auto changed = [this](const QString& name, const QString&) { follow(name); };
    // m_receiver is the context of both connections, so they end with this object.
    QObject::connect(&m_model, &MainModel::textChanged, &m_receiver, changed);
    QObject::connect(&m_model, &MainModel::textAppended, &m_receiver, changed);
}

void RecorderFields::follow(const QString& name) {
    if (name == u"txtStationID")
        m_state.setStation(Station::fromText(m_model.text("txtStationID")));
    else if (name == u"txtRecord")
        m_state.setRecords(parseNumber(m_model.text("txtRecord")));
}

} // namespace kt
