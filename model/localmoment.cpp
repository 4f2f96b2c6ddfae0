/*
 * Writes an instant as local time, converted to a fixed offset because Qt's ISO text omits the
 * offset of plain local times.
 */
#include "model/localmoment.h"

#include <QDateTime>

namespace kt {

QString localMomentIso(std::int64_t utcMs) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(utcMs).toLocalTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

} // namespace kt
