#pragma once

#include "app/fieldname.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <array>
#include <functional>

namespace kt {

// An operator message: the UI shows it as a modal box with an OK button, tests collect it.
struct Message {
    enum class Icon { None, Information, Warning, Critical };
    QString caption;
    QString text;
    Icon icon = Icon::None;
    QString informative; // extra detail (device, system reason) shown below the text
};

// An operator question: the UI asks it in a modal box with the buttons Yes and No, No being the default
// (Enter and Esc answer No); tests answer it themselves.
struct Question {
    QString caption{};
    QString text{};
    Message::Icon icon = Message::Icon::Warning;
    QString informative{};
};
enum class Answer { Yes, No };

// Which of the three stacked link indicator images is in front.
enum class Indicator { NotConnected, Yellow, Connected };

// The main window's model: every named field of the window (text fields, label captions, combo lists),
// their visibility, the selected pages, the two timers and the operator messages: what the window shows,
// and nothing of the recorder's state, which the commands keep. Commands change the model; the UI only
// binds widgets to it by name.
//
// Fields are addressed by their FieldName: the control's name, array controls with their index
// ("txtTime(3)"), checked while compiling. The signals name the field by its text, as the widgets are named.
class MainModel : public QObject {
    Q_OBJECT
public:
    explicit MainModel(QObject* parent = nullptr);

    // Fields.
    QString text(FieldName name) const;
    void setText(FieldName name, const QString& value);
    // Appends without rebuilding: the UI appends to its widget, so growing data areas stay linear.
    void appendText(FieldName name, const QString& chunk);
    bool isVisible(FieldName name) const;
    void setVisible(FieldName name, bool visible);

    // Drop-down lists: their entries and the selected entry (-1: none, the typed text stands).
    QStringList items(FieldName name) const;
    int selectedIndex(FieldName name) const;
    // Selects the entry and sets the list's text to it; does not run any command.
    void setSelectedIndex(FieldName name, int index);
    // Replaces the entries; the selection and the checked entries are cleared.
    void setItems(FieldName name, const QStringList& items);
    // Lists whose entries carry a check box: the rows checked, ascending.
    bool isCheckable(FieldName name) const;
    QList<int> checkedRows(FieldName name) const;
    void setCheckedRows(FieldName name, QList<int> rows);

    // A field's tool tip (empty: none).
    QString toolTip(FieldName name) const;
    void setToolTip(FieldName name, const QString& text);
    // A field whose text did not come from the latest reading: the UI shows it greyed.
    bool isStale(FieldName name) const;
    void setStale(FieldName name, bool stale);
    // A field whose value needs the operator's attention (a recorder clock far off): the UI shows it in red.
    bool isMarked(FieldName name) const;
    void setMarked(FieldName name, bool marked);

    // Commands that must not start again while they run: their buttons are disabled meanwhile.
    bool isCommandEnabled(const QString& name) const { return !m_disabledCommands.contains(name); }
    void setCommandEnabled(const QString& name, bool enabled);
    // A command runs for seconds: the UI shows a busy cursor while this is true.
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);

    // Pages: the outer tab set (0 "实时采集", 1 "仪器设置", 2 "记录操作") and the inner one of the
    // third page (0 "数据显示", 1 "数据源").
    int currentPage() const { return m_page; }
    void setCurrentPage(int page);
    int currentInnerPage() const { return m_innerPage; }
    void setCurrentInnerPage(int page);

    Indicator indicator() const { return m_indicator; }
    void bringToFront(Indicator indicator);

    // Timer2: cyclic live reading. Timer3: item download.
    QTimer& timer2() { return m_timer2; }
    QTimer& timer3() { return m_timer3; }

    // Commands by control name ("cmdTimeRead", "Combo1"); the UI triggers them, tests too.
    void setCommand(const QString& name, std::function<void()> handler);
    bool hasCommand(const QString& name) const;
    void trigger(const QString& name);

    // The progress strip's total and bar: `done` of `total` (blocks, records); a total of 0 shows neither.
    int progressDone() const { return m_progressDone; }
    int progressTotal() const { return m_progressTotal; }
    void setProgress(int done, int total);

    // Operator messages and the status line.
    void showMessage(const Message& message);
    void note(const QString& text);
    // A new command starts: the notes before it no longer stand and leave the status line.
    void clearNote();
    QString lastNote() const { return m_lastNote; }
    // When the last note was made, so that an old note is not read as new.
    QDateTime lastNoteTime() const { return m_lastNoteTime; }

    // Asks the operator and returns the answer once given. Without an answerer (no window, no test
    // answering) the answer is No, so nothing that needs a Yes happens unasked.
    using Answerer = std::function<Answer(const Question&)>;
    Answer ask(const Question& question);
    void setAnswerer(Answerer answerer) { m_answerer = std::move(answerer); }

signals:
    void textChanged(const QString& name, const QString& text);
    void textAppended(const QString& name, const QString& chunk);
    void visibilityChanged(const QString& name, bool visible);
    void selectionChanged(const QString& name, int index);
    void currentPageChanged(int page);
    void currentInnerPageChanged(int page);
    void indicatorChanged(Indicator indicator);
    void messageRaised(const Message& message);
    void noted(const QString& text);
    void noteCleared();
    void itemsChanged(const QString& name, const QStringList& items);
    void checkedRowsChanged(const QString& name, const QList<int>& rows);
    void toolTipChanged(const QString& name, const QString& text);
    void staleChanged(const QString& name, bool stale);
    void markedChanged(const QString& name, bool marked);
    void commandEnabledChanged(const QString& name, bool enabled);
    void busyChanged(bool busy);
    void progressChanged(int done, int total);

private:
    struct Field {
        QString text;
        bool visible = true;
        QStringList items;
        bool checkable = false;
        QList<int> checked;
        int selected = -1;
        QString toolTip;
        bool stale = false;
        bool marked = false;
    };
    Field& field(FieldName name) { return m_fields[name.index()]; }
    const Field& field(FieldName name) const { return m_fields[name.index()]; }

    std::array<Field, FieldName::count()> m_fields{};
    QHash<QString, std::function<void()>> m_commands;
    int m_page = 2;
    int m_innerPage = 1;
    Indicator m_indicator = Indicator::NotConnected;
    QTimer m_timer2;
    QTimer m_timer3;
    QString m_lastNote;
    Answerer m_answerer;
    QDateTime m_lastNoteTime;
    QSet<QString> m_disabledCommands;
    bool m_busy = false;
    int m_progressDone = 0;
    int m_progressTotal = 0;
};

} // namespace kt
