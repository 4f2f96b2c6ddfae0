#pragma once

#include <QComboBox>
#include <QGroupBox>

namespace kt {

class MainModel;

// A list read as it opens: before its entries show, it runs the model command `dropDown` (which refills the
// list's field). Not editable, so that only an entry can be chosen. It takes the width its row leaves, at
// least `minimumChars` characters; the open list shows its entries whole.
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    DropDownList(MainModel& model, const QString& name, QString dropDown, const QString& accessibleName,
                 int minimumChars, QWidget* parent = nullptr);

    void showPopup() override;

private:
    MainModel& m_model;
    QString m_dropDown;
};

// The panel "站号扫描": "扫描站号", "停止", the scan's progress and outcome, the stations that answered with
// a check box each, and "登记所选". The window's ModelBinding binds the fields and buttons.
class ScanPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ScanPanel(QWidget* parent = nullptr);
};

} // namespace kt
