#include "ui/modelbinding.h"

#include "model/measurementtypes.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace kt {

namespace {
// A text area that receives appends, or a label that changes, paints at most once in this time: a pass
// that appends a line and counts per record would otherwise repaint them thousands of times.
constexpr int kAppendPaintMs = 40;
// Gathered appends are inserted after at least this many times the last insertion took.
constexpr qint64 kAppendWorkShare = 10;

// In Indicator order.
constexpr std::array kImageNames{"imgNotConnected", "ImgYellow", "imgConnected"};

// A text without line breaks (the raw data area: one run of hexadecimal bytes) is shown in lines of about
// this many characters. Each line is a paragraph of its own, so an append lays out one short line rather
// than the whole text again. Those lines are display only: they carry no text of the field.
constexpr qsizetype kSoftLineChars = 600;
// The user state of a paragraph that continues the one before it (a display line, not a line break).
constexpr int kSoftLine = 1;

bool hasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

// Multi-line fields hold CR LF line breaks (the processed record lines end with them); the text document
// keeps paragraphs instead, so an edit is written back with CR LF between its lines, and with nothing
// between a display line and the one before it.
QString textOf(const QPlainTextEdit* edit) {
    QString text;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        if (block != edit->document()->begin() && block.userState() != kSoftLine)
            text += QStringLiteral("\r\n");
        // What toPlainText makes of them: a line break typed with Shift and a no-break space.
        text += block.text().replace(QChar::LineSeparator, QStringLiteral("\r\n")).replace(QChar::Nbsp, u' ');
    }
    return text;
}

// Appends a text without line breaks at the end, starting a display line whenever the last one is full.
// Lines end before a space where one is near, so that a byte's two digits stay together.
void appendInSoftLines(QTextDocument* document, QStringView text) {
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    while (!text.isEmpty()) {
        qsizetype room = kSoftLineChars - end.block().length() + 1;
        if (room <= 0) {
            end.insertBlock();
            end.block().setUserState(kSoftLine);
            room = kSoftLineChars;
        }
        qsizetype take = std::min(room, text.size());
        if (take < text.size()) {
            const qsizetype space = text.left(take + 1).lastIndexOf(u' ');
            if (space > 0)
                take = space;
            else if (end.block().length() > 1)
                take = 0; // the piece begins a line of its own
        }
        if (take == 0) {
            end.insertBlock();
            end.block().setUserState(kSoftLine);
            continue;
        }
        end.insertText(text.left(take).toString());
        text = text.mid(take);
    }
}
} // namespace

ModelBinding::ModelBinding(MainModel& model, QWidget& root, QObject* parent)
    : QObject(parent)
    , m_model(model) {
    const auto widgets = root.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const QString name = widget->objectName();
        if (name.isEmpty())
            continue;
        if (const auto field = FieldName::find(name)) {
            bindField(widget, *field);
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            m_buttons.insert(name, button);
            button->setEnabled(m_model.isCommandEnabled(name));
            connect(button, &QPushButton::clicked, this, [this, name] { m_model.trigger(name); });
        }
    }
    if (auto* tabs = root.findChild<QTabWidget*>(QStringLiteral("SSTab1")))
        bindTabs(tabs, m_model.currentPage(), &MainModel::setCurrentPage, &MainModel::currentPageChanged);
    if (auto* tabs = root.findChild<QTabWidget*>(QStringLiteral("SSTab2")))
        bindTabs(tabs, m_model.currentInnerPage(), &MainModel::setCurrentInnerPage,
                 &MainModel::currentInnerPageChanged);
    bindIndicator(root);

    m_paintTimer.setSingleShot(true);
    m_paintTimer.setInterval(kAppendPaintMs);
    connect(&m_paintTimer, &QTimer::timeout, this, &ModelBinding::paintAppendedAreas);
    m_appendTimer.setSingleShot(true);
    connect(&m_appendTimer, &QTimer::timeout, this, &ModelBinding::insertPendingAppends);

    connect(&m_model, &MainModel::textChanged, this, &ModelBinding::applyText);
    connect(&m_model, &MainModel::textAppended, this, &ModelBinding::applyAppend);
    connect(&m_model, &MainModel::selectionChanged, this, &ModelBinding::applySelection);
    connect(&m_model, &MainModel::visibilityChanged, this, &ModelBinding::applyVisibility);
    connect(&m_model, &MainModel::itemsChanged, this, &ModelBinding::applyItems);
    connect(&m_model, &MainModel::checkedRowsChanged, this, &ModelBinding::applyCheckedRows);
    connect(&m_model, &MainModel::toolTipChanged, this, &ModelBinding::applyToolTip);
    connect(&m_model, &MainModel::staleChanged, this, &ModelBinding::applyStale);
    connect(&m_model, &MainModel::markedChanged, this, &ModelBinding::applyMarked);
    connect(&m_model, &MainModel::commandEnabledChanged, this, &ModelBinding::applyCommandEnabled);
    connect(&m_model, &MainModel::busyChanged, this, &ModelBinding::applyBusy);
    applyBusy(m_model.isBusy());
}

