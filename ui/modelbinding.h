#pragma once

#include "app/mainmodel.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

namespace kt {

// Binds a widget tree to the window model by object name. A widget named like a model field shows the
// field's text and visibility and writes the operator's edits back; a button named like a control triggers
// the command of that name; the tab sets "SSTab1" and "SSTab2" follow the outer and inner page; the images
// "imgNotConnected", "ImgYellow" and "imgConnected" (pages of one QStackedWidget) follow the indicator.
//
// Supported field widgets: QLineEdit, QPlainTextEdit (appends go to the end of the document without
// rebuilding it), QLabel (plain text; its buddy's accessible name follows the caption), editable QComboBox,
// QProgressBar (the text "done/total"), QListWidget (the field's entries and selection; activating an entry
// triggers the command of the list's name).
// Any other widget follows the field's visibility only. Labels repaint at most every 40 ms, their texts
// change at once. Appends to a text area are gathered and inserted together every 40 ms or, once an insertion
// takes longer, after ten times its duration, so a long download spends the same share of time on the area at
// its end as at its start; the area is read-only while appends wait.
// The model follows a field's widget whatever changed its text (typing, a paste, an accessibility client's
// setText); its echo is not applied back. Every field widget shows the field's tool tip, and a stale field
// greyed; a button is disabled while its command is, and the cursor is busy while the model is.
class ModelBinding : public QObject {
    Q_OBJECT
public:
    ModelBinding(MainModel& model, QWidget& root, QObject* parent = nullptr);
    ~ModelBinding() override;

protected:
    // Swallows Enter in the text of the editable lists.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindField(QWidget* widget, FieldName field);
    void bindLineEdit(QLineEdit* edit, FieldName field);
    void bindPlainTextEdit(QPlainTextEdit* edit, FieldName field);
    void bindComboBox(QComboBox* combo, FieldName field);
    void bindListWidget(QListWidget* list, FieldName field);
    void bindTabs(QTabWidget* tabs, int page, void (MainModel::*setPage)(int),
                  void (MainModel::*pageChanged)(int));
    void bindIndicator(QWidget& root);

    void applyText(const QString& name, const QString& text);
    void applyAppend(const QString& name, const QString& chunk);
    void applySelection(const QString& name, int index);
    void applyVisibility(const QString& name, bool visible);
    void applyIndicator(Indicator indicator);
    void applyItems(const QString& name, const QStringList& items);
    void applyCheckedRows(const QString& name, const QList<int>& rows);
    void applyToolTip(const QString& name, const QString& text);
    void applyStale(const QString& name, bool stale);
    void applyMarked(const QString& name, bool marked);
    void applyCommandEnabled(const QString& name, bool enabled);
    void applyBusy(bool busy);

    // Appends and label texts land at once; the widget's painting waits for the paint timer.
    void holdPainting(QWidget* area);
    void paintAppendedAreas();
    // Appends to text areas wait here and go in together; the area is read-only meanwhile.
    void insertPendingAppends();
    void dropPendingAppend(const QString& name, QPlainTextEdit* area);

    // Runs a change of the model made by an edit of `name`; the model's echo of it is not applied back to
    // the widget, so the operator's cursor and selection stay where they are.
    void writeBack(const QString& name, const std::function<void()>& change);

    MainModel& m_model;
    QHash<QString, QWidget*> m_fields;
    QHash<QString, QPushButton*> m_buttons;
    QHash<QString, QPalette> m_paletteBeforeStale;
    QHash<QString, QPalette> m_paletteBeforeMark;
    std::array<QWidget*, 3> m_images{}; // by Indicator
    QString m_echo;
    bool m_applying = false;
    QTimer m_paintTimer;
    QList<QPointer<QWidget>> m_heldAreas;
    QTimer m_appendTimer;
    int m_appendIntervalMs = 40;
    struct PendingAppend {
        QString text;
        bool wasReadOnly = false;
    };
    QHash<QString, PendingAppend> m_pendingAppends;
    bool m_busyCursor = false;
};

} // namespace kt
