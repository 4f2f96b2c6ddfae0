#pragma once

#include "app/archivecommands.h"
#include "app/decodingcommands.h"
#include "app/devicecommands.h"
#include "app/devicewriteaudit.h"
#include "app/fastdownload.h"
#include "app/lastpass.h"
#include "app/portstatus.h"
#include "app/rawdatacommands.h"
#include "app/recordcommands.h"
#include "app/recorderfields.h"
#include "app/recordsworkspace.h"
#include "app/replynotes.h"
#include "app/reportcommands.h"
#include "app/serialdevicecommands.h"
#include "app/sitecommands.h"
#include "model/measurementtypes.h"
#include "model/programenvironment.h"
#include "model/settingsfiles.h"
#include "session/recorderstate.h"

namespace kt {

class MainModel;
class Link;

// The main window's commands: the load step, the serial settings and device defaults, and the commands of
// the device and record areas, all attached to the window model by control name.
class MainController {
public:
    // The outer pages: "实时采集", "仪器设置", "记录操作", then the records workspace "记录分析".
    static constexpr int kWorkspacePage = 3;

    MainController(MainModel& model, Link& link, ProgramEnvironment env);

    // The load step: settings files, channel labels, station field, serial port set up and opened through
    // the port selection. Runs once, before the window is shown.
    void Form_Load();
    // The load step as the program starts it: every note it made, oldest first, so that the status line can
    // show them all and not only the last.
    QStringList loadNotingAll();

    // Port selection (picking an entry of Combo1), port save ("保存"), defaults save ("保存设置").
    void Combo1_Click();
    void cmdCom_Click();
    void cmdSaveSet_Click();

    // The window is closing: every wait ends at once, downloads and timers stop, nothing more is sent.
    void shutdown();

    const ProgramEnvironment& environment() const { return m_env; }
    // The channels' types and divisors: from ModSet.set, "保存设置" and a registered recorder.
    ChannelSetup& channels() { return m_channels; }
    // The port and speed in use: from comm.set, "保存" and a registered recorder.
    const CommSettings& line() const { return m_line; }
    // The records of the last decoding pass, which the workspace shows and "存入档案" stores.
    const LastPass& lastPass() const { return m_lastPass; }
    DeviceCommands& deviceCommands() { return m_device; }
    RecordCommands& recordCommands() { return m_records; }
    // The page "记录分析", fed by every decoding pass; and "保存原始数据" / "打开原始数据".
    RecordsWorkspace& workspace() { return m_workspace; }
    RawDataCommands& rawData() { return m_rawData; }
    // The record archive's commands; its keyring is set from outside. A range it shows lands on the
    // workspace.
    ArchiveCommands& archive() { return m_archive; }
    SerialDeviceCommands& serialDevices() { return m_serialDevices; }
    // The register's recorders in the window and "扫描站号".
    SiteCommands& site() { return m_site; }
    // The site setting, where the workspace's records came from, and "生成报告".
    ReportCommands& reports() { return m_reports; }

private:
    bool openPort(); // opens, shows the in-use message on failure, runs OpenOnComm
    void OpenOnComm();
    // Temporary files of the settings files and unfinished workbooks that a save or an export killed
    // before its rename left in the program folder.
    void removeStaleSaves() const;

    MainModel& m_model;
    Link& m_link;
    ProgramEnvironment m_env;
    ChannelSetup m_channels;
    CommSettings m_line{0, 0};
    LastPass m_lastPass;
    // The recorder the commands address; the station field sets its station before any command reads it.
    RecorderState m_recorder;
    RecorderFields m_recorderFields;
    DeviceCommands m_device;
    RecordCommands m_records;
    DecodingCommands m_decoding;
    FastDownload m_fastDownload;
    RecordsWorkspace m_workspace;
    RawDataCommands m_rawData;
    ArchiveCommands m_archive;
    DeviceWriteAudit m_deviceAudit;
    PortStatus m_portStatus;
    ReplyNotes m_replyNotes;
    SerialDeviceCommands m_serialDevices;
    SiteCommands m_site;
    ReportCommands m_reports;
};

} // namespace kt
