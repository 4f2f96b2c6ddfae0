/*
 * Looks up the measurement types of two sensor codes and passes their captions, units and divisors
 * to the model.
 */
#include "model/channellabels.h"

#include "model/mainmodel.h"
#include "model/measurementtypes.h"

namespace kt {

namespace {
// The lookup precedes the first write, so caption, unit and divisor change together or not at all.
void applyChannel(MainModel& model, double code, int channel) {
    const auto type = measurementType(code);
    if (!type)
        return;
    model.setText(FieldArray("lblValue").at(channel), type->caption);
    model.setText(FieldArray("lblUnit").at(channel), type->unit);
    model.channelDivisor[channel] = static_cast<qint16>(type->divisor);
}
} // namespace

void SetChannelLabels(MainModel& model) {
    applyChannel(model, model.sensor1Type, 0);
    applyChannel(model, model.sensor2Type, 1);
}

} // namespace kt
