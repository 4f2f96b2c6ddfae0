/*
 * Ties the archive's register of recorders to the port, speed and station chosen in the window,
 * and scans a line for stations to register. refreshRegister rebuilds m_register and both recorder
 * lists in one order, so a list row is an index into m_register. pickRecorder carries an entry
 * into the window, the line settings and the channel setup, while changes of port or station made
 * elsewhere lead back to the lists through showRegisterSelection. scanBus keeps the stations found
 * with the port and speed they answered on, and registerScanned later builds register entries from
 * exactly those.
 */
#include "app/sitecommands.h"

#include "app/archivecommands.h"
#include "app/channellabels.h"
#include "app/deviceclock.h"
#include "app/mainmodel.h"
#include "link/link.h"
#include "model/measurementtypes.h"
#include "model/numbertext.h"
#include "model/settingsfiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSerialPortInfo>

#include <algorithm>
#include <numeric>
#include <tuple>
#include <utility>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::SiteCommands)
};

constexpr FieldName kPortList{"Combo1"};
constexpr FieldName kRateList{"Combo2"};
constexpr FieldName kStation{"txtStationID"};
constexpr FieldName kFound{"lstScanStations"};
constexpr int kLists = 2;

FieldName listName(int list) {
    return FieldArray("cboRecorder").at(std::size_t(list));
}

