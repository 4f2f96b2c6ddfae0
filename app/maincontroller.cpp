/*
 * Connects the window model's controls to the serial link, the settings files and the command
 * groups of the device, record, decoding, archive and report areas. The constructor registers the
 * handlers and routes each finished decoding pass to the last-pass table, the workspace and the
 * archive. Form_Load then reads the settings and, when a listed port is configured, selects it,
 * which runs the same handler as a pick by the operator. Port selection, serial save and start-up
 * meet in openPort, so messages and port status are handled alike. The port settings in m_line and
 * the types in m_channels are shared by these steps, so they must be filled before the port or the
 * labels use them.
 */
#include "app/maincontroller.h"

#include "app/channellabels.h"
#include "app/mainmodel.h"
#include "app/portadvice.h"
#include "link/link.h"
#include "model/numbertext.h"
#include "model/programtitle.h"
#include "model/settingsfiles.h"
#include "model/textfiles.h"
#include "records/exportfiles.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cmath>
#include <QCoreApplication>

namespace kt {

Q_LOGGING_CATEGORY(lcApp, "kt.app")

namespace {

struct Texts {
    // Gives the free functions of this unnamed namespace a tr() whose translation context is
    // kt::MainController.
    Q_DECLARE_TR_FUNCTIONS(kt::MainController)
};
QString portInUse() {
    return Texts::tr("Selected serial port has been used by other devices!");
}

// Reads one settings file; a missing or unreadable file is logged and noted, never fatal.
std::optional<QByteArray> readSettingsFile(MainModel& model, const QString& path) {
    // An empty result means that the file gave nothing usable, and the operator has already been
    // told. A file that exists but is empty still returns an empty byte array, so the parser
    // decides about it.
    QString error;
    if (!QFile::exists(path)) {
        qCWarning(lcApp) << "settings file missing:" << path;
        model.note(Texts::tr("未找到设置文件 %1，使用默认设置").arg(QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    QByteArray content = readWholeFile(path, &error);
    if (!error.isEmpty()) {
        qCWarning(lcApp) << "cannot read" << path << error;
        model.note(Texts::tr("无法读取设置文件 %1：%2").arg(QDir::toNativeSeparators(path), error));
        return std::nullopt;
    }
    return content;
}

void noteGarbled(MainModel& model, const QString& path) {
    qCWarning(lcApp) << "settings file not readable as numbers:" << path;
    model.note(Texts::tr("设置文件 %1 内容无效，使用默认设置").arg(QDir::toNativeSeparators(path)));
}
} // namespace

// Members are built in the order the header declares them, not in the order of this list. m_env,
// m_channels, m_line, m_lastPass and m_recorder are declared before the command groups that take
// them, and m_records before the groups that take it; keep that order when adding members. The
// parameter env is moved from, so later initialisers must use m_env.
MainController::MainController(MainModel& model, Link& link, ProgramEnvironment env)
    : m_model(model)
    , m_link(link)
    , m_env(std::move(env))
    , m_recorderFields(model, m_recorder)
    , m_device(model, link, m_env, m_channels, m_recorder)
    , m_records(model, link, m_env, m_channels, m_recorder)
    , m_decoding(model, link, m_env, m_channels, m_recorder)
    , m_fastDownload(model, link, m_env, m_records, m_channels, m_line, m_recorder)
    , m_workspace(model)
    , m_rawData(model, link, m_env, m_records)
    , m_archive(model, link, m_env, m_records, m_lastPass, m_channels, m_recorder)
    , m_deviceAudit(model, link, m_device, m_archive)
    , m_portStatus(model, link)
    , m_replyNotes(model, link)
    , m_serialDevices(model, link, m_env, [this] { Combo1_Click(); })
    , m_site(model, link, m_archive, m_channels, m_line, [this] { Combo1_Click(); })
    , m_reports(model, link, m_env, m_workspace, m_archive) {
    // The model keeps handlers that capture this, so the controller must still exist whenever a
    // command is triggered. Registering a name again replaces its earlier handler, which is why
    // the order of the wire() calls below matters.
    m_model.setCommand("Combo1", [this] { Combo1_Click(); });
    m_model.setCommand("cmdCom", [this] { cmdCom_Click(); });
    m_model.setCommand("cmdSaveSet", [this] { cmdSaveSet_Click(); });
    m_device.wire();
    m_records.wire();
    m_decoding.wire();
    m_fastDownload.wire();
    m_rawData.wire();
    m_archive.wire();     // after the record commands: it guards their clear commands
    m_deviceAudit.wire(); // after the device commands: it records their writes
    // One table per pass, the last pass: the workspace shows it (an empty raw text leaves the workspace as
    // it was), the archive stores it for "存入档案".
    // The pass is checked as the workspace shows it, before it is stored after every pass.
    m_decoding.setPassFinished([this](const DecodingResult& result) {
        // The table is replaced even when the source was empty, while the workspace then keeps its
        // earlier records. The early return hands the archive a null pointer instead of a check
        // result.
        m_lastPass.set(passTable(m_channels, result));
        if (result.end == DecodingEnd::EmptySource) {
            m_archive.passDecoded(nullptr);
            return;
        }
        m_reports.originOfPass();
        showDecodingPass(m_workspace, m_model, m_lastPass.sharedTable(),
                         m_archive.passProfiles(m_model.text("txtRecorderName")));
        m_archive.passDecoded(&m_workspace.check());
    });
    // An archive range goes to "记录分析", the page after "记录操作".
    m_archive.setBrowseHandler([this](const RecordTable& table, const QString& source,
                                      const QVector<ProfileTimeline>& profiles, const QString& recorder,
                                      const QString& archive) {
        // The register's port and station of the recorder, for the report's header.
        std::optional<RegisteredRecorder> registered;
        // Without a readable register or a matching name, registered stays empty and the range is
        // still shown. If a name occurred twice, the last entry would win, since the loop runs to
        // the end.
        if (const ArchiveRegister read = m_archive.registeredRecorders(); read.ok) {
            for (const RegisteredRecorder& r : read.recorders)
                registered = r.name == recorder ? std::optional(r) : registered;
        }
        m_reports.originOfArchive(archive, registered);
        m_workspace.show(table, source, std::nullopt, profiles, recorder);
        m_model.setCurrentPage(kWorkspacePage);
    });
    // Profiles kept by "通道设置" judge the records on show at once when they are the same recorder's.
    m_archive.setProfilesHandler([this](const QString& recorder, const QVector<ProfileTimeline>& profiles) {
        // Records without a recorder name are left alone: two empty names would compare equal
        // although they identify nothing.
        if (!recorder.isEmpty() && recorder == m_workspace.recorder())
            m_workspace.setProfiles(profiles);
    });
    m_serialDevices.wire();
    m_site.wire();
    m_reports.wire();
}

// Each settings file is optional. Without a valid comm.set, m_line keeps its current value and the
// step ends before the port is touched; without a valid ModSet.set, the fields keep their start
// texts. Pages, channel count and timers are set in either case.
void MainController::Form_Load() {
    removeStaleSaves();
    SerialPortService& port = m_link.port();

    std::optional<CommSettings> comm;
    const QString commPath = m_env.filePath("comm.set");
    if (const auto content = readSettingsFile(m_model, commPath)) {
        comm = parseCommSet(*content);
        if (!comm)
            noteGarbled(m_model, commPath);
    }
    if (comm)
        m_line = *comm;

    const QString modPath = m_env.filePath("ModSet.set");
    std::optional<DeviceDefaults> defaults;
    if (const auto content = readSettingsFile(m_model, modPath)) {
        defaults = parseModSet(*content);
        if (!defaults)
            noteGarbled(m_model, modPath);
    }
    if (defaults) {
        // The type codes must be set before SetChannelLabels is given m_channels, otherwise the
        // labels would follow the previous types.
        m_channels.typeCodes = {defaults->sensor1Type, double(defaults->sensor2Type)};
        SetChannelLabels(m_model, m_channels);
        // The station the commands address is the one txtStationID shows, which the operator may change.
        m_model.setText("txtStationID", QString::number(defaults->stationAddress));
        // The defaults panel shows what ModSet.set holds, so that saving it unedited keeps the saved values.
        m_model.setText("txtSensor1type", QString::number(defaults->sensor1Type, 'g', 15));
        m_model.setText("txtSensor2type", QString::number(defaults->sensor2Type));
        m_model.setText("txtDoADDress", QString::number(defaults->stationAddress));
    }

    m_channels.channelCount = 2;
    m_model.setText("txtDataLength", "2");

    m_model.setCurrentPage(2);
    m_model.setCurrentInnerPage(1);
    m_model.timer2().stop();
    m_model.timer3().start(300);

    // Without comm.set there is no port to open: the window keeps its start texts and the port stays closed.
    if (!comm)
        return;

    port.setPortNumber(m_line.commPortNumber);
    port.discardInput();
    port.discardOutput();
    port.setReceiveThreshold(1);
    port.setSettings(QString::number(m_line.baudRate) + QStringLiteral(",N,8,1"));

    // A speed that Combo2 does not list leaves its selection as it was; the port still gets the
    // speed from m_line.
    const QStringList rates = m_model.items("Combo2");
    for (int i = 0; i < rates.size(); ++i) {
        if (rates.at(i).toInt() == m_line.baudRate) {
            m_model.setSelectedIndex("Combo2", i);
            break;
        }
    }

    // With the model's list COM1 to COM25, port 4 gives "COM4" at index 3. Selecting an entry in
    // the model runs no command, so Combo1_Click is called explicitly to open the port. A port
    // that is not listed is not opened here.
    const int portIndex = m_model.items("Combo1").indexOf(QStringLiteral("COM%1").arg(m_line.commPortNumber));
    if (portIndex >= 0) {
        m_model.setSelectedIndex("Combo1", portIndex);
        Combo1_Click();
    }
}

QStringList MainController::loadNotingAll() {
    QStringList notes;
    // The model emits noted synchronously, so the list is complete when Form_Load returns. The
    // lambda refers to the local list and must be disconnected before this function ends, or a
    // later note would write to a destroyed object.
    const QMetaObject::Connection collect =
        QObject::connect(&m_model, &MainModel::noted, [&notes](const QString& text) { notes << text; });
    Form_Load();
    QObject::disconnect(collect);
    return notes;
}

// Shows its own message on failure, so callers need not report again. The port status is refreshed
// on both paths.
bool MainController::openPort() {
    SerialPortService& port = m_link.port();
    QString reason;
    if (!port.open(&reason)) {
        m_portStatus.update();
        QString detail = QStringLiteral("%1: %2").arg(port.deviceName(), reason);
        if (const QString advice = portOpenAdvice(probePortAccess(port.deviceName())); !advice.isEmpty())
            detail += u'\n' + advice;
        // The main text is the same for every failure to open; the device name, the system's
        // reason and any advice go into the detail below it.
        m_model.showMessage({Texts::tr("System Information"), portInUse(), Message::Icon::Warning, detail});
        return false;
    }
    OpenOnComm();
    m_portStatus.update();
    return true;
}

void MainController::OpenOnComm() {
    m_link.port().setReceiveThreshold(1);
    // The port may lead to another recorder now.
    m_records.forgetCounters();
}

// Uses the position in the list as the port number: index 3 opens COM4, so the entries must stay
// in the order COM1, COM2 and so on. An open port is closed before its number changes. The choice
// applies to the port only; m_line and comm.set are left to cmdCom_Click.
void MainController::Combo1_Click() {
    SerialPortService& port = m_link.port();
    const int index = m_model.selectedIndex("Combo1");
    if (index < 0)
        return;
    if (port.isOpen())
        port.close();
    port.setPortNumber(index + 1);
    openPort();
}

void MainController::removeStaleSaves() const {
    for (const char* name : {"comm.set", "ModSet.set", "ports.set", "archive.set"})
        removeStaleTemporaries(m_env.filePath(QString::fromLatin1(name)));
    removeStaleWorkbookTemporaries(m_env.filePath(QStringLiteral("data")));
}

// Applies port and speed first and writes comm.set only after the port has opened, so a port that
// fails to open never replaces the saved one. m_line has taken the new values by then in either
// case.
void MainController::cmdCom_Click() {
    SerialPortService& port = m_link.port();
    if (port.isOpen())
        port.close();
    const int portIndex = m_model.selectedIndex("Combo1");
    if (portIndex >= 0)
        port.setPortNumber(portIndex + 1);
    // Read back from the port, so it is right both after a selection and when nothing is selected
    // and the port keeps its number.
    m_line.commPortNumber = qint16(port.portNumber());
    const int rateIndex = m_model.selectedIndex("Combo2");
    // Index 1 of the start list gives 19200 and thus the settings "19200,N,8,1"; without a
    // selection 9600 is used.
    m_line.baudRate = rateIndex >= 0 ? m_model.items("Combo2").at(rateIndex).toInt() : 9600;
    port.setSettings(QString::number(m_line.baudRate) + QStringLiteral(",N,8,1"));
    if (!openPort())
        return;

    const QString path = m_env.filePath("comm.set");
    QString error;
    if (!writeFileAtomically(path, commSetLine(m_line), &error)) {
        qCWarning(lcApp) << "cannot write" << path << error;
        m_model.showMessage({Texts::tr("System Information"),
                             Texts::tr("The serial settings could not be saved."), Message::Icon::Warning,
                             QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error)});
        return;
    }
    m_model.showMessage(
        {Texts::tr("System Prompted"), Texts::tr("Save successfully"), Message::Icon::None, {}});
}

// Checks all three inputs before anything changes, and each refusal returns with file, channels
// and fields untouched.
void MainController::cmdSaveSet_Click() {
    const auto refuse = [this](const QString& text) {
        m_model.showMessage({programTitle(), text, Message::Icon::None, {}});
    };
    const QString typeRange = Texts::tr("测点类型数最大为11， 请检查后再保存");
    const auto type1 = parseNumber(m_model.text("txtSensor1type"));
    const auto type2 = parseNumber(m_model.text("txtSensor2type"));
    const auto station = parseNumber(m_model.text("txtDoADDress"));
    if (!type1 || !type2 || !station) {
        refuse(Texts::tr("通道类型和设备地址必须是数字， 请检查后再保存"));
        return;
    }
    // Below the 16-bit range a type can neither be saved nor read back.
    constexpr double lowest = -32768;
    const auto belowRange = [&](const QString& channel, FieldName field) {
        refuse(Texts::tr("%1“%2”小于-32768，不是可保存的测点类型数， 请检查后再保存")
                   .arg(channel, trimSpaces(m_model.text(field))));
    };
    // Types are judged after rounding down, as they are saved: 11.9 counts as 11 and passes, 12 is
    // refused, and -32768.5 becomes -32769 and is refused as too low.
    if (std::floor(*type1) > 11) {
        refuse(typeRange);
        return;
    }
    if (std::floor(*type1) < lowest) {
        belowRange(Texts::tr("通道1类型"), FieldName("txtSensor1type"));
        return;
    }
    if (std::floor(*type2) > 11) {
        refuse(typeRange);
        return;
    }
    if (std::floor(*type2) < lowest) {
        belowRange(Texts::tr("通道2类型"), FieldName("txtSensor2type"));
        return;
    }
    // The station is compared before rounding: 0.5 and 250.5 are refused, while 249.9 passes and
    // is saved as 249.
    if (*station < 1 || *station > 250) {
        refuse(Texts::tr("设备地址最小值为1，最大为250，请检查后再保存"));
        return;
    }
    const auto whole1 = qint64(std::floor(*type1));
    const auto whole2 = qint64(std::floor(*type2));
    const auto wholeStation = qint64(std::floor(*station));

    const QString path = m_env.filePath("ModSet.set");
    QString error;
    // The file is written first. If that fails, the channel types, labels and station field keep
    // the values in use.
    if (!writeFileAtomically(path, modSetLine(whole1, whole2, wholeStation), &error)) {
        qCWarning(lcApp) << "cannot write" << path << error;
        m_model.showMessage({Texts::tr("系统提示"), Texts::tr("设备初始设置保存失败"), Message::Icon::Warning,
                             QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error)});
        return;
    }
    // The checks above keep the second type between -32768 and 11, so narrowing it to 16 bits
    // loses nothing.
    m_channels.typeCodes = {double(whole1), double(qint16(whole2))};
    m_model.setText("txtStationID", QString::number(wholeStation));
    SetChannelLabels(m_model, m_channels);
    m_model.showMessage({Texts::tr("系统提示"), Texts::tr("设备初始设置保存成功"), Message::Icon::None, {}});
}

// Reading and both timers stop before the port closes, so no timer tick starts new work on a
// closed port.
void MainController::shutdown() {
    m_records.stopReading();
    m_model.timer2().stop();
    m_model.timer3().stop();
    m_link.waiter().shutdown();
    m_link.port().close();
}

} // namespace kt
