#include "app/mainmodel.h"

#include <algorithm>

#include <QLoggingCategory>

namespace kt {

Q_LOGGING_CATEGORY(lcModel, "kt.model")

MainModel::MainModel(QObject* parent)
    : QObject(parent) {
    // Page "实时采集"
    field("txtStationID").text = "2";
    field("txtStartID").text = "1";
    field("txtFunID").text = "3";
    field("txtDataLength").text = "2";
    field("lblCounter").text = "0";
    field("lblCicle").text = "0";
    // The channels' start captions, shown through shownCaption() as the types' are.
    field("lblValue(0)").text = QT_TRANSLATE_NOOP("kt::MeasurementType", "温度");
    field("lblValue(1)").text = QT_TRANSLATE_NOOP("kt::MeasurementType", "湿度");
    field("txtValue1(0)").text = "0";
    field("txtValue1(1)").text = "0";
    field("lblUnit(0)").text = "℃";
    field("lblUnit(1)").text = "℃";
    field("txtTimerSet(0)").text = "1000";

    // Page "仪器设置"
    field("Combo1").text = "COM4";
    for (int n = 1; n <= 25; ++n)
        field("Combo1").items << QStringLiteral("COM%1").arg(n);
    field("Combo2").text = "9600";
    field("Combo2").items = {"9600", "19200", "38400"};
    field("txtRecInt").text = "1";
    field("txtTime(3)").visible = false;
    field("txtDoADDress").text = "1";
    field("txtSensor1type").text = "3";
    field("txtSensor2type").text = "2";
    // "lblClockOffset": the recorder's clock against this computer's, after a clock read.
    // "cboRecorder(0)", "cboRecorder(1)": the register's recorders, on the settings page and on the records
    // page: picking one sets the port, the station and the channel types.
    // "扫描站号": its progress ("asked/total"), its outcome, and the stations that answered, each checked to
    // be registered or not.
    field("prgBusScan").text = "0/0";
    field("lstScanStations").checkable = true;
    // "FrameDevices", "lstSerialDevices": serial devices found by "检测串口", in a frame hidden until the
    // first detection.
    field("FrameDevices").visible = false;
    // "txtSite": the site named in the reports (site.set).
    field("Label10").text =
        tr("测点类型： 0-土壤温度 1-环境温度 2-环境湿度 3-土壤水分 4-光照度 5-二氧化碳 6-电压 7-电流 "
           "8-酸碱度 9-氨气 10-硫化氢 11-氧气 12-pm2.5 13-土壤温度PT100");

    // Page "记录操作"
    field("txtRecord").text = "0";
    field("txtRecPoint").text = "0";
    field("txtRecPages").text = "0";
    field("lblSearchAdd").text = "0";
    field("txtRecCount").text = "1";
    field("PicCounter").visible = false;
    field("Label5(0)").text = tr("已处理");
    field("Label4(3)").text = " ";
    field("lblCountIC").text = "0";
    // "lblTimeLeft": the time the page or item download still needs, beside the bar.
    field("Label21").text = tr("系统正在读取并转换数据，请耐心等待...");
    // The fast download's progress bar ("done/total" blocks) and, in "lblFastRead", its line of figures.
    field("prgFastRead").text = "0/0";
    field("prgFastRead").visible = false;

    // Panel "档案": the recorder's name for the port and station in use, storing after every pass, and
    // the archive range to browse.
    field("chkArchiveAfterPass").text = "0";
    // "cboArchiveRecorder": the archived recorders to browse, each with its first and last record time.
    field("txtArchivePassword").visible = false;

    // Status bar: the serial port, its device and speed, and whether it is open.
    field("lblPortState").text = tr("串口未打开");

    m_timer2.setObjectName("Timer2");
    m_timer2.setInterval(3000);
    m_timer3.setObjectName("Timer3");
    m_timer3.setInterval(300);
}

QString MainModel::text(FieldName name) const {
    return field(name).text;
}

void MainModel::setText(FieldName name, const QString& value) {
    Field& f = field(name);
    if (f.text == value)
        return;
    f.text = value;
    emit textChanged(name.toString(), f.text);
}

void MainModel::appendText(FieldName name, const QString& chunk) {
    if (chunk.isEmpty())
        return;
    field(name).text.append(chunk);
    emit textAppended(name.toString(), chunk);
}

bool MainModel::isVisible(FieldName name) const {
    return field(name).visible;
}

void MainModel::setVisible(FieldName name, bool visible) {
    Field& f = field(name);
    if (f.visible == visible)
        return;
    f.visible = visible;
    emit visibilityChanged(name.toString(), visible);
}

QStringList MainModel::items(FieldName name) const {
    return field(name).items;
}

int MainModel::selectedIndex(FieldName name) const {
    return field(name).selected;
}

void MainModel::setSelectedIndex(FieldName name, int index) {
    Field& f = field(name);
    if (index < 0 || index >= f.items.size())
        index = -1;
    f.selected = index;
    if (index >= 0)
        f.text = f.items.at(index);
    emit selectionChanged(name.toString(), index);
    emit textChanged(name.toString(), f.text);
}

void MainModel::setItems(FieldName name, const QStringList& items) {
    Field& f = field(name);
    f.items = items;
    f.selected = -1;
    f.checked.clear();
    emit itemsChanged(name.toString(), items);
}

bool MainModel::isCheckable(FieldName name) const {
    return field(name).checkable;
}

QList<int> MainModel::checkedRows(FieldName name) const {
    return field(name).checked;
}

void MainModel::setCheckedRows(FieldName name, QList<int> rows) {
    Field& f = field(name);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([&f](int row) { return row < 0 || row >= f.items.size(); });
    if (f.checked == rows)
        return;
    f.checked = rows;
    emit checkedRowsChanged(name.toString(), f.checked);
}

QString MainModel::toolTip(FieldName name) const {
    return field(name).toolTip;
}

void MainModel::setToolTip(FieldName name, const QString& text) {
    Field& f = field(name);
    if (f.toolTip == text)
        return;
    f.toolTip = text;
    emit toolTipChanged(name.toString(), text);
}

bool MainModel::isStale(FieldName name) const {
    return field(name).stale;
}

void MainModel::setStale(FieldName name, bool stale) {
    Field& f = field(name);
    if (f.stale == stale)
        return;
    f.stale = stale;
    emit staleChanged(name.toString(), stale);
}

bool MainModel::isMarked(FieldName name) const {
    return field(name).marked;
}

void MainModel::setMarked(FieldName name, bool marked) {
    Field& f = field(name);
    if (f.marked == marked)
        return;
    f.marked = marked;
    emit markedChanged(name.toString(), marked);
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
