// Built by tests/build against kt_records, which provides this header, and against kt_link, which does not.
#include "records/recordtable.h"

namespace kt {

int probeLayerInclude() {
    return int(sizeof(RecordTable));
}

} // namespace kt
