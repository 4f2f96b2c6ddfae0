#include "model/mainmodel.h"

#include <algorithm>

#include <QLoggingCategory>

namespace kt {

Q_LOGGING_CATEGORY(lcModel, "kt.model")

MainModel::MainModel(QObject* parent)
    : QObject(parent) {
    // Page "实时采集"
    addField("txtStationID", "2");
    addField("txtStartID", "1");
    addField("txtFunID", "3");
    addField("txtDataLength", "2");
    addField("lblCounter", "0");
    addField("lblCicle", "0");
    // The channels' start captions, shown through shownCaption() as the types' are.
    addField("lblValue(0)", QT_TRANSLATE_NOOP("kt::MeasurementType", "温度"));
    addField("lblValue(1)", QT_TRANSLATE_NOOP("kt::MeasurementType", "湿度"));
    addField("txtValue1(0)", "0");
    addField("txtValue1(1)", "0");
    addField("lblUnit(0)", "℃");
    addField("lblUnit(1)", "℃");
    addField("txtTimerSet(0)", "1000");

    // Page "仪器设置"
    addField("Combo1", "COM4");
    for (int n = 1; n <= 25; ++n)
        field("Combo1").items << QStringLiteral("COM%1").arg(n);
    addField("Combo2", "9600");
    field("Combo2").items = {"9600", "19200", "38400"};
    addField("txtRecInt", "1");
    for (int i = 0; i <= 6; ++i)
        addField(QStringLiteral("txtTime(%1)").arg(i));
    field("txtTime(3)").visible = false;
    addField("txtDoADDress", "1");
    addField("txtSensor1type", "3");
    addField("txtSensor2type", "2");
    // The recorder's clock against this computer's, after a clock read.
    addField("lblClockOffset");
    // Serial devices found by "检测串口", in a frame hidden until the first detection.
    // The register's recorders, on the settings page and on the records page: picking one sets the port,
    // the station and the channel types.
    addField("cboRecorder(0)");
    addField("cboRecorder(1)");
    // "扫描站号": its progress ("asked/total"), its outcome, and the stations that answered, each checked to
    // be registered or not.
    addField("prgBusScan", "0/0");
    addField("lblBusScan");
    addField("lstScanStations");
    field("lstScanStations").checkable = true;
    addField("FrameDevices");
    field("FrameDevices").visible = false;
    addField("lstSerialDevices");
    // The site named in the reports (site.set).
    addField("txtSite");
    addField("Label10",
             tr("测点类型： 0-土壤温度 1-环境温度 2-环境湿度 3-土壤水分 4-光照度 5-二氧化碳 6-电压 7-电流 "
                "8-酸碱度 9-氨气 10-硫化氢 11-氧气 12-pm2.5 13-土壤温度PT100"));

    // Page "记录操作"
    addField("txtRecord", "0");
    addField("txtRecPoint", "0");
    addField("txtRecPages", "0");
    addField("lblSearchAdd", "0");
    addField("txtRecCount", "1");
    addField("txtReceive");
    addField("txtHaveDone");
    addField("PicCounter");
    field("PicCounter").visible = false;
    addField("Label5(0)", tr("已处理"));
    addField("Label4(3)", " ");
    addField("lblCountIC", "0");
    // The time the page or item download still needs, beside the bar.
    addField("lblTimeLeft");
    addField("Label21", tr("系统正在读取并转换数据，请耐心等待..."));
    // The fast download's progress bar ("done/total" blocks) and its line of figures.
    addField("prgFastRead", "0/0");
    field("prgFastRead").visible = false;
    addField("lblFastRead");

    // Panel "档案": the recorder's name for the port and station in use, storing after every pass, and
    // the archive range to browse.
    addField("txtRecorderName");
    addField("chkArchiveAfterPass", "0");
    // The archived recorders to browse, each with its first and last record time.
    addField("cboArchiveRecorder");
    addField("txtArchiveFrom");
    addField("txtArchiveTo");
    addField("lblArchiveState");
    addField("txtArchivePassword");
    field("txtArchivePassword").visible = false;

    // Panel "命令状态"
    addField("txtCommand");
    addField("txtState");

    // Status bar: the serial port, its device and speed, and whether it is open.
    addField("lblPortState", tr("串口未打开"));

    m_timer2.setObjectName("Timer2");
    m_timer2.setInterval(3000);
    m_timer3.setObjectName("Timer3");
    m_timer3.setInterval(300);
}

void MainModel::addField(const QString& name, const QString& text) {
    Field f;
    f.text = text;
    m_fields.insert(name, f);
    m_order << name;
}

bool MainModel::hasField(const QString& name) const {
    return m_fields.contains(name);
}

MainModel::Field& MainModel::field(const QString& name) {
    auto it = m_fields.find(name);
    Q_ASSERT_X(it != m_fields.end(), "MainModel::field", qPrintable(name));
    if (it == m_fields.end()) {
        qCCritical(lcModel) << "no such field" << name;
        it = m_fields.insert(name, Field());
    }
    return *it;
}

const MainModel::Field& MainModel::field(const QString& name) const {
    static const Field none;
    const auto it = m_fields.constFind(name);
    Q_ASSERT_X(it != m_fields.constEnd(), "MainModel::field", qPrintable(name));
    return it == m_fields.constEnd() ? none : *it;
}

QString MainModel::text(const QString& name) const {
    return field(name).text;
}

void MainModel::setText(const QString& name, const QString& value) {
    Field& f = field(name);
    if (f.text == value)
        return;
    f.text = value;
    emit textChanged(name, f.text);
}

void MainModel::appendText(const QString& name, const QString& chunk) {
    if (chunk.isEmpty())
        return;
    field(name).text.append(chunk);
    emit textAppended(name, chunk);
}

bool MainModel::isVisible(const QString& name) const {
    return field(name).visible;
}

void MainModel::setVisible(const QString& name, bool visible) {
    Field& f = field(name);
    if (f.visible == visible)
        return;
    f.visible = visible;
    emit visibilityChanged(name, visible);
}

QStringList MainModel::fieldNames() const {
    return m_order;
}

QStringList MainModel::items(const QString& name) const {
    return field(name).items;
}

int MainModel::selectedIndex(const QString& name) const {
    return field(name).selected;
}

void MainModel::setSelectedIndex(const QString& name, int index) {
    Field& f = field(name);
    if (index < 0 || index >= f.items.size())
        index = -1;
    f.selected = index;
    if (index >= 0)
        f.text = f.items.at(index);
    emit selectionChanged(name, index);
    emit textChanged(name, f.text);
}

void MainModel::setItems(const QString& name, const QStringList& items) {
    Field& f = field(name);
    f.items = items;
    f.selected = -1;
    f.checked.clear();
    emit itemsChanged(name, items);
}

bool MainModel::isCheckable(const QString& name) const {
    return field(name).checkable;
}

QList<int> MainModel::checkedRows(const QString& name) const {
    return field(name).checked;
}

void MainModel::setCheckedRows(const QString& name, QList<int> rows) {
    Field& f = field(name);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([&f](int row) { return row < 0 || row >= f.items.size(); });
    if (f.checked == rows)
        return;
    f.checked = rows;
    emit checkedRowsChanged(name, f.checked);
}

QString MainModel::toolTip(const QString& name) const {
    return field(name).toolTip;
}

void MainModel::setToolTip(const QString& name, const QString& text) {
    Field& f = field(name);
    if (f.toolTip == text)
        return;
    f.toolTip = text;
    emit toolTipChanged(name, text);
}

bool MainModel::isStale(const QString& name) const {
    return field(name).stale;
}

void MainModel::setStale(const QString& name, bool stale) {
    Field& f = field(name);
    if (f.stale == stale)
        return;
    f.stale = stale;
    emit staleChanged(name, stale);
}

void MainModel::setCommandEnabled(const QString& name, bool enabled) {
    if (isCommandEnabled(name) == enabled)
        return;
    if (enabled)
        m_disabledCommands.remove(name);
    else
        m_disabledCommands.insert(name);
    emit commandEnabledChanged(name, enabled);
}

void MainModel::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

void MainModel::setProgress(int done, int total) {
    if (m_progressDone == done && m_progressTotal == total)
        return;
    m_progressDone = done;
    m_progressTotal = total;
    emit progressChanged(done, total);
}

void MainModel::setCurrentPage(int page) {
    if (m_page == page)
        return;
    m_page = page;
    emit currentPageChanged(page);
}

void MainModel::setCurrentInnerPage(int page) {
    if (m_innerPage == page)
        return;
    m_innerPage = page;
    emit currentInnerPageChanged(page);
}

void MainModel::bringToFront(Indicator indicator) {
    if (m_indicator == indicator)
        return;
    m_indicator = indicator;
    emit indicatorChanged(indicator);
}

void MainModel::setCommand(const QString& name, std::function<void()> handler) {
    m_commands.emplace(name, std::move(handler));
}

bool MainModel::hasCommand(const QString& name) const {
    return m_commands.contains(name);
}

void MainModel::trigger(const QString& name) {
    if (!isCommandEnabled(name)) {
        qCDebug(lcModel) << "command disabled while it runs:" << name;
        return;
    }
    // A copy: the handler may run for seconds and process events that replace the table entry.
    const auto handler = m_commands.value(name);
    if (handler)
        handler();
    else
        qCDebug(lcModel) << "command not wired:" << name;
}

void MainModel::showMessage(const Message& message) {
    emit messageRaised(message);
}

Answer MainModel::ask(const Question& question) {
    if (!m_answerer) {
        qCInfo(lcModel) << "question without anyone to answer it, taken as No:" << question.text;
        return Answer::No;
    }
    // A copy: the answerer runs a modal loop in which the model may be rewired.
    const Answerer answerer = m_answerer;
    return answerer(question);
}

void MainModel::note(const QString& text) {
    m_lastNote = text;
    m_lastNoteTime = QDateTime::currentDateTime();
    emit noted(text);
}

void MainModel::clearNote() {
    m_lastNote.clear();
    emit noteCleared();
}

} // namespace kt
