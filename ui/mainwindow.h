#pragma once

#include <QDateTime>
#include <QMainWindow>

#include <functional>

class QComboBox;
class QTabWidget;

namespace kt {

class MainModel;
class LanguageSetting;
struct Message;

// A status note with the time it was made: "07:42:10 通讯进行中，“单次”未执行".
QString timedNote(const QDateTime& time, const QString& text);

// frmMain: the three pages "实时采集", "仪器设置" and "记录操作", and below them, outside the area shown at
// the start size, the command-status panel "命令状态". Every field, label and command carries its control's
// name as object name and is bound to the window model by it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // onClose runs when the operator closes the window, before the program ends; it must end every wait
    // in progress so that a command caught in one returns at once.
    explicit MainWindow(MainModel& model, std::function<void()> onClose = {}, QWidget* parent = nullptr);

    // Adds a page after the last one of the tab set ("记录操作" and any added before it).
    void addPage(QWidget* page, const QString& caption);
    // "语言 / Language" shows the saved choice and saves the operator's.
    void attachLanguageSetting(LanguageSetting& setting);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildClientArea();
    QWidget* buildLivePage();
    QWidget* buildSettingsPage();
    QWidget* buildRecordsPage();
    QWidget* buildDataTabs();
    QWidget* buildStatusPanel();
    void showMessage(const Message& message);

    MainModel& m_model;
    std::function<void()> m_onClose;
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_language = nullptr;
};

} // namespace kt
