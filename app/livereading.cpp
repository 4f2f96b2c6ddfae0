/*
 * Reads the channels' current values, once or at each timer tick, and shows them in the window.
 * Both ways take a link scope, check the four request fields and end in ReadModule(), which runs
 * the exchange, counts the reply, has DoData() decode it and marks each value as fresh or stale.
 * The counter is kept only as the text of lblCounter.
 */
#include "app/livereading.h"

#include "app/mainmodel.h"
#include "device/deviceservice.h"
#include "link/link.h"
#include "link/recordercodec.h"
#include "model/measurementtypes.h"
#include "model/numbertext.h"

#include <QTimer>

#include <cmath>
#include <QCoreApplication>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::LiveReading)
};
QString doOnceName() {
    return Texts::tr("单次");
}

QString cyclicName() {
    return Texts::tr("循环");
}

// The counter runs up to 65536; the tick after that starts again from 1.
constexpr std::int64_t kCounterLimit = 65535;

} // namespace

// Value k lies in bytes 3 + 2k and 4 + 2k of the reply, so value 1 is in bytes 5 and 6. A reply
// that ends early leaves the remaining fields with their earlier text.
void DoData(MainModel& model, const ChannelSetup& channels, const QByteArray& reply, std::int64_t count) {
    if (reply.size() < 6)
        return;
    for (std::int64_t k = 0; k < count; ++k) {
        const qsizetype low = 4 + 2 * k;
        if (low >= reply.size())
            return;
        const std::int32_t reading = signedReading(wordAt(reply, low - 1));
        // The test of k comes first because it guards the at() calls: only two values have a
        // field. A divisor of 0 leaves its channel out, which also keeps it from being divided by.
        if (k < 2 && channels.divisors.at(std::size_t(k)) != 0)
            model.setText(FieldArray("txtValue1").at(k),
                          formatQuotient(reading, channels.divisors.at(std::size_t(k))));
    }
}

LiveReading::LiveReading(MainModel& model, Link& link, const ChannelSetup& channels)
    : m_model(model)
    , m_link(link)
    , m_channels(channels) {}

// The timer is the model's and its connection has no context object, so a tick after this object's
// end would otherwise still call into it.
LiveReading::~LiveReading() {
    QObject::disconnect(m_tick);
}

void LiveReading::wire() {
    m_model.setCommand(QStringLiteral("comDoOnce"), [this] { comDoOnce_Click(); });
    m_model.setCommand(QStringLiteral("cmdOneM"), [this] { cmdOneM_Click(); });
    m_model.setCommand(QStringLiteral("cmdStopOnce"), [this] { cmdStopOnce_Click(); });
    // Drops the connection of an earlier wire(), which would otherwise make each tick read twice.
    QObject::disconnect(m_tick);
    m_tick = QObject::connect(&m_model.timer2(), &QTimer::timeout, [this] { Timer2_Timer(); });
}

// The table's order is the order of the bytes used at the end: station, function, start, length.
// The first field that fails ends the check and is the one described; problem may be null.
std::optional<LiveRequest> liveRequestFields(const MainModel& model, QString* problem) {
    struct Entry {
        FieldName field;
        QString label;
        std::int64_t lowest;
    };
    // The first register counts from 1: its address byte is the value minus 1.
    const Entry entries[] = {
        {"txtStationID", Texts::tr("设备地址"), 0},
        {"txtFunID", Texts::tr("功能号"), 0},
        {"txtStartID", Texts::tr("起始地址"), 1},
        {"txtDataLength", Texts::tr("数据长度"), 0},
    };
    std::uint8_t bytes[4] = {};
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const Entry& e = entries[i];
        const QString text = model.text(e.field);
        const auto v = wholePart(text);
        if (!v || *v < e.lowest || *v > 255) {
            if (problem)
                *problem = Texts::tr("%1“%2”应为%3到255的数").arg(e.label, text, QString::number(e.lowest));
            return std::nullopt;
        }
        bytes[i] = std::uint8_t(*v);
    }
    // The table's lowest start of 1 keeps the subtraction from wrapping: 1 gives address 0, and
    // 255 gives 254.
    return LiveRequest{bytes[0], bytes[1], std::uint8_t(bytes[2] - 1), bytes[3]};
}

std::optional<LiveRequest> LiveReading::requestFields(const QString& command) {
    QString problem;
    const auto request = liveRequestFields(m_model, &problem);
    if (!request)
        m_model.note(Texts::tr("“%1”未发送：%2").arg(command, problem));
    return request;
}

// A text that is no whole number counts as 0, so the next reply shows 1.
std::int64_t LiveReading::counterValue() const {
    return wholePart(m_model.text("lblCounter")).value_or(0);
}

void LiveReading::comDoOnce_Click() {
    const auto scope = m_link.beginCommand(doOnceName());
    if (!scope)
        return;
    const auto request = requestFields(doOnceName());
    if (!request)
        return;
    ReadModule(request->station, request->function, request->addressLow, request->count, 0);
}