ModelBinding::~ModelBinding() {
    applyBusy(false);
}

void ModelBinding::bindField(QWidget* widget, FieldName field) {
    const QString name = field.toString();
    m_fields.insert(name, widget);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        bindLineEdit(edit, field);
    else if (auto* area = qobject_cast<QPlainTextEdit*>(widget))
        bindPlainTextEdit(area, field);
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        bindComboBox(combo, field);
    else if (auto* list = qobject_cast<QListWidget*>(widget))
        bindListWidget(list, field);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setTextFormat(Qt::PlainText);
    applyText(name, m_model.text(field));
    applyVisibility(name, m_model.isVisible(field));
    applyToolTip(name, m_model.toolTip(field));
    if (m_model.isStale(field))
        applyStale(name, true);
    if (m_model.isMarked(field))
        applyMarked(name, true);
}

void ModelBinding::bindLineEdit(QLineEdit* edit, FieldName field) {
    const QString name = field.toString();
    // textChanged, not textEdited: a text set by program (an accessibility client calls setText) counts too.
    connect(edit, &QLineEdit::textChanged, this, [this, name, field](const QString& text) {
        if (!m_applying)
            writeBack(name, [&] { m_model.setText(field, text); });
    });
}

void ModelBinding::bindPlainTextEdit(QPlainTextEdit* edit, FieldName field) {
    const QString name = field.toString();
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, name, field] {
        if (!m_applying)
            writeBack(name, [&] { m_model.setText(field, textOf(edit)); });
    });
}

void ModelBinding::bindComboBox(QComboBox* combo, FieldName field) {
    const QString name = field.toString();
    combo->addItems(m_model.items(field));
    applySelection(name, m_model.selectedIndex(field));

    connect(combo, &QComboBox::activated, this, [this, name, field](int index) {
        writeBack(name, [&] { m_model.setSelectedIndex(field, index); });
        if (m_model.hasCommand(name))
            m_model.trigger(name);
    });
    // Typed text stands for itself: no entry is selected while it is there, and Enter does not make it a
    // pick (Qt would select an entry of the same text and report it as activated).
    if (QLineEdit* line = combo->lineEdit()) {
        line->installEventFilter(this);
        // Picking an entry changes the text first; the pick (activated) then selects the entry.
        connect(line, &QLineEdit::textChanged, this, [this, name, field](const QString& text) {
            if (m_applying)
                return;
            writeBack(name, [&] {
                m_model.setSelectedIndex(field, -1);
                m_model.setText(field, text);
            });
        });
    }
}

void ModelBinding::bindListWidget(QListWidget* list, FieldName field) {
    const QString name = field.toString();
    applyItems(name, m_model.items(field));
    connect(list, &QListWidget::currentRowChanged, this, [this, name, field](int row) {
        if (!m_applying)
            writeBack(name, [&] { m_model.setSelectedIndex(field, row); });
    });
    connect(list, &QListWidget::itemChanged, this, [this, list, name, field] {
        if (m_applying || !m_model.isCheckable(field))
            return;
        QList<int> rows;
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->checkState() == Qt::Checked)
                rows << row;
        }
        writeBack(name, [&] { m_model.setCheckedRows(field, rows); });
    });
    connect(list, &QListWidget::itemActivated, this, [this, list, name, field](QListWidgetItem* item) {
        writeBack(name, [&] { m_model.setSelectedIndex(field, list->row(item)); });
        if (m_model.hasCommand(name))
            m_model.trigger(name);
    });
}

