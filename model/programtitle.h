#pragma once

#include <QString>

namespace kt {

// The caption of the main window, which the program's messages also carry.
inline QString programTitle() {
    return QStringLiteral("KT3650温湿度记录仪-Tarvelin");
}

} // namespace kt
