#include "ui/profiledialog.h"

#include "app/archivecommands.h"
#include "model/numbertext.h"
#include "records/decodedtable.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kt {

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QLineEdit* field(const QString& name, const QString& accessibleName, const QString& placeholder = {}) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setAccessibleName(accessibleName);
    edit->setPlaceholderText(placeholder);
    return edit;
}

QString number(double v) {
    return QString::number(v, 'g', 15);
}

QString limitText(const std::optional<double>& v) {
    return v ? number(*v) : QString();
}

QString dateText(const QDate& d) {
    return d.isValid() ? d.toString(kDateFormat) : QString();
}
} // namespace

ProfileDialog::ProfileDialog(ArchiveCommands& archive, const QString& recorder, QWidget* parent)
    : QDialog(parent)
    , m_archive(archive) {
    setObjectName(QStringLiteral("frmChannelSettings"));
    setWindowTitle(tr("通道设置"));
    auto* layout = new QVBoxLayout(this);

    auto* which = new QHBoxLayout;
    m_recorder = new QComboBox;
    m_recorder->setObjectName(QStringLiteral("cboProfileRecorder"));
    m_recorder->setAccessibleName(tr("记录仪"));
    m_recorder->setEditable(true);
    // Opening the dialog creates no archive; saving a profile does.
    if (archive.archiveExists())
        m_recorder->addItems(archive.archivedRecorders());
    m_recorder->setEditText(recorder);
    m_channel = new QComboBox;
    m_channel->setObjectName(QStringLiteral("cboProfileChannel"));
    m_channel->setAccessibleName(tr("通道"));
    m_channel->addItem(tr("通道 1"));
    m_channel->addItem(tr("通道 2"));
    auto* recorderCaption = new QLabel(tr("记录仪"));
    recorderCaption->setBuddy(m_recorder);
    auto* channelCaption = new QLabel(tr("通道"));
    channelCaption->setBuddy(m_channel);
    which->addWidget(recorderCaption);
    which->addWidget(m_recorder, 1);
    which->addWidget(channelCaption);
    which->addWidget(m_channel);
    layout->addLayout(which);

    auto* form = new QFormLayout;
    m_place = field(QStringLiteral("txtProfilePlace"), tr("测点"), tr("例如 冷库 2 号 上层"));
    m_low = field(QStringLiteral("txtProfileLow"), tr("下限"), tr("不限"));
    m_high = field(QStringLiteral("txtProfileHigh"), tr("上限"), tr("不限"));
    m_delay = new QSpinBox;
    m_delay->setObjectName(QStringLiteral("spnProfileDelay"));
    m_delay->setAccessibleName(tr("报警延时"));
    m_delay->setRange(0, kMaxAlarmDelayMinutes);
    m_delay->setSuffix(tr(" 分钟"));
    m_alarm = new QComboBox;
    m_alarm->setObjectName(QStringLiteral("cboProfileAlarm"));
    m_alarm->setAccessibleName(tr("报警方式"));
    m_alarm->addItem(tr("单次超限达到延时即报警"));
    m_alarm->addItem(tr("累计超限达到延时即报警"));
    m_offset = field(QStringLiteral("txtProfileOffset"), tr("校准偏移"), QStringLiteral("0"));
    m_gain = field(QStringLiteral("txtProfileGain"), tr("校准增益"), QStringLiteral("1"));
    m_certificate = field(QStringLiteral("txtProfileCertificate"), tr("校准证书编号"));
    m_calibrated = field(QStringLiteral("txtProfileCalibrated"), tr("校准日期"), kDateFormat);
    m_due = field(QStringLiteral("txtProfileDue"), tr("校准到期日期"), kDateFormat);
    m_validFrom = field(QStringLiteral("txtProfileValidFrom"), tr("生效时间"), tr("留空：对全部记录"));
    m_validFrom->setToolTip(tr("记录仪时间，如 2024-05-17 08:30；留空则对全部记录（包括以前的）生效"));
    m_reason =
        field(QStringLiteral("txtProfileReason"), tr("更改原因"), tr("更改已有的设置时必填，记入审计记录"));
    form->addRow(tr("测点"), m_place);
    form->addRow(tr("下限"), m_low);
    form->addRow(tr("上限"), m_high);
    form->addRow(tr("报警延时"), m_delay);
    form->addRow(tr("报警方式"), m_alarm);
    form->addRow(tr("校准偏移"), m_offset);
    form->addRow(tr("校准增益"), m_gain);
    form->addRow(tr("校准证书编号"), m_certificate);
    form->addRow(tr("校准日期"), m_calibrated);
    form->addRow(tr("校准到期日期"), m_due);
    form->addRow(tr("生效时间"), m_validFrom);
    form->addRow(tr("更改原因"), m_reason);
    layout->addLayout(form);

    m_history = new QTableWidget;
    m_history->setObjectName(QStringLiteral("tblProfileHistory"));
    m_history->setAccessibleName(tr("设置历史"));
    m_history->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_history->verticalHeader()->hide();
    const QStringList headers{tr("设定时间"), tr("生效"),     tr("测点"),     tr("下限"),
                              tr("上限"),     tr("报警延时"), tr("报警方式"), tr("校准")};
    m_history->setColumnCount(int(headers.size()));
    m_history->setHorizontalHeaderLabels(headers);
    layout->addWidget(new QLabel(tr("设置历史")));
    layout->addWidget(m_history, 1);

    m_state = new QLabel;
    m_state->setObjectName(QStringLiteral("lblProfileState"));
    m_state->setAccessibleName(tr("通道设置状态"));
    m_state->setTextFormat(Qt::PlainText);
    m_state->setWordWrap(true);
    layout->addWidget(m_state);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    auto* saveButton = buttons->addButton(tr("保存"), QDialogButtonBox::ApplyRole);
    saveButton->setObjectName(QStringLiteral("cmdProfileSave"));
    saveButton->setAccessibleName(tr("保存"));
    buttons->button(QDialogButtonBox::Close)->setText(tr("关闭"));
    buttons->button(QDialogButtonBox::Close)->setAccessibleName(tr("关闭"));
    layout->addWidget(buttons);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_channel, &QComboBox::currentIndexChanged, this, [this] {
        fillFields();
        fillHistory();
    });
    connect(m_recorder->lineEdit(), &QLineEdit::editingFinished, this, [this] { load(); });
    connect(m_recorder, &QComboBox::activated, this, [this] { load(); });
    resize(640, 620);
    load();
}

