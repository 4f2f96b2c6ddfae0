#include "ui/sitewidgets.h"

#include "app/mainmodel.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kt {

namespace {
QPushButton* button(const QString& name, const QString& text, const QString& accessibleName) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAccessibleName(accessibleName);
    return b;
}
} // namespace

DropDownList::DropDownList(MainModel& model, const QString& name, QString dropDown,
                           const QString& accessibleName, int minimumChars, QWidget* parent)
    : QComboBox(parent)
    , m_model(model)
    , m_dropDown(std::move(dropDown)) {
    setObjectName(name);
    setAccessibleName(accessibleName);
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(minimumChars);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DropDownList::showPopup() {
    if (m_model.hasCommand(m_dropDown))
        m_model.trigger(m_dropDown);
    // The entries are longer than the list is wide: the popup shows them whole.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth());
    QComboBox::showPopup();
}

ScanPanel::ScanPanel(QWidget* parent)
    : QGroupBox(tr("站号扫描"), parent) {
    setObjectName(QStringLiteral("FrameBusScan"));
    auto* rows = new QVBoxLayout(this);
    auto* commands = new QHBoxLayout;
    commands->addWidget(button(QStringLiteral("cmdBusScan"), tr("扫描站号"), tr("扫描本串口上的站号")));
    commands->addWidget(button(QStringLiteral("cmdStopScan"), tr("停止"), tr("停止扫描站号")));
    // Empty: the line time of the station's read at the speed in use and a margin.
    auto* wait = new QLineEdit;
    wait->setObjectName(QStringLiteral("txtScanTimeout"));
    wait->setAccessibleName(tr("每个站号等待应答的毫秒数"));
    wait->setPlaceholderText(tr("自动"));
    wait->setMaximumWidth(wait->fontMetrics().horizontalAdvance(QStringLiteral("000000")) * 2);
    auto* waitCaption = new QLabel(tr("每站等待(毫秒)"));
    waitCaption->setBuddy(wait);
    commands->addWidget(waitCaption);
    commands->addWidget(wait);
    auto* progress = new QProgressBar;
    progress->setObjectName(QStringLiteral("prgBusScan"));
    progress->setAccessibleName(tr("扫描进度"));
    commands->addWidget(progress);
    auto* state = new QLabel;
    state->setObjectName(QStringLiteral("lblBusScan"));
    state->setAccessibleName(tr("扫描结果"));
    state->setWordWrap(true);
    commands->addWidget(state, 1);
    rows->addLayout(commands);

    auto* stations = new QListWidget;
    stations->setObjectName(QStringLiteral("lstScanStations"));
    stations->setAccessibleName(tr("应答的站号"));
    stations->setMinimumHeight(60);
    stations->setMaximumHeight(110);
    rows->addWidget(stations);
    auto* registering = new QHBoxLayout;
    registering->addWidget(button(QStringLiteral("cmdScanRegister"), tr("登记所选"), tr("登记所选的站号")));
    registering->addStretch(1);
    rows->addLayout(registering);
}

} // namespace kt
