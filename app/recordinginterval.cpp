#include "app/recordinginterval.h"

#include "app/linkpresenter.h"
#include "app/mainmodel.h"
#include "link/link.h"
#include "link/recordercodec.h"
#include "link/registermap.h"
#include "link/writes.h"
#include "model/numbertext.h"
#include "session/recorderstate.h"

#include <limits>
#include <QCoreApplication>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::RecordingInterval)
};

// An interval outside 0 to 65535 still goes out: a value byte outside 0 to 255 is sent as 0 (70000 writes
// 112, -5 writes 0) where ModbusSetReg would refuse the frame. The status line says what the register gets.
std::uint8_t wireByte(std::int64_t value) {
    return (value < 0 || value > 255) ? 0 : std::uint8_t(value);
}
} // namespace

IntervalWrite intervalWriteOf(const QString& text) {
    IntervalWrite w;
    const auto n = roundedHalfEven(text);
    if (!n) {
        w.refusal = IntervalWrite::Refusal::NotANumber;
        return w;
    }
    w.n = *n;
    // Truncating division: the remainder keeps the sign of n.
    const std::int64_t high = w.n / 256;
    const std::int64_t low = w.n % 256;
    if (w.n < std::numeric_limits<std::int32_t>::min() || w.n > std::numeric_limits<std::int32_t>::max() ||
        high < std::numeric_limits<std::int16_t>::min() || high > std::numeric_limits<std::int16_t>::max()) {
        w.refusal = IntervalWrite::Refusal::OutOfRange;
        return w;
    }
    w.high = wireByte(high);
    w.low = wireByte(low);
    w.truncated = w.n < 0 || w.n > 65535;
    return w;
}

RecordingInterval::RecordingInterval(MainModel& model, Link& link, const RecorderState& recorder)
    : m_model(model)
    , m_link(link)
    , m_recorder(recorder) {}

Station RecordingInterval::station() const {
    return m_recorder.station();
}

void RecordingInterval::wire() {
    m_model.setCommand(QStringLiteral("cmdReadInterv"), [this] { cmdReadInterv_Click(); });
    m_model.setCommand(QStringLiteral("cmdSetRecInt"), [this] { cmdSetRecInt_Click(); });
}

void RecordingInterval::cmdReadInterv_Click() {
    const auto scope = m_link.beginCommand(Texts::tr("读参数"));
    if (!scope)
        return;
    clearExchangeTexts(m_model);
    const RecordingIntervalValue interval = DeviceService(m_link, station()).interval();
    if (interval.seconds)
        m_model.setText("txtRecInt", QString::number(*interval.seconds));
}

void RecordingInterval::cmdSetRecInt_Click() {
    const QString text = m_model.text("txtRecInt");
    const IntervalWrite w = intervalWriteOf(text);
    if (w.refusal != IntervalWrite::Refusal::None) {
        const QString why = w.refusal == IntervalWrite::Refusal::NotANumber
                                ? Texts::tr("时间间隔“%1”不是数字，未写入。").arg(text)
                                : Texts::tr("时间间隔“%1”超出范围，未写入。").arg(text);
        m_model.showMessage(
            {Texts::tr("系统提示"), why + Texts::tr("值范围：1-9999"), Message::Icon::Warning, {}});
        return;
    }
    // Taken after the check, so that the cyclic reading goes on while the operator reads the refusal.
    const auto scope = m_link.beginCommand(Texts::tr("写参数"));
    if (!scope)
        return;
    if (w.truncated)
        m_model.note(Texts::tr("时间间隔%1超出0到65535，记录仪收到%2").arg(w.n).arg(w.high * 256 + w.low));
    DeviceService(m_link, station()).setInterval(w.high, w.low);
}

} // namespace kt
