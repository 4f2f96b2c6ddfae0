#pragma once

#include <QCoreApplication>
#include <QString>

namespace kt {

// The caption of the main window, which the program's messages also carry.
inline QString programTitle() {
    return QCoreApplication::translate("kt::MainWindow", "KT3650温湿度记录仪-Tarvelin");
}

} // namespace kt