// Takes COM and a number without a leading zero, ignoring case and outer spaces: " com12 " gives
// 12, while "COM0", "COM01" and a device path give nothing.
std::optional<int> portNumberOfEntry(const QString& entry) {
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = com.match(entry.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

QString foundLine(const FoundStation& f) {
    const QString interval = f.intervalSeconds ? Texts::tr("%1 秒").arg(*f.intervalSeconds) : Texts::tr("无");
    const QString offset = f.offsetSeconds() ? clockOffsetText(*f.offsetSeconds()) : Texts::tr("时钟无效");
    return Texts::tr("站号 %1：记录 %2 条，间隔 %3，%4")
        .arg(QString::number(f.station), QString::number(f.records), interval, offset);
}

// A port's place in the register's lists: its text before a closing number, then that number.
std::pair<QString, qint64> portOrder(const QString& port) {
    // The lazy first group leaves the whole closing run of digits to the second, so "COM10"
    // becomes ("COM", 10) and sorts after ("COM", 2). The limit of 15 digits keeps the number
    // within qint64.
    static const QRegularExpression numbered(QStringLiteral("^(.*?)([0-9]{1,15})$"));
    const QRegularExpressionMatch match = numbered.match(port);
    // Without a closing number the port gets -1 and so comes before numbered ports with the same
    // text.
    if (!match.hasMatch())
        return {port, -1};
    return {match.captured(1), match.captured(2).toLongLong()};
}

} // namespace

SiteCommands::SiteCommands(MainModel& model, Link& link, ArchiveCommands& archive, ChannelSetup& channels,
                           CommSettings& line, std::function<void()> selectPort)
    : m_model(model)
    , m_channels(channels)
    , m_line(line)
    , m_link(link)
    , m_archive(archive)
    , m_selectPort(std::move(selectPort)) {}

void SiteCommands::wire() {
    for (int list = 0; list < kLists; ++list)
        m_model.setCommand(listName(list).toString(), [this, list] { pickRecorder(list); });
    // The register is read as a list opens, so that it shows what other PCs registered meanwhile.
    m_model.setCommand("cboRecorder_DropDown", [this] { refreshRegister(); });
    m_model.setCommand("cmdBusScan", [this] { scanBus(); });
    m_model.setCommand("cmdStopScan", [this] { stopScan(); });
    m_model.setCommand("cmdScanRegister", [this] { registerScanned(); });
    m_model.setVisible("prgBusScan", false);
    m_archive.setRegisteredName(
        [this](const RecorderKey& key, QString* error) { return registeredNameAt(key, error); });

    // Changes made by pickRecorder itself are skipped. Halfway through a pick the new port is
    // paired with the old station, which could match another entry or none and move the lists off
    // the one picked.
    QObject::connect(&m_model, &MainModel::selectionChanged, &m_receiver, [this](const QString& name, int) {
        if (name == kPortList.toString() && !m_picking)
            showRegisterSelection();
    });
    QObject::connect(&m_model, &MainModel::textChanged, &m_receiver,
                     [this](const QString& name, const QString&) {
                         if (name == kStation.toString() && !m_picking)
                             showRegisterSelection();
                     });
}

void SiteCommands::tell(const QString& text, const QString& informative) {
    m_model.showMessage(Message{Texts::tr("系统提示"), text, Message::Icon::Warning, informative});
}

// A COMn name counts only if the port list offers it. Other text is compared with the device each
// listed number stands for, and the first match wins: with COM3 mapped to /dev/ttyUSB0,
// "/dev/ttyUSB0" gives 3.
std::optional<int> SiteCommands::portNumberOf(const QString& port) const {
    const QStringList entries = m_model.items(kPortList);
    if (const auto number = portNumberOfEntry(port)) {
        if (entries.contains(QStringLiteral("COM%1").arg(*number)))
            return number;
        return std::nullopt;
    }
    for (const QString& entry : entries) {
        const auto number = portNumberOfEntry(entry);
        if (number && m_link.port().deviceFor(*number) == port.trimmed())
            return number;
    }
    return std::nullopt;
}

int SiteCommands::registeredIndexInUse() const {
    const int selected = m_model.selectedIndex(kPortList);
    // The port selected in the list comes first; with none selected, the port number of the serial
    // service stands in.
    const std::optional<int> port = selected >= 0 ? portNumberOfEntry(m_model.items(kPortList).at(selected))
                                                  : std::optional<int>(m_link.port().portNumber());
    const auto station = wholePart(m_model.text(kStation));
    if (!port || !station)
        return -1;
    for (qsizetype i = 0; i < m_register.size(); ++i) {
        // port holds a value here, so an entry whose port has no number in the list can't match.
        // Of several entries for the same port and station the first is taken.
        if (m_register.at(i).station == *station && portNumberOf(m_register.at(i).port) == port)
            return int(i);
    }
    return -1;
}

// Sets *error only when the register cannot be read. A missing archive and an unregistered
// recorder both give nullopt and leave *error alone, so the caller can tell "no name" from a
// failure.
std::optional<QString> SiteCommands::registeredNameAt(const RecorderKey& key, QString* error) {
    if (!m_archive.archiveExists())
        return std::nullopt;
    const ArchiveRegister read = m_archive.registeredRecorders();
    if (!read.ok) {
        *error = read.error;
        return std::nullopt;
    }
    for (const RegisteredRecorder& r : read.recorders) {
        if (r.station == key.station && portNumberOf(r.port) == key.port)
            return r.name;
    }
    return std::nullopt;
}

void SiteCommands::showRegisterSelection() {
    const int index = registeredIndexInUse();
    for (int list = 0; list < kLists; ++list) {
        m_model.setSelectedIndex(listName(list), index);
        if (index < 0)
            m_model.setText(listName(list), {});
    }
}

void SiteCommands::refreshRegister() {
    const ArchiveRegister read = m_archive.registeredRecorders();
    // A failed read leaves m_register and the lists as they were, still matching each other.
    if (!read.ok) {
        m_model.note(Texts::tr("登记的记录仪无法读取：%1").arg(read.error));
        return;
    }
    // In the order of the line: by port (COM2 before COM10), then by station, then by name.
    QVector<qsizetype> order(read.recorders.size());
    // Indexes are sorted instead of the recorders, because latestClock is matched to
    // read.recorders by position and would lose its pairing otherwise.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const RegisteredRecorder& x = read.recorders.at(a);
        const RegisteredRecorder& y = read.recorders.at(b);
        return std::tuple(portOrder(x.port), x.station, x.name) <
               std::tuple(portOrder(y.port), y.station, y.name);
    });
    m_register.clear();
    QStringList entries;
    for (const qsizetype i : std::as_const(order)) {
        const RegisteredRecorder& r = read.recorders.at(i);
        // Filled in step with entries; pickRecorder and showRegisterSelection depend on the two
        // having the same order.
        m_register << r;
        // A recorder beyond the end of latestClock is listed without a zone, like one whose clock
        // setting is absent.
        const std::optional<ClockSetting> clock =
            i < read.latestClock.size() ? read.latestClock.at(i) : std::nullopt;
        entries << (clock ? Texts::tr("%1（%2，%3号站，%4）")
                                .arg(r.name, r.port, QString::number(r.station),
                                     clockZoneText(clock->offsetSeconds))
                          : Texts::tr("%1（%2，%3号站）").arg(r.name, r.port, QString::number(r.station)));
    }
    for (int list = 0; list < kLists; ++list)
        m_model.setItems(listName(list), entries);
    showRegisterSelection();
}