int ProfileDialog::channel() const {
    return m_channel->currentIndex() < 0 ? 0 : m_channel->currentIndex();
}

bool ProfileDialog::load() {
    const QString recorder = m_recorder->currentText().trimmed();
    if (recorder.isEmpty()) {
        m_profiles = {};
        m_state->setText(tr("请填写记录仪名称"));
        fillFields();
        fillHistory();
        return false;
    }
    if (m_archive.archiveExists()) {
        m_profiles = m_archive.profiles(recorder);
    } else {
        m_profiles = {};
        m_profiles.ok = true;
    }
    fillFields();
    fillHistory();
    if (!m_profiles.ok) {
        m_state->setText(tr("通道设置无法读取：%1").arg(m_profiles.error));
        return false;
    }
    m_state->clear();
    return true;
}

void ProfileDialog::fillFields() {
    const ChannelProfile p = latestProfile(m_profiles, channel());
    m_place->setText(p.place);
    m_low->setText(limitText(p.low));
    m_high->setText(limitText(p.high));
    m_delay->setValue(p.alarmDelayMinutes);
    m_alarm->setCurrentIndex(p.cumulative ? 1 : 0);
    m_offset->setText(number(p.calibration.offset));
    m_gain->setText(number(p.calibration.gain));
    m_certificate->setText(p.calibration.certificate);
    m_calibrated->setText(dateText(p.calibration.calibrated));
    m_due->setText(dateText(p.calibration.due));
    // A new profile holds for every reading unless the operator names its moment.
    m_validFrom->clear();
}

