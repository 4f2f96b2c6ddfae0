#include "ui/signdialog.h"

#include "app/reportcommands.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kt {

namespace {
// What a signature may mean, as the archive keeps it ("编写", "审核", "批准"); the list shows it translated.
const char* const kMeanings[] = {QT_TRANSLATE_NOOP("kt::SignDialog", "编写"),
                                 QT_TRANSLATE_NOOP("kt::SignDialog", "审核"),
                                 QT_TRANSLATE_NOOP("kt::SignDialog", "批准")};

QLabel* shownText(const QString& name, const QString& accessible, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setAccessibleName(accessible);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

SignDialog::SignDialog(ReportCommands& reports, QWidget* parent)
    : QDialog(parent)
    , m_reports(reports) {
    setObjectName(QStringLiteral("frmSignReport"));
    setWindowTitle(tr("签署报告"));
    auto* rows = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    rows->addLayout(form);

    const std::optional<MadeReport>& made = m_reports.lastReport();
    const QString none = tr("（还没有生成报告）");
    form->addRow(tr("报告编号"), shownText(QStringLiteral("lblSignReportId"), tr("报告编号"),
                                           made ? made->content.reportId : none));
    form->addRow(tr("记录摘要"), shownText(QStringLiteral("lblSignDigest"), tr("记录摘要"),
                                           made ? made->content.digest : QString()));
    form->addRow(tr("报告文件"), shownText(QStringLiteral("lblSignFile"), tr("报告文件"),
                                           made ? QDir::toNativeSeparators(made->path) : QString()));
    form->addRow(tr("签署账户"),
                 shownText(QStringLiteral("lblSignAccount"), tr("签署账户"), m_reports.signer()));

    QString error;
    const QString listed = m_reports.listedSignerName(&error);
    m_fullName = new QLineEdit(listed);
    m_fullName->setObjectName(QStringLiteral("txtSignFullName"));
    m_fullName->setAccessibleName(tr("签名姓名"));
    // The name a signature shows is the one fullnames.set lists for the account; it is never typed.
    m_fullName->setReadOnly(true);
    m_fullName->setToolTip(listed.isEmpty() ? tr("fullnames.set 中没有该账户的姓名：不能签署")
                                            : tr("取自 fullnames.set"));
    form->addRow(tr("签名姓名"), m_fullName);

    m_meaning = new QComboBox;
    m_meaning->setObjectName(QStringLiteral("cboSignMeaning"));
    m_meaning->setAccessibleName(tr("签名含义"));
    for (const char* meaning : kMeanings)
        m_meaning->addItem(tr(meaning), QString::fromUtf8(meaning));
    form->addRow(tr("签名含义"), m_meaning);

    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("txtSignPassword"));
    m_password->setAccessibleName(tr("登录密码"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setToolTip(tr("每次签署都要再输入一次登录密码"));
    form->addRow(tr("登录密码"), m_password);

    m_state = new QLabel(error);
    m_state->setObjectName(QStringLiteral("lblSignState"));
    m_state->setAccessibleName(tr("签署状态"));
    m_state->setWordWrap(true);
    m_state->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rows->addWidget(m_state);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    m_sign = buttons->addButton(tr("签署"), QDialogButtonBox::ActionRole);
    m_sign->setObjectName(QStringLiteral("cmdSign"));
    m_sign->setAccessibleName(tr("签署"));
    m_sign->setEnabled(made.has_value());
    rows->addWidget(buttons);
    connect(m_sign, &QPushButton::clicked, this, [this] { sign(); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { sign(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_password->setFocus();
}

bool SignDialog::sign() {
    const QString meaning = m_meaning->currentData().toString();
    const SignedReport outcome = m_reports.signLastReport(meaning, m_password->text());
    m_password->clear();
    if (outcome.step.end != SigningStep::End::Signed) {
        m_state->setText(outcome.step.reason);
        return false;
    }
    const MadeReport& made = *m_reports.lastReport();
    const QString path = QDir::toNativeSeparators(made.path);
    QString text = tr("已签署：%1（%2），%3")
                       .arg(m_fullName->text().trimmed(), m_reports.signer(), m_meaning->currentText());
    if (!outcome.rewriteError.isEmpty()) {
        text += u'\n' + tr("报告未能重新写入 %1：%2").arg(path, outcome.rewriteError);
    } else {
        text += u'\n' + tr("报告已重新写入 %1，首页列出 %n 个签名", nullptr, outcome.signatures).arg(path);
        if (!outcome.auditError.isEmpty())
            text += u'\n' + tr("重新写入未能记入审计记录：%1").arg(outcome.auditError);
    }
    m_state->setText(text);
    return true;
}

} // namespace kt