void ModelBinding::applyItems(const QString& name, const QStringList& items) {
    const QScopedValueRollback applying(m_applying, true);
    if (auto* combo = qobject_cast<QComboBox*>(m_fields.value(name))) {
        combo->clear();
        combo->addItems(items);
        if (const auto field = FieldName::find(name)) {
            combo->setCurrentIndex(m_model.selectedIndex(*field));
            if (combo->isEditable())
                combo->setEditText(m_model.text(*field));
        }
        return;
    }
    auto* list = qobject_cast<QListWidget*>(m_fields.value(name));
    if (!list)
        return;
    list->clear();
    list->addItems(items);
    if (const auto field = FieldName::find(name)) {
        list->setCurrentRow(m_model.selectedIndex(*field));
        applyCheckedRows(name, m_model.checkedRows(*field));
    }
}

void ModelBinding::applyCheckedRows(const QString& name, const QList<int>& rows) {
    auto* list = qobject_cast<QListWidget*>(m_fields.value(name));
    const auto field = FieldName::find(name);
    if (!list || !field || !m_model.isCheckable(*field) || name == m_echo)
        return;
    const QScopedValueRollback applying(m_applying, true);
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(rows.contains(row) ? Qt::Checked : Qt::Unchecked);
    }
}

void ModelBinding::applyToolTip(const QString& name, const QString& text) {
    if (QWidget* widget = m_fields.value(name))
        widget->setToolTip(text);
}

void ModelBinding::applyStale(const QString& name, bool stale) {
    QWidget* widget = m_fields.value(name);
    if (!widget)
        return;
    if (!stale) {
        if (m_paletteBeforeStale.contains(name))
            widget->setPalette(m_paletteBeforeStale.take(name));
        return;
    }
    if (!m_paletteBeforeStale.contains(name))
        m_paletteBeforeStale.insert(name, widget->palette());
    QPalette greyed = widget->palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText}) {
        const QColor grey = greyed.color(QPalette::Disabled, role);
        greyed.setColor(QPalette::Active, role, grey);
        greyed.setColor(QPalette::Inactive, role, grey);
    }
    widget->setPalette(greyed);
}

void ModelBinding::applyMarked(const QString& name, bool marked) {
    QWidget* widget = m_fields.value(name);
    if (!widget)
        return;
    if (!marked) {
        if (m_paletteBeforeMark.contains(name))
            widget->setPalette(m_paletteBeforeMark.take(name));
        return;
    }
    if (!m_paletteBeforeMark.contains(name))
        m_paletteBeforeMark.insert(name, widget->palette());
    QPalette red = widget->palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        red.setColor(role, QColor(0xc0, 0x00, 0x00));
    widget->setPalette(red);
}

void ModelBinding::applyCommandEnabled(const QString& name, bool enabled) {
    if (QPushButton* button = m_buttons.value(name))
        button->setEnabled(enabled);
}

void ModelBinding::applyBusy(bool busy) {
    if (busy == m_busyCursor)
        return;
    m_busyCursor = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool ModelBinding::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void ModelBinding::bindTabs(QTabWidget* tabs, int page, void (MainModel::*setPage)(int),
                            void (MainModel::*pageChanged)(int)) {
    tabs->setCurrentIndex(page);
    connect(tabs, &QTabWidget::currentChanged, &m_model, setPage);
    connect(&m_model, pageChanged, tabs, &QTabWidget::setCurrentIndex);
}

void ModelBinding::bindIndicator(QWidget& root) {
    for (std::size_t i = 0; i < kImageNames.size(); ++i)
        m_images.at(i) = root.findChild<QWidget*>(QString::fromLatin1(kImageNames.at(i)));
    applyIndicator(m_model.indicator());
    connect(&m_model, &MainModel::indicatorChanged, this, &ModelBinding::applyIndicator);
}

namespace {
// The channels' captions and units are the measurement types' own texts in the model (the command line and
// the files read them); the window shows them in its language.
QString shownLabelText(const QString& name, const QString& text) {
    if (name.startsWith(QLatin1String("lblValue(")))
        return shownCaption(text);
    if (name.startsWith(QLatin1String("lblUnit(")))
        return shownUnit(text);
    return text;
}
} // namespace

void ModelBinding::applyText(const QString& name, const QString& text) {
    QWidget* widget = m_fields.value(name);
    if (!widget || name == m_echo)
        return;
    const QScopedValueRollback applying(m_applying, true);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (edit->text() != text)
            edit->setText(text);
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) {
        dropPendingAppend(name, area); // the new text holds it
        if (hasLineBreak(text) || text.size() <= kSoftLineChars) {
            area->setPlainText(text);
        } else {
            area->clear();
            appendInSoftLines(area->document(), text);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setEditText(text);
    } else if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
        // "done/total"
        const auto done = text.section(u'/', 0, 0).toInt();
        const auto total = text.section(u'/', 1, 1).toInt();
        bar->setRange(0, std::max(total, 1));
        bar->setValue(std::clamp(done, 0, std::max(total, 1)));
        bar->setFormat(QStringLiteral("%v/%m"));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        holdPainting(label); // counters change after every record of a pass
        const QString shown = shownLabelText(name, text);
        label->setText(shown);
        if (QWidget* buddy = label->buddy())
            buddy->setAccessibleName(shown);
    }
}

