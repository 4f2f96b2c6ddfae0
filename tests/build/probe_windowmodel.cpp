// Built by tests/build against kt_app, which holds the window model, and against the layers below it, which
// must not find it.
#include "app/mainmodel.h"

namespace kt {

int probeWindowModel() {
    return int(sizeof(MainModel));
}

} // namespace kt
