#pragma once

#include "link/lineworker.h"
#include "session/tappedport.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace kt {

// Recorder sessions grouped by the line they are on (a serial device or a gateway's address), each line
// served by a LineWorker of its own: the jobs of one line run one after the other, one recorder after the
// other, and the lines side by side. A line's port is a tapped serial port service, on which its jobs make
// their sessions (RecorderSession(connection, link, tap)).
class Site {
public:
    Site();
    // Shuts every line down.
    ~Site();
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;

    // The line named `name`, started at its first use; the same worker for the same name.
    LineWorker& line(const QString& name);
    // The tap on the line's port, for the jobs of that line only (it lives on the line's thread).
    TappedPort& tap(const QString& name);
    QStringList lines() const;

    // Ends the job in progress on every line within one exchange, the lines side by side, and the lines with
    // them.
    void shutdown();

private:
    struct Line;
    Line& lineOf(const QString& name);

    std::map<QString, std::unique_ptr<Line>> m_lines;
};

} // namespace kt