void ProfileDialog::fillHistory() {
    QVector<const ArchivedProfile*> rows;
    for (const ArchivedProfile& a : m_profiles.history) {
        if (a.channel == channel())
            rows.append(&a);
    }
    m_history->clearContents();
    m_history->setRowCount(int(rows.size()));
    // Newest first: the one that holds now heads the list.
    for (int r = 0; r < rows.size(); ++r) {
        const ArchivedProfile& a = *rows[rows.size() - 1 - r];
        const ChannelProfile& p = a.profile;
        QString calibration;
        if (p.calibration.changesValues() || !p.calibration.certificate.isEmpty())
            calibration = tr("×%1 %2%3，证书 %4，到期 %5")
                              .arg(number(p.calibration.gain),
                                   p.calibration.offset >= 0 ? QStringLiteral("+") : QString(),
                                   number(p.calibration.offset), p.calibration.certificate,
                                   dateText(p.calibration.due));
        const QStringList cells{a.setAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                                p.validFrom == RecordTable::kNoTime ? tr("全部记录")
                                                                    : timeText(p.validFrom, false),
                                p.place,
                                p.low ? number(*p.low) : tr("不限"),
                                p.high ? number(*p.high) : tr("不限"),
                                tr("%1 分钟").arg(p.alarmDelayMinutes),
                                p.cumulative ? tr("累计") : tr("单次"),
                                calibration};
        for (int c = 0; c < cells.size(); ++c)
            m_history->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    m_history->resizeColumnsToContents();
}

std::optional<ProfileChange> ProfileDialog::fieldsChange(QString* problem) const {
    ProfileChange change;
    change.place = m_place->text().trimmed();
    const auto optionalNumber = [problem](const QLineEdit* edit, const QString& what,
                                          std::optional<std::optional<double>>* out) {
        const QString text = edit->text().trimmed();
        if (text.isEmpty()) {
            *out = std::optional<double>();
            return true;
        }
        const auto v = parseNumber(text);
        if (!v || !std::isfinite(*v)) {
            *problem = tr("%1“%2”不是数值").arg(what, text);
            return false;
        }
        *out = std::optional<double>(*v);
        return true;
    };
    if (!optionalNumber(m_low, tr("下限"), &change.low) || !optionalNumber(m_high, tr("上限"), &change.high))
        return std::nullopt;
    change.delayMinutes = m_delay->value();
    change.cumulative = m_alarm->currentIndex() == 1;
    for (auto [edit, what, fallback, out] : {std::tuple{m_offset, tr("校准偏移"), 0.0, &change.offset},
                                             std::tuple{m_gain, tr("校准增益"), 1.0, &change.gain}}) {
        const QString text = edit->text().trimmed();
        const auto v = text.isEmpty() ? std::optional(fallback) : parseNumber(text);
        if (!v || !std::isfinite(*v)) {
            *problem = tr("%1“%2”不是数值").arg(what, text);
            return std::nullopt;
        }
        *out = *v;
    }
    change.certificate = m_certificate->text().trimmed();
    for (auto [edit, what, out] : {std::tuple{m_calibrated, tr("校准日期"), &change.calibrated},
                                   std::tuple{m_due, tr("校准到期日期"), &change.due}}) {
        const QString text = edit->text().trimmed();
        const QDate date = QDate::fromString(text, kDateFormat);
        if (!text.isEmpty() && !date.isValid()) {
            *problem = tr("%1“%2”应为 2024-05-17 这样的日期").arg(what, text);
            return std::nullopt;
        }
        *out = date;
    }
    if (const QString text = m_validFrom->text().trimmed(); !text.isEmpty()) {
        const auto from = typedRecorderTime(text, false);
        if (!from) {
            *problem = tr("生效时间“%1”应为 2024-05-17 08:30 或 2024-05-17").arg(text);
            return std::nullopt;
        }
        change.validFrom = *from;
    }
    return change;
}

bool ProfileDialog::save() {
    const QString recorder = m_recorder->currentText().trimmed();
    if (recorder.isEmpty()) {
        m_state->setText(tr("请填写记录仪名称"));
        return false;
    }
    QString problem;
    const std::optional<ProfileChange> change = fieldsChange(&problem);
    if (!change) {
        m_state->setText(tr("未保存：%1").arg(problem));
        return false;
    }
    // Checked here too, so that a refused profile makes no archive.
    if (const QString refused = profileProblem(changedProfile(m_profiles, channel(), *change));
        !refused.isEmpty()) {
        m_state->setText(tr("未保存：%1").arg(refused));
        return false;
    }
    // A change of a profile set before says why; the first one of a channel may.
    const QString reason = m_reason->text().trimmed();
    const bool changesEarlier =
        std::any_of(m_profiles.history.cbegin(), m_profiles.history.cend(),
                    [this](const ArchivedProfile& p) { return p.channel == channel(); });
    if (changesEarlier && reason.isEmpty()) {
        m_state->setText(tr("未保存：请填写更改原因"));
        return false;
    }
    ProfileStore stored = m_archive.storeProfile(recorder, channel(), *change, reason);
    if (!stored.ok) {
        m_state->setText(tr("未保存：%1").arg(stored.error));
        return false;
    }
    m_profiles = std::move(stored.after);
    m_reason->clear();
    fillHistory();
    m_state->setText(tr("已保存：“%1”通道 %2").arg(recorder, QString::number(channel() + 1)));
    return true;
}

} // namespace kt
