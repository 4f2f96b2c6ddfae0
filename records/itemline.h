#pragma once

#include <QString>

namespace kt {

// The readable line of one record read on its own: the six date and time bytes as their hexadecimal digits
// with their unit words, then each value (the unsigned word in hundredths) in "#00.00" followed by two
// spaces: "24年05月17日08时30分00秒：25.90  60.00  ". Empty when the text is not a whole record starting with
// 5B 5D. recordText is a page text: a space and two hexadecimal digits per byte.
[[nodiscard]] QString DoneData(const QString& recordText);

} // namespace kt
