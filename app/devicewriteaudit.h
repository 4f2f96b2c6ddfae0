#pragma once

#include <QString>

namespace kt {

class ArchiveCommands;
class DeviceCommands;
class Link;
class MainModel;

// The audit entries of the recorder's settings written from the window: "写时钟" and "同步时钟" (the clock
// as "读时钟" last showed it, and the one written) and "写参数" (the interval as "读参数" last showed it, and
// the one written). A write that sends nothing (refused fields, a busy port) leaves no entry; one that goes
// out leaves its entry with what the recorder confirmed. A clock write the recorder confirmed whole is also
// kept as a setting of its clock, with this computer's UTC offset then.
class DeviceWriteAudit {
public:
    DeviceWriteAudit(MainModel& model, Link& link, DeviceCommands& device, ArchiveCommands& archive);

    // After DeviceCommands::wire(): replaces the clock and interval commands by their recorded forms.
    void wire();

private:
    void clockRead();
    enum class ClockCommand { Write, Sync };
    void clockWrite(ClockCommand command);
    void intervalRead();
    void intervalWrite();
    QString recorderName() const;

    MainModel& m_model;
    Link& m_link;
    DeviceCommands& m_device;
    ArchiveCommands& m_archive;
    QString m_lastClock;    // what the last "读时钟" showed, with its offset
    QString m_lastInterval; // what the last "读参数" showed
};

} // namespace kt
