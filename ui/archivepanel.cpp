/*
 * Builds the archive group box as three rows of widgets, created without a parent and taken over
 * by the panel through the layouts they are added to. Fields and buttons get their object names
 * here but no click or edit handlers; only the after-pass check box and the password caption and
 * button are wired to the model. The check box works both ways: a change of the model text sets
 * the box, and a toggle writes the text back and triggers the command, with a comparison that ends
 * the round trip.
 */
#include "ui/archivepanel.h"

#include "app/mainmodel.h"
#include "ui/sitewidgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kt {

namespace {
QLineEdit* edit(const QString& name, const QString& accessibleName, const QString& placeholder = {}) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setAccessibleName(accessibleName);
    field->setPlaceholderText(placeholder);
    return field;
}

QLabel* caption(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    // Plain text keeps QLabel from detecting rich text, so a character such as < in a caption
    // shows as it is.
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    return label;
}

QPushButton* button(const QString& name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAccessibleName(text);
    return b;
}
} // namespace

ArchivePanel::ArchivePanel(MainModel& model, QWidget* parent)
    : QGroupBox(tr("档案"), parent)
    , m_model(model) {
    setObjectName(QStringLiteral("FrameArchive"));
    auto* rows = new QVBoxLayout(this);
    rows->setSpacing(4);
    auto* naming = new QHBoxLayout;
    auto* browsing = new QHBoxLayout;
    auto* status = new QHBoxLayout;
    rows->addLayout(naming);
    rows->addLayout(browsing);
    rows->addLayout(status);

    QLineEdit* name = edit(QStringLiteral("txtRecorderName"), tr("记录仪名称"));
    naming->addWidget(caption(tr("记录仪名称"), name));
    naming->addWidget(name, 1);
    naming->addWidget(button(QStringLiteral("cmdRecorderName"), tr("保存名称")));
    naming->addWidget(button(QStringLiteral("cmdArchiveImport"), tr("存入档案")));
    m_afterPass = new QCheckBox(tr("每次处理数据后存入档案"));
    m_afterPass->setObjectName(QStringLiteral("chkArchiveAfterPass"));
    m_afterPass->setAccessibleName(m_afterPass->text());
    naming->addWidget(m_afterPass);

    // Only an archived recorder can be chosen, with the span of its records.
    auto* recorder = new DropDownList(m_model, QStringLiteral("cboArchiveRecorder"),
                                      QStringLiteral("cboArchiveRecorder_DropDown"), tr("查看的记录仪"), 4);
    recorder->setPlaceholderText(tr("选择档案中的记录仪"));
    QLineEdit* from =
        edit(QStringLiteral("txtArchiveFrom"), tr("查看起始时间"), QStringLiteral("2024-05-01 00:00"));
    QLineEdit* to =
        edit(QStringLiteral("txtArchiveTo"), tr("查看结束时间"), QStringLiteral("2024-05-31 23:59"));
    // The width comes from a full 16-character time measured in the field's own font, plus 16
    // pixels, so a whole time fits without scrolling.
    for (QLineEdit* time : {from, to})
        time->setMinimumWidth(time->fontMetrics().horizontalAdvance(QStringLiteral("2024-05-31 23:59")) + 16);
    browsing->addWidget(caption(tr("记录仪"), recorder));
    browsing->addWidget(recorder, 1);
    browsing->addWidget(caption(tr("从"), from));
    browsing->addWidget(from);
    browsing->addWidget(caption(tr("至"), to));
    browsing->addWidget(to);
    browsing->addWidget(button(QStringLiteral("cmdArchiveBrowse"), tr("查看档案")));
    browsing->addWidget(button(QStringLiteral("cmdChannelSettings"), tr("通道设置")));
    browsing->addWidget(button(QStringLiteral("cmdAuditTrail"), tr("审计记录")));

    auto* state = new QLabel;
    state->setObjectName(QStringLiteral("lblArchiveState"));
    state->setAccessibleName(tr("档案状态"));
    status->addWidget(state, 1);

    QLineEdit* password = edit(QStringLiteral("txtArchivePassword"), tr("数据库密码"));
    password->setEchoMode(QLineEdit::Password);
    QLabel* passwordCaption = caption(tr("数据库密码"), password);
    QPushButton* savePassword = button(QStringLiteral("cmdArchivePassword"), tr("保存密码"));
    status->addWidget(passwordCaption);
    status->addWidget(password);
    status->addWidget(savePassword);
    // The password's caption and button come and go with its field (shown for a PostgreSQL archive).
    const auto followPassword = [passwordCaption, savePassword](bool visible) {
        passwordCaption->setVisible(visible);
        savePassword->setVisible(visible);
    };
    // The connection below delivers later changes only, so the present state is applied once here;
    // without it the caption and button could stand beside a hidden field.
    followPassword(m_model.isVisible("txtArchivePassword"));
    connect(&m_model, &MainModel::visibilityChanged, this,
            [followPassword](const QString& field, bool visible) {
                if (field == u"txtArchivePassword")
                    followPassword(visible);
            });

    // Set before toggled is connected, so taking over the model's value runs no command. Any text
    // but "1", the empty one included, leaves the box unchecked.
    m_afterPass->setChecked(m_model.text("chkArchiveAfterPass") == u"1");
    connect(&m_model, &MainModel::textChanged, this, [this](const QString& field, const QString& text) {
        if (field == u"chkArchiveAfterPass")
            m_afterPass->setChecked(text == u"1");
    });
    // Runs for a click and also for setChecked() in the handler above, since toggled reports every
    // change of state whatever its source.
    connect(m_afterPass, &QCheckBox::toggled, this, [this](bool checked) {
        const QString text = checked ? QStringLiteral("1") : QStringLiteral("0");
        // Equal texts mean that the change came from the model, so there is nothing to store or
        // run. A click that checks the box while the model holds "0" gets past this and stores
        // "1".
        if (m_model.text("chkArchiveAfterPass") == text)
            return;
        // The text goes in before the trigger, so that the command finds the new value in the
        // model.
        m_model.setText("chkArchiveAfterPass", text);
        m_model.trigger(QStringLiteral("chkArchiveAfterPass"));
    });
}

} // namespace kt
