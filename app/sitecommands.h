#pragma once

#include "archive/archive.h"
#include "device/busscan.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kt {

class ArchiveCommands;
class Link;
class MainModel;
struct ChannelSetup;
struct CommSettings;

// The site's recorders in the window, attached to the window model by control name:
// - cboRecorder(0) (settings page) and cboRecorder(1) (records page) list the register, read as either list
//   opens (cboRecorder_DropDown), each with the zone its clock was last set in ("冷库A（COM1，5号站，
//   UTC+01:00）"). Picking a recorder selects its port in the port list (a register port is
//   COMn, or the device or address a port number of the list stands for), its speed, its station in
//   txtStationID, its speed as the line's and its channel types in the channel setup, and names the records
//   after it. Both lists follow the port and station in use: another port or station shows the recorder
//   registered there, or none.
// - "扫描站号" (cmdBusScan) asks every station from 1 to 247 on the port and speed in use, each waiting the
//   milliseconds of txtScanTimeout (empty: the line time and a margin), with its progress in prgBusScan and
//   "停止" (cmdStopScan); lstScanStations lists each station that answered, checked when it
//   is not registered yet, and "登记所选" (cmdScanRegister) adds the checked ones to the register under their
//   archive names (recorders.set, else "COM1-5号站"), keeping the limits profile of a name registered before.
class SiteCommands {
public:
    SiteCommands(MainModel& model, Link& link, ArchiveCommands& archive, ChannelSetup& channels,
                 CommSettings& line, std::function<void()> selectPort);

    void wire();

    void refreshRegister();
    void pickRecorder(int list);
    void scanBus();
    void stopScan();
    void registerScanned();

    // The stations the scan asks; tests narrow them.
    void setScanRange(int from, int to) {
        m_scanFrom = from;
        m_scanTo = to;
    }

private:
    // The port number of the list that the register's port names; nothing when no entry stands for it.
    std::optional<int> portNumberOf(const QString& port) const;
    // The register's entry for the port and station in use, if any.
    int registeredIndexInUse() const;
    // The name the archive's register gives the recorder at key, read afresh; nullopt when none.
    std::optional<QString> registeredNameAt(const RecorderKey& key, QString* error);
    void showRegisterSelection();
    int baudInUse() const;
    // Selects the speed in the speed list; a standard speed the list lacks (the list offers 9600, 19200
    // and 38400) joins it in order first, and any other leaves none selected.
    void showRate(int baud);
    QString portInUse() const;
    void tell(const QString& text, const QString& informative = {});
    // The lines of lstScanStations, each registered station with its name; *unregistered gets the other rows.
    QStringList foundLines(QList<int>* unregistered) const;

    MainModel& m_model;
    ChannelSetup& m_channels;
    CommSettings& m_line;
    Link& m_link;
    ArchiveCommands& m_archive;
    std::function<void()> m_selectPort;
    QList<RegisteredRecorder> m_register;
    QList<FoundStation> m_found;
    int m_foundPort = 0; // the port number and speed the stations of m_found answered on
    int m_foundBaud = 0;
    int m_scanFrom = 1;
    int m_scanTo = 247;
    bool m_stop = false;
    bool m_picking = false; // a pick sets the port and the station: the lists keep its entry meanwhile
    QObject m_receiver;     // context of the model connections, so they end with these commands
};

} // namespace kt
