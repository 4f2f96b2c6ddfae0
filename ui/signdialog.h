#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kt {

class ReportCommands;

// "签署报告": the logged-in account signs the report "生成报告" wrote last, with a meaning ("编写", "审核",
// "批准"), by typing its password again for each signing. Signed, the report's PDF is written again with
// every signature on its first page; a wrong password signs nothing. The password field is emptied after
// every attempt.
class SignDialog : public QDialog {
    Q_OBJECT
public:
    explicit SignDialog(ReportCommands& reports, QWidget* parent = nullptr);

    // "签署": true when the signature was kept; the outcome on lblSignState either way.
    bool sign();

private:
    ReportCommands& m_reports;
    QLineEdit* m_fullName = nullptr;
    QComboBox* m_meaning = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_sign = nullptr;
    QLabel* m_state = nullptr;
};

} // namespace kt