void ModelBinding::applyAppend(const QString& name, const QString& chunk) {
    QWidget* widget = m_fields.value(name);
    if (!widget || name == m_echo)
        return;
    auto* area = qobject_cast<QPlainTextEdit*>(widget);
    if (!area) {
        if (const auto field = FieldName::find(name))
            applyText(name, m_model.text(*field));
        return;
    }
    // The raw data area is one paragraph: every insertion lays it out whole. Appends are therefore
    // gathered and inserted together, at most as often as keeps that work to a tenth of the time.
    auto pending = m_pendingAppends.find(name);
    if (pending == m_pendingAppends.end())
        pending = m_pendingAppends.insert(name, {{}, area->isReadOnly()});
    pending->text += chunk;
    area->setReadOnly(true); // an edit now would miss the gathered text when written back
    if (!m_appendTimer.isActive())
        m_appendTimer.start(m_appendIntervalMs);
}

void ModelBinding::insertPendingAppends() {
    QElapsedTimer clock;
    clock.start();
    const auto pending = std::exchange(m_pendingAppends, {});
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        auto* area = qobject_cast<QPlainTextEdit*>(m_fields.value(it.key()));
        if (!area)
            continue;
        const QScopedValueRollback applying(m_applying, true);
        holdPainting(area);
        if (hasLineBreak(it->text)) {
            QTextCursor end(area->document());
            end.movePosition(QTextCursor::End);
            end.insertText(it->text);
        } else {
            appendInSoftLines(area->document(), it->text);
        }
        area->setReadOnly(it->wasReadOnly);
    }
    m_appendIntervalMs = int(std::max<qint64>(kAppendPaintMs, kAppendWorkShare * clock.elapsed()));
}

void ModelBinding::dropPendingAppend(const QString& name, QPlainTextEdit* area) {
    if (const auto pending = m_pendingAppends.constFind(name); pending != m_pendingAppends.cend()) {
        area->setReadOnly(pending->wasReadOnly);
        m_pendingAppends.erase(pending);
    }
}

void ModelBinding::holdPainting(QWidget* area) {
    if (!area->updatesEnabled())
        return;
    area->setUpdatesEnabled(false);
    m_heldAreas.append(area);
    if (!m_paintTimer.isActive())
        m_paintTimer.start();
}

void ModelBinding::paintAppendedAreas() {
    for (const QPointer<QWidget>& area : std::as_const(m_heldAreas)) {
        if (area)
            area->setUpdatesEnabled(true); // repaints it once, with everything appended meanwhile
    }
    m_heldAreas.clear();
}

void ModelBinding::applySelection(const QString& name, int index) {
    if (name == m_echo)
        return;
    const QScopedValueRollback applying(m_applying, true);
    if (auto* combo = qobject_cast<QComboBox*>(m_fields.value(name)))
        combo->setCurrentIndex(index);
    else if (auto* list = qobject_cast<QListWidget*>(m_fields.value(name)))
        list->setCurrentRow(index);
}

void ModelBinding::applyVisibility(const QString& name, bool visible) {
    if (QWidget* widget = m_fields.value(name))
        widget->setVisible(visible);
}

void ModelBinding::applyIndicator(Indicator indicator) {
    QWidget* image = m_images.at(static_cast<std::size_t>(indicator));
    if (!image)
        return;
    if (auto* stack = qobject_cast<QStackedWidget*>(image->parentWidget()))
        stack->setCurrentWidget(image);
}

void ModelBinding::writeBack(const QString& name, const std::function<void()>& change) {
    const QScopedValueRollback echo(m_echo, name);
    change();
}

} // namespace kt
