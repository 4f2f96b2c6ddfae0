#include "app/channellabels.h"

#include "app/mainmodel.h"
#include "model/measurementtypes.h"

namespace kt {

namespace {
void applyChannel(MainModel& model, ChannelSetup& channels, int channel) {
    const auto type = measurementType(channels.typeCodes.at(std::size_t(channel)));
    if (!type)
        return;
    model.setText(FieldArray("lblValue").at(channel), type->caption);
    model.setText(FieldArray("lblUnit").at(channel), type->unit);
    channels.divisors.at(std::size_t(channel)) = static_cast<qint16>(type->divisor);
}
} // namespace

void SetChannelLabels(MainModel& model, ChannelSetup& channels) {
    applyChannel(model, channels, 0);
    applyChannel(model, channels, 1);
}

} // namespace kt
