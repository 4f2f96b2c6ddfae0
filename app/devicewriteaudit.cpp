#include "app/devicewriteaudit.h"

#include "app/archivecommands.h"
#include "app/devicecommands.h"
#include "app/mainmodel.h"
#include "app/replytally.h"

#include <QDateTime>
#include <QTimeZone>

namespace kt {

namespace {
constexpr FieldName kOffsetField{"lblClockOffset"};
constexpr FieldName kIntervalField{"txtRecInt"};

// The clock fields as "2024-05-17 08:30:05"; field 3 (the weekday) is left out.
QString clockFieldsText(const MainModel& model) {
    const auto field = [&model](int i) {
        return model.text(FieldArray("txtTime").at(i)).trimmed().rightJustified(2, u'0');
    };
    return QStringLiteral("20%1-%2-%3 %4:%5:%6")
        .arg(field(6), field(5), field(4), field(2), field(1), field(0));
}
} // namespace

DeviceWriteAudit::DeviceWriteAudit(MainModel& model, Link& link, DeviceCommands& device,
                                   ArchiveCommands& archive)
    : m_model(model)
    , m_link(link)
    , m_device(device)
    , m_archive(archive) {}

void DeviceWriteAudit::wire() {
    m_model.setCommand(QStringLiteral("cmdTimeRead"), [this] { clockRead(); });
    m_model.setCommand(QStringLiteral("cmdTimeWrite"), [this] { clockWrite(ClockCommand::Write); });
    m_model.setCommand(QStringLiteral("cmdTimeSync"), [this] { clockWrite(ClockCommand::Sync); });
    m_model.setCommand(QStringLiteral("cmdReadInterv"), [this] { intervalRead(); });
    m_model.setCommand(QStringLiteral("cmdSetRecInt"), [this] { intervalWrite(); });
}

QString DeviceWriteAudit::recorderName() const {
    return m_model.text("txtRecorderName");
}

void DeviceWriteAudit::clockRead() {
    m_device.deviceClock().cmdTimeRead_Click();
    const QString offset = m_model.text(kOffsetField);
    if (!offset.isEmpty())
        m_lastClock = QStringLiteral("%1（%2）").arg(clockFieldsText(m_model), offset);
}

void DeviceWriteAudit::clockWrite(ClockCommand command) {
    QString written = clockFieldsText(m_model);
    const ReplyTally tally(m_link);
    if (command == ClockCommand::Write) {
        m_device.deviceClock().cmdTimeWrite_Click();
    } else {
        m_device.deviceClock().syncClock();
        // "同步时钟" fills the fields with the time it writes.
        written = clockFieldsText(m_model);
    }
    if (tally.sent() == 0)
        return;
    // The clock's setting and its audit entry share one opening of the archive.
    m_archive.withArchive([&](Archive&) {
        const QDateTime clockTime = QDateTime::fromString(written, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (tally.confirmed() == tally.sent() && clockTime.isValid()) {
            ClockSetting setting = Archive::computerSetting(
                QDateTime::currentDateTimeUtc(),
                command == ClockCommand::Write ? QStringLiteral("写时钟") : QStringLiteral("同步时钟"));
            setting.clockTime =
                QDateTime(clockTime.date(), clockTime.time(), QTimeZone::utc()).toSecsSinceEpoch();
            m_archive.recordClockSetting(recorderName(), setting);
        }
        QString after = written + u'；' + tally.outcomeText();
        if (const QString offset = m_model.text(kOffsetField); !offset.isEmpty())
            after += QStringLiteral("；读回：") + offset;
        const QString before = m_lastClock.isEmpty() ? QStringLiteral("写入前未读时钟") : m_lastClock;
        m_archive.record({audit::kClockWrite, recorderName(), before, after, {}});
    });
    // The write ends with a read-back, which filled the fields.
    if (const QString offset = m_model.text(kOffsetField); !offset.isEmpty())
        m_lastClock = QStringLiteral("%1（%2）").arg(clockFieldsText(m_model), offset);
}

void DeviceWriteAudit::intervalRead() {
    const ReplyTally tally(m_link, {3});
    m_device.recordingInterval().cmdReadInterv_Click();
    if (tally.confirmed() > 0)
        m_lastInterval = m_model.text(kIntervalField);
}

void DeviceWriteAudit::intervalWrite() {
    const QString written = m_model.text(kIntervalField).trimmed();
    const ReplyTally tally(m_link);
    m_device.recordingInterval().cmdSetRecInt_Click();
    if (tally.sent() == 0)
        return;
    const QString before =
        m_lastInterval.isEmpty() ? QStringLiteral("写入前未读参数") : m_lastInterval + QStringLiteral(" 秒");
    m_archive.record({audit::kIntervalWrite,
                      recorderName(),
                      before,
                      written + QStringLiteral(" 秒；") + tally.outcomeText(),
                      {}});
    m_lastInterval = written;
}

} // namespace kt
