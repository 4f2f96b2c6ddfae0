#include "app/deviceclock.h"

#include "app/linkpresenter.h"
#include "app/mainmodel.h"
#include "device/deviceservice.h"
#include "link/link.h"
#include "model/numbertext.h"
#include "model/programenvironment.h"
#include "session/recorderstate.h"

#include <QCoreApplication>

#include <cstdlib>
#include <optional>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::DeviceClock)
};
FieldName timeField(int i) {
    return FieldArray("txtTime").at(i);
}

// The unit label beside each field; the hidden weekday has none of its own.
const std::array<QString, 7>& fieldNames() {
    static const std::array<QString, 7> names{
        Texts::tr("秒"), Texts::tr("分"), Texts::tr("时"), Texts::tr("星期"),
        Texts::tr("日"), Texts::tr("月"), Texts::tr("年"),
    };
    return names;
}

constexpr int kWeekday = 3;

// One or two decimal digits: read as hexadecimal they are the BCD byte the recorder expects.
std::optional<std::uint8_t> bcdByte(const QString& text) {
    const QString t = trimSpaces(text);
    if (t.isEmpty() || t.size() > 2)
        return std::nullopt;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return std::uint8_t(t.toUInt(nullptr, 16));
}
} // namespace

void showClockReply(MainModel& model, const QByteArray& reply) {
    const auto bytes = clockReplyBytes(reply);
    for (int i = 0; i < 7; ++i) {
        if (const auto b = bytes.at(i))
            model.setText(timeField(i), QString::number(*b, 16).toUpper());
    }
}

namespace {
constexpr FieldName kOffsetField{"lblClockOffset"};

// While a command of several seconds runs, its button is disabled and the cursor busy.
class LongCommand {
public:
    LongCommand(MainModel& model, const QString& command)
        : m_model(model)
        , m_command(command) {
        m_model.setCommandEnabled(m_command, false);
        m_model.setBusy(true);
    }
    ~LongCommand() {
        m_model.setBusy(false);
        m_model.setCommandEnabled(m_command, true);
    }
    LongCommand(const LongCommand&) = delete;
    LongCommand& operator=(const LongCommand&) = delete;

private:
    MainModel& m_model;
    QString m_command;
};
} // namespace

QString clockOffsetText(qint64 seconds) {
    if (seconds == 0)
        return Texts::tr("仪器与电脑时间一致");
    qint64 rest = seconds < 0 ? -seconds : seconds;
    QStringList pieces;
    const std::pair<qint64, QString> units[] = {
        {86400, Texts::tr("天")}, {3600, Texts::tr("小时")}, {60, Texts::tr("分")}};
    for (const auto& [size, unit] : units) {
        if (rest >= size || !pieces.isEmpty())
            pieces << QStringLiteral("%1 %2").arg(rest / size).arg(unit);
        rest %= size;
    }
    pieces << Texts::tr("%1 秒").arg(rest);
    return Texts::tr("仪器比电脑%1 %2")
        .arg(seconds < 0 ? Texts::tr("慢") : Texts::tr("快"), pieces.join(u' '));
}

std::array<QString, 7> clockFieldsOf(const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    const int weekday = recorderWeekday(d);
    return {QString::number(t.second()),     QString::number(t.minute()), QString::number(t.hour()),
            QString::number(weekday),        QString::number(d.day()),    QString::number(d.month()),
            QString::number(d.year() - 2000)};
}

ClockBytes clockBytesOf(const std::array<QString, 7>& fields) {
    ClockBytes out;
    for (int i = 0; i < 7; ++i) {
        if (const auto b = bcdByte(fields[i]))
            out.bytes[i] = *b;
        else
            out.wrongFields << fieldNames()[i];
    }
    return out;
}

DeviceClock::DeviceClock(MainModel& model, Link& link, const ProgramEnvironment& env,
                         const RecorderState& recorder)
    : m_model(model)
    , m_link(link)
    , m_env(env)
    , m_recorder(recorder) {}

Station DeviceClock::station() const {
    return m_recorder.station();
}

void DeviceClock::wire() {
    m_model.setCommand(QStringLiteral("cmdTimeRead"), [this] { cmdTimeRead_Click(); });
    m_model.setCommand(QStringLiteral("cmdCurrent"), [this] { cmdCurrent_Click(); });
    m_model.setCommand(QStringLiteral("cmdTimeWrite"), [this] { cmdTimeWrite_Click(); });
    m_model.setCommand(QStringLiteral("cmdTimeSync"), [this] { syncClock(); });
}

