#pragma once

#include <QGroupBox>

class QCheckBox;

namespace kt {

class MainModel;

// The panel "档案": the recorder's name for the port and station in use, "存入档案" with the choice to
// store after every decoding pass, the archive range to browse and, for a PostgreSQL archive, the
// database password that goes into the keyring. Every widget carries its model name; the window's
// ModelBinding binds the fields and buttons, the panel itself the check box (a field of "1" or "0").
class ArchivePanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ArchivePanel(MainModel& model, QWidget* parent = nullptr);

private:
    MainModel& m_model;
    QCheckBox* m_afterPass = nullptr;
};

} // namespace kt
