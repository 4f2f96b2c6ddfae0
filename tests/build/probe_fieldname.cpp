// Built by tests/build: compiles as it stands; with KT_PROBE_MISSPELT or KT_PROBE_NO_ARRAY it must not.
#include "app/mainmodel.h"

namespace kt {

void probeFieldName(MainModel& model) {
#if defined(KT_PROBE_MISSPELT)
    model.setText("txtStatonID", QStringLiteral("2"));
#elif defined(KT_PROBE_NO_ARRAY)
    model.setText(FieldArray("txtTimes").at(0), QStringLiteral("2"));
#else
    model.setText("txtStationID", QStringLiteral("2"));
    model.setText(FieldArray("txtTime").at(0), QStringLiteral("2"));
#endif
}

} // namespace kt
