/*
 * Gives the record count as a whole number, or nothing when none is known.
 */
#include "session/recorderstate.h"

#include "model/numbertext.h"

namespace kt {

std::optional<std::int64_t> RecorderState::wholeRecords() const {
    return m_records ? wholePartOf(*m_records) : std::nullopt;
}

} // namespace kt