// Applies a register entry in a fixed order: speed, port, station, channel types, then the
// recorder's name. Nothing is changed in the line or channel setup when the entry's port has no
// number in the port list.
void SiteCommands::pickRecorder(int list) {
    const int index = m_model.selectedIndex(listName(list));
    if (index < 0 || index >= m_register.size())
        return;
    // A copy, so the steps below do not depend on m_register staying unchanged while they run.
    const RegisteredRecorder recorder = m_register.at(index);
    const auto port = portNumberOf(recorder.port);
    if (!port) {
        // The list already shows the entry just picked, so it is set back to the recorder of the
        // port and station still in use.
        showRegisterSelection();
        tell(Texts::tr("“%1”的端口 %2 不在串口号列表中，请先用“检测串口”把它设为一个串口号的设备")
                 .arg(recorder.name, recorder.port));
        return;
    }
    m_picking = true;
    SerialPortService& service = m_link.port();
    // The speed goes into the list, the line settings and the service before m_selectPort runs, so
    // the port selection finds the new one in place; 9600 becomes "9600,N,8,1".
    showRate(recorder.baud);
    m_line.baudRate = recorder.baud;
    service.setSettings(QString::number(recorder.baud) + QStringLiteral(",N,8,1"));
    const int portIndex = int(m_model.items(kPortList).indexOf(QStringLiteral("COM%1").arg(*port)));
    // The port is selected again only if the list, the service's number or its open state
    // disagrees. Picking another recorder on the same open port skips this.
    if (m_model.selectedIndex(kPortList) != portIndex || service.portNumber() != *port || !service.isOpen()) {
        m_model.setSelectedIndex(kPortList, portIndex);
        m_selectPort();
    }
    // Another recorder: what was read from the one before, and the archive's word on it, do not stand for it.
    if (m_model.text(kStation) != QString::number(recorder.station) ||
        m_model.text("txtRecorderName") != recorder.name) {
        for (const FieldName field : {FieldName("txtRecord"), FieldName("txtRecPoint"),
                                      FieldName("txtRecPages"), FieldName("lblArchiveState")})
            m_model.setText(field, {});
    }
    m_model.setText(kStation, QString::number(recorder.station));
    // A negative type leaves that channel's present code as it is. The labels are set after both
    // codes, since they are made from the whole setup.
    if (recorder.type0 >= 0)
        m_channels.typeCodes[0] = recorder.type0;
    if (recorder.type1 >= 0)
        m_channels.typeCodes[1] = qint16(recorder.type1);
    SetChannelLabels(m_model, m_channels);
    m_model.setText("txtRecorderName", recorder.name);
    m_archive.chooseArchivedRecorder(recorder.name);
    m_picking = false;
    // Puts both lists on the picked entry, including the one the pick was not made in.
    for (int other = 0; other < kLists; ++other)
        m_model.setSelectedIndex(listName(other), index);
    m_model.note(Texts::tr("已选登记的记录仪“%1”：COM%2，%3号站，%4 bit/s")
                     .arg(recorder.name, QString::number(*port), QString::number(recorder.station),
                          QString::number(recorder.baud)));
}

