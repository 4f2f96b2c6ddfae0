#include "session/site.h"

#include "link/qtserialport.h"

namespace kt {

namespace {
// The serial port service with the tap on it, as one port a LineWorker makes and owns.
struct SerialPortOfTap {
    QtSerialPortService serial;
};
class TappedSerialPort : private SerialPortOfTap, public TappedPort {
public:
    TappedSerialPort()
        : TappedPort(serial) {}
};
} // namespace

struct Site::Line {
    TappedPort* tap = nullptr; // made on the line's thread before the worker's constructor returns
    std::unique_ptr<LineWorker> worker;
};

Site::Site() = default;

Site::~Site() {
    shutdown();
}

Site::Line& Site::lineOf(const QString& name) {
    std::unique_ptr<Line>& line = m_lines[name];
    if (!line) {
        line = std::make_unique<Line>();
        Line* made = line.get();
        made->worker = std::make_unique<LineWorker>([made] {
            auto port = std::make_unique<TappedSerialPort>();
            made->tap = port.get();
            return port;
        });
    }
    return *line;
}

LineWorker& Site::line(const QString& name) {
    return *lineOf(name).worker;
}

TappedPort& Site::tap(const QString& name) {
    return *lineOf(name).tap;
}

QStringList Site::lines() const {
    QStringList names;
    for (const auto& [name, line] : m_lines)
        names << name;
    return names;
}

void Site::shutdown() {
    for (const auto& [name, line] : m_lines)
        line->worker->beginShutdown();
    for (const auto& [name, line] : m_lines)
        line->worker->shutdown();
}

} // namespace kt
