#pragma once

#include "link/serialdevices.h"

#include <QList>

#include <functional>

namespace kt {

class MainModel;
class Link;
struct ProgramEnvironment;

// "检测串口" lists the serial devices present in lstSerialDevices, and after them the network gateways that
// ports.set gives a port number of the list; "使用所选设备" (or picking an entry of
// the list) makes the COM number selected in the port list stand for the device: ports.set is rewritten
// with it and the port selection runs again, so that the port opens on the device.
class SerialDeviceCommands {
public:
    using Detector = std::function<QList<SerialDevice>()>;

    SerialDeviceCommands(MainModel& model, Link& link, const ProgramEnvironment& env,
                         std::function<void()> selectPort);

    void wire();
    // Replaces the detection of the devices present (tests).
    void setDetector(Detector detector) { m_detect = std::move(detector); }

    void detectPorts();       // "检测串口"
    void useSelectedDevice(); // "使用所选设备"

private:
    void refuse(const QString& text, const QString& informative = {});
    // The network addresses the port numbers of the port list stand for, each once.
    QList<SerialDevice> networkPorts() const;
    // Rewrites ports.set with the entry and maps the port to the device; false with a message or a note.
    bool saveMapping(int portNumber, const QString& device);

    MainModel& m_model;
    Link& m_link;
    const ProgramEnvironment& m_env;
    std::function<void()> m_selectPort;
    Detector m_detect = detectSerialDevices;
    QList<SerialDevice> m_found;
};

} // namespace kt