void SiteCommands::showRate(int baud) {
    QStringList rates = m_model.items(kRateList);
    const QString text = QString::number(baud);
    if (!rates.contains(text) && QSerialPortInfo::standardBaudRates().contains(baud)) {
        // Finds the first listed speed above the new one. With 9600, 19200 and 38400 listed, 57600
        // finds none and goes to the end, and 14400 would go before 19200.
        const auto at =
            std::find_if(rates.cbegin(), rates.cend(), [baud](const QString& r) { return r.toInt() > baud; });
        rates.insert(at - rates.cbegin(), text);
        m_model.setItems(kRateList, rates);
    }
    // A speed no serial port offers shows none chosen rather than another speed.
    m_model.setSelectedIndex(kRateList, int(rates.indexOf(text)));
}

// The selected speed wins, then the line's own rate if positive, then 9600. The middle step
// matters after showRate has left no speed selected.
int SiteCommands::baudInUse() const {
    const int rate = m_model.selectedIndex(kRateList);
    if (rate >= 0)
        return m_model.items(kRateList).at(rate).toInt();
    return m_line.baudRate > 0 ? int(m_line.baudRate) : 9600;
}

// Only raises the flag that the running scan queries through options.stop; the stations found up
// to then are still listed.
void SiteCommands::stopScan() {
    m_stop = true;
}

void SiteCommands::scanBus() {
    if (m_link.busy()) {
        // The link notes the refusal of the command.
        const auto refused = m_link.beginCommand(Texts::tr("扫描站号"));
        return;
    }
    // Empty: the scan's own wait for the speed; else whole milliseconds.
    const QString waitText = m_model.text("txtScanTimeout").trimmed();
    std::optional<int> waitMs;
    if (!waitText.isEmpty()) {
        bool ok = false;
        const int ms = waitText.toInt(&ok);
        // Text such as "1.5", zero and negative numbers are refused before anything of the last
        // scan is cleared.
        if (!ok || ms < 1 || ms > BusScan::kLongestTimeoutMs) {
            tell(Texts::tr("每站等待应为 1 到 %1 的整数毫秒，或留空").arg(BusScan::kLongestTimeoutMs),
                 waitText);
            return;
        }
        waitMs = ms;
    }
    // Read afresh before the scan, so that foundLines marks the stations found against the current
    // register.
    refreshRegister();
    m_stop = false;
    m_found.clear();
    // Port and speed are kept with the result because the operator may select others before
    // registering; registerScanned must use the ones the stations answered on.
    m_foundPort = m_link.port().portNumber();
    m_foundBaud = baudInUse();
    m_model.setItems(kFound, {});
    // Both ends are asked: 1 to 247 makes 247 stations.
    const int total = m_scanTo - m_scanFrom + 1;
    m_model.setText("prgBusScan", QStringLiteral("0/%1").arg(total));
    m_model.setVisible("prgBusScan", true);
    m_model.setText("lblBusScan", Texts::tr("正在扫描 COM%1 的站号 %2 到 %3（%4 bit/s）")
                                      .arg(QString::number(m_foundPort), QString::number(m_scanFrom),
                                           QString::number(m_scanTo), QString::number(m_foundBaud)));
    // Both commands stay disabled while the scan runs, since m_found is empty until it returns and
    // a second scan would reset the state of the first. They are enabled again however the scan
    // ended.
    m_model.setCommandEnabled("cmdBusScan", false);
    m_model.setCommandEnabled("cmdScanRegister", false);

    BusScan scan(m_link);
    BusScan::Options options;
    options.from = m_scanFrom;
    options.to = m_scanTo;
    options.baud = m_foundBaud;
    options.timeoutMs = waitMs;
    options.progress = [this](int asked, int all) {
        m_model.setText("prgBusScan", QStringLiteral("%1/%2").arg(asked).arg(all));
    };
    options.stop = [this] { return m_stop; };
    QElapsedTimer clock;
    clock.start();
    const BusScanResult result = scan.run(options);
    const double seconds = double(clock.elapsed()) / 1000.0;
    m_model.setCommandEnabled("cmdBusScan", true);
    m_model.setCommandEnabled("cmdScanRegister", true);
    m_model.setVisible("prgBusScan", false);

    m_found = result.found;
    QList<int> chosen;
    const QStringList lines = foundLines(&chosen);
    m_model.setItems(kFound, lines);
    // The rows to check refer to the new lines, so they are set after setItems.
    m_model.setCheckedRows(kFound, chosen);

    QString outcome = Texts::tr("扫描站号 %1 到 %2：%3 台应答，用时 %4 秒")
                          .arg(QString::number(m_scanFrom), QString::number(m_scanTo),
                               QString::number(m_found.size()), QString::number(seconds, 'f', 1));
    if (result.stopped)
        outcome += Texts::tr("（已停止，扫描了 %1 个站号）").arg(result.asked);
    m_model.setText("lblBusScan", outcome);
    m_model.note(outcome);
    if (result.portLost)
        tell(Texts::tr("串口未打开或已断开，扫描未完成"), m_link.port().deviceName());
}

