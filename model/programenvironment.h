#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace kt {

// Where the program keeps its files (the folder that holds the executable, or a test's folder) and the
// PC clock the commands read (replaced by a fixed clock in tests).
struct ProgramEnvironment {
    QString programDir;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    QString filePath(const QString& name) const { return programDir + u'/' + name; }
};

} // namespace kt
