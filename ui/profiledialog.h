#pragma once

#include "archive/profilechange.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace kt {

class ArchiveCommands;

// "通道设置": a recorder channel's profile (place, limits, alarm delay and kind, calibration, the moment it
// holds from), shown from its latest one and kept in the archive beside those before it, as
// `kt3650ctl profile` keeps it. The channel's history is listed below.
class ProfileDialog : public QDialog {
    Q_OBJECT
public:
    ProfileDialog(ArchiveCommands& archive, const QString& recorder, QWidget* parent = nullptr);

    // Reads the recorder's profiles and fills the fields from the channel's latest; false (the reason on
    // lblProfileState) when the archive cannot be read.
    bool load();
    // "保存": the fields as a new profile of the channel; false with the reason on lblProfileState.
    bool save();
    // The fields as a change that sets every part of the profile; empty with *problem set when a field
    // holds no valid value.
    std::optional<ProfileChange> fieldsChange(QString* problem) const;

    const ArchiveProfiles& profiles() const { return m_profiles; }

private:
    int channel() const;
    void fillFields();
    void fillHistory();

    ArchiveCommands& m_archive;
    ArchiveProfiles m_profiles;
    QComboBox* m_recorder = nullptr;
    QComboBox* m_channel = nullptr;
    QLineEdit* m_place = nullptr;
    QLineEdit* m_low = nullptr;
    QLineEdit* m_high = nullptr;
    QSpinBox* m_delay = nullptr;
    QComboBox* m_alarm = nullptr;
    QLineEdit* m_offset = nullptr;
    QLineEdit* m_gain = nullptr;
    QLineEdit* m_certificate = nullptr;
    QLineEdit* m_calibrated = nullptr;
    QLineEdit* m_due = nullptr;
    QLineEdit* m_validFrom = nullptr;
    QLineEdit* m_reason = nullptr;
    QTableWidget* m_history = nullptr;
    QLabel* m_state = nullptr;
};

} // namespace kt