// Returns one line per entry of m_found in the same order, which lets registerScanned use checked
// rows as indexes. unregistered may be null when only the text is wanted.
QStringList SiteCommands::foundLines(QList<int>* unregistered) const {
    QStringList lines;
    for (qsizetype row = 0; row < m_found.size(); ++row) {
        const FoundStation& f = m_found.at(row);
        QString line = foundLine(f);
        const auto registered = std::find_if(m_register.cbegin(), m_register.cend(), [&](const auto& r) {
            // Port and station must both match, because the same station number can be in use on
            // another port.
            return r.station == f.station && portNumberOf(r.port) == m_foundPort;
        });
        if (registered != m_register.cend())
            line += Texts::tr("（已登记为“%1”）").arg(registered->name);
        else if (unregistered)
            *unregistered << int(row);
        lines << line;
    }
    return lines;
}

// Turns the checked scan rows into register entries and hands them to the archive in one call. The
// channel types come from the current channel setup and are therefore the same for all of them.
void SiteCommands::registerScanned() {
    QList<RegisteredRecorder> added;
    for (const int row : m_model.checkedRows(kFound)) {
        if (row >= m_found.size())
            continue;
        const FoundStation& f = m_found.at(row);
        RegisteredRecorder recorder;
        recorder.name = m_archive.recorderNameFor({m_foundPort, f.station});
        // Stores the device the port number stands for, which portNumberOf can turn back into a
        // number of the list.
        recorder.port = m_link.port().deviceFor(m_foundPort);
        recorder.station = f.station;
        recorder.baud = m_foundBaud;
        recorder.type0 = int(m_channels.typeCodes[0]);
        recorder.type1 = int(m_channels.typeCodes[1]);
        // A recorder registered again keeps the limits profile it was given.
        for (const RegisteredRecorder& known : m_register) {
            if (known.name == recorder.name)
                recorder.profile = known.profile;
        }
        added << recorder;
    }
    if (added.isEmpty()) {
        tell(Texts::tr("请先在扫描结果中勾选要登记的站号"));
        return;
    }
    QString error;
    if (!m_archive.registerRecorders(added, &error)) {
        tell(Texts::tr("记录仪未能登记到档案"), error);
        // Shows what the archive really holds after the failed call.
        refreshRegister();
        return;
    }
    refreshRegister();
    QStringList names;
    for (const RegisteredRecorder& r : added)
        names << r.name;
    const QString done = Texts::tr("已登记到档案：%1").arg(names.join(Texts::tr("、")));
    m_model.setText("lblBusScan", done);
    m_model.note(done);
    // Built after refreshRegister, so that the lines now carry the names just registered.
    m_model.setItems(kFound, foundLines(nullptr));
}

} // namespace kt