void LiveReading::cmdOneM_Click() {
    const QString text = m_model.text("txtTimerSet(0)");
    const auto v = parseNumber(text);
    // The fraction test refuses 1.5, and the upper bound keeps the conversion to int below exact.
    // 0 is let through and handled at the end.
    if (!v || *v != std::floor(*v) || *v < 0 || *v > 65535) {
        m_model.note(Texts::tr("“%1”未启动：定时(ms)“%2”应为0到65535的整数").arg(cyclicName(), text));
        return;
    }
    // The cycle runs all the same: it reads once the port is opened.
    if (!m_link.port().isOpen())
        m_model.note(Texts::tr("串口未打开，“%1”在串口打开后才开始读取").arg(cyclicName()));
    m_model.setText("lblCounter", QStringLiteral("0"));
    QTimer& timer = m_model.timer2();
    const int interval = int(*v);
    timer.setInterval(interval);
    // An interval of 0 gives no ticks at all, not ticks as fast as the event loop turns.
    if (interval == 0)
        timer.stop();
    else
        timer.start();
}

void LiveReading::cmdStopOnce_Click() {
    m_model.timer2().stop();
    m_model.setText("lblCounter", QStringLiteral("0"));
}

void LiveReading::Timer2_Timer() {
    // A tick that finds an exchange under way sends nothing: the port carries one request at a time. The
    // counter's wrap needs no port and is done all the same.
    const auto scope = m_link.beginTick();
    if (!scope) {
        if (counterValue() > kCounterLimit)
            m_model.setText("lblCounter", QStringLiteral("0"));
        return;
    }
    // A bad field does not stop the timer: the note comes at each tick, and a corrected field is
    // used from the next one.
    const auto request = requestFields(cyclicName());
    if (!request)
        return;
    // Done before the read, which adds 1. At 65535 nothing is reset and the reply shows 65536; the
    // next tick sets 0 and its reply shows 1.
    if (counterValue() > kCounterLimit)
        m_model.setText("lblCounter", QStringLiteral("0"));
    ReadModule(request->station, request->function, request->addressLow, request->count, 0);
}

void LiveReading::ReadModule(std::uint8_t station, std::uint8_t function, std::uint8_t addressLow,
                             std::uint8_t count, std::uint8_t addressHigh) {
    // The green image comes forward halfway, whether or not any reply bytes arrived.
    const LiveValues live = DeviceService(m_link, Station::of(station))
                                .live(function, std::uint16_t(addressHigh * 256 + addressLow), count,
                                      [this] { m_model.bringToFront(Indicator::Connected); });
    // Stays 0 without a reply or with a length that is no number, so that showFreshness() then
    // marks every value stale.
    std::int64_t decoded = 0;
    if (live.status.replied()) {
        // Counts replies, not attempts: a read without an answer leaves the number as it was.
        m_model.setText("lblCounter", QString::number(counterValue() + 1));
        if (const auto n = roundedHalfEven(m_model.text("txtDataLength"))) {
            DoData(m_model, m_channels, live.reply, *n);
            decoded = *n;
        }
    }
    if (live.status.outcome == Link::Result::Outcome::PortClosed)
        m_model.bringToFront(Indicator::NotConnected);
    // An interrupted read says nothing about the values, so their marks and tooltips stay.
    if (live.status.outcome != Link::Result::Outcome::Interrupted)
        showFreshness(live.status.replied() ? live.reply : QByteArray(), decoded);
}

// Its condition must stay in step with DoData(), or a value would be marked fresh without having
// been written. For a reply of 6 bytes and a count of 2, value 0 is fresh (4 < 6) and value 1
// stale (6 < 6 fails).
void LiveReading::showFreshness(const QByteArray& reply, std::int64_t count) {
    // Taken once, so that all values of one reading carry the same time.
    const QDateTime now = m_now();
    const QString time = now.toString(QStringLiteral("HH:mm:ss"));
    for (std::size_t k = 0; k < m_readAt.size(); ++k) {
        const FieldName field = FieldArray("txtValue1").at(k);
        // DoData's rule: a reply of 6 bytes or more, the value's bytes present, a channel with a divisor.
        const bool filled = reply.size() >= 6 && std::int64_t(k) < count &&
                            4 + 2 * qsizetype(k) < reply.size() && m_channels.divisors.at(k) != 0;
        if (filled) {
            m_readAt.at(k) = now;
            m_model.setStale(field, false);
            m_model.setToolTip(field, Texts::tr("读取于 %1").arg(time));
            continue;
        }
        m_model.setStale(field, true);
        // The time of the last reading that filled this channel; it is not valid until there has
        // been one, which selects the second text.
        const QDateTime& readAt = m_readAt.at(k);
        m_model.setToolTip(field, readAt.isValid()
                                      ? Texts::tr("此值读取于 %1，最近一次读取（%2）未得到新值")
                                            .arg(readAt.toString(QStringLiteral("HH:mm:ss")), time)
                                      : Texts::tr("尚未读到此值，最近一次读取（%1）未得到新值").arg(time));
    }
}

} // namespace kt