void DeviceClock::cmdTimeRead_Click() {
    const auto scope = m_link.beginCommand(Texts::tr("读时钟"));
    if (!scope)
        return;
    readClock(Fields::Filled);
}

void DeviceClock::readClock(Fields fields) {
    clearExchangeTexts(m_model);
    // The recorder reads its clock as the request arrives, not when the wait for the reply ends.
    const QDateTime pc = m_env.now();
    const RecorderClock clock = DeviceService(m_link, station()).clock();
    if (clock.status.replied() && fields == Fields::Filled)
        showClockReply(m_model, clock.reply);
    if (!clock.status.sent() || clock.reply.isEmpty()) {
        m_model.setText(kOffsetField, {});
        markOffset(false);
        return;
    }
    const auto& recorder = clock.time;
    // The recorder counts whole seconds: the part of a second of this computer's clock is left out.
    const QDateTime pcSecond = pc.addMSecs(-pc.time().msec());
    const std::optional<qint64> offset =
        recorder ? std::optional(pcSecond.secsTo(*recorder)) : std::optional<qint64>();
    m_model.setText(kOffsetField,
                    offset ? clockOffsetText(*offset) : Texts::tr("仪器时钟不是有效的日期时间"));
    markOffset(!offset || std::abs(*offset) > kMarkedOffsetSeconds);
}

void DeviceClock::markOffset(bool far) {
    m_model.setMarked(kOffsetField, far);
    const QString offer = Texts::tr("仪器时钟与电脑相差超过 1 分钟或无效：可按“同步时钟”按本机时间校准");
    m_model.setToolTip(kOffsetField, far ? offer : QString());
}

void DeviceClock::cmdCurrent_Click() {
    const auto fields = clockFieldsOf(m_env.now());
    for (int i = 0; i < 7; ++i)
        m_model.setText(timeField(i), fields[i]);
}

void DeviceClock::cmdTimeWrite_Click() {
    std::array<QString, 7> texts;
    for (int i = 0; i < 7; ++i)
        texts[i] = m_model.text(timeField(i));
    // Every field is checked before the first frame: a half-written clock would be worse than none.
    const ClockBytes clock = clockBytesOf(texts);
    if (!clock.wrongFields.isEmpty()) {
        QString text = Texts::tr("时钟未写入：%1应为一到两位数字。").arg(clock.wrongFields.join(u'、'));
        if (clock.wrongFields.contains(fieldNames()[kWeekday]))
            text += Texts::tr("星期由“读时钟”或“当前时间”填写，请先执行其中之一。");
        m_model.showMessage({Texts::tr("系统提示"), text, Message::Icon::Warning, {}});
        return;
    }
    // Taken after the check, so that the cyclic reading goes on while the operator reads the refusal.
    const auto scope = m_link.beginCommand(Texts::tr("写时钟"));
    if (!scope)
        return;
    const LongCommand running(m_model, QStringLiteral("cmdTimeWrite"));
    writeClock(clock);
}

void DeviceClock::syncClock() {
    const auto scope = m_link.beginCommand(Texts::tr("同步时钟"));
    if (!scope)
        return;
    const LongCommand running(m_model, QStringLiteral("cmdTimeSync"));
    const ClockSync sync = clockSyncFor(m_env.now());
    if (!m_link.WaitMs(std::int32_t(sync.pauseMs)))
        return;
    const auto fields = clockFieldsOf(sync.target);
    for (int i = 0; i < 7; ++i)
        m_model.setText(timeField(i), fields[i]);
    writeClock(clockBytesOf(fields));
}

void DeviceClock::writeClock(const ClockBytes& clock) {
    DeviceService(m_link, station()).setClock(clock.bytes);
    // A window closing during the write ends the command here.
    if (m_link.port().isOpen() && !m_link.waiter().isShuttingDown())
        readClockBack();
}

void DeviceClock::readClockBack() {
    // The offset line alone: the fields keep what was written, txtCommand and txtState the coil write and
    // its reply.
    const QString request = m_model.text("txtCommand");
    const QString state = m_model.text("txtState");
    readClock(Fields::Kept);
    m_model.setText("txtCommand", request);
    m_model.setText("txtState", state);
}

} // namespace kt
