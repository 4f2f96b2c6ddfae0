// "通道设置" on the archive of the program folder: opening it creates no archive; every field is kept as a
// new profile beside the ones before it, as `kt3650ctl profile` keeps it; fields that hold no value are
// refused with the reason; the records on show are judged by the new profile at once.
#include "app/maincontroller.h"
#include "app/mainmodel.h"
#include "app/recordsworkspace.h"
#include "archive/archive.h"
#include "link/link.h"
#include "tests/support/fakeserialport.h"
#include "ui/archivepanel.h"
#include "ui/overlaydialog.h"
#include "ui/profiledialog.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace kt;

namespace {
// Used both as the recorder the records are shown under and as the one the dialog edits. The
// judging test relies on the two being the same: a profile saved here has to find the records on
// show.
const QString kRecorder = QStringLiteral("冷库一号");

// Member order matters: the controller is built from the model, the link and the folder path, and
// the link from the port, so each must be declared after what it uses. Destruction runs in
// reverse, so the temporary folder is removed last, after the controller working in it is gone.
struct DialogRig {
    QTemporaryDir dir;
    MainModel model;
    FakeSerialPort port;
    Link link{port};
    MainController controller{model, link, ProgramEnvironment{dir.path()}};
    // Must name the same file the controller uses inside its program folder. The tests take the
    // absence of this file as proof that nothing was created, and a differing name would make
    // those checks pass for nothing.
    QString archivePath() const { return dir.filePath(QStringLiteral("archive.sqlite")); }
    // Reads back through an Archive of its own rather than through the controller, so the checks
    // see what reached the file and not what the dialog still holds.
    ArchiveProfiles stored() {
        Archive archive(ArchiveLocation::sqlite(archivePath()));
        return archive.profiles(kRecorder);
    }
};

// Searches the whole widget tree by object name and by type. A missing child ends the run through
// qFatal, which is why callers dereference the result without a check. Renaming a widget in the
// dialogs therefore stops the run with the name that was not found.
template <typename T> T* child(const QWidget& w, const char* name) {
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

void setText(const QDialog& d, const char* name, const QString& text) {
    child<QLineEdit>(d, name)->setText(text);
}

// Ten minutes of readings at 5.0 ℃ with two at 9.0 in the middle, channel 1 a temperature.
RecordTable tenMinutes() {
    RecordTable table;
    table.channelTypes = {1};
    table.values = {{}};
    // UTC is given explicitly so that the expected times do not depend on the time zone of the
    // machine. The readings run from 08:00 to 08:09, with 9.0 at 08:04 and 08:05.
    const std::int64_t start = QDateTime(QDate(2024, 5, 17), QTime(8, 0), Qt::UTC).toSecsSinceEpoch();
    for (int i = 0; i < 10; ++i) {
        table.numbers.append(0);
        table.timeTexts.append(QString());
        table.times.append(start + 60 * i);
        table.values[0].append(i == 4 || i == 5 ? 9.0 : 5.0);
    }
    return table;
}
} // namespace

// Each test function builds its own rig, so each case starts from an empty folder and the
// functions do not depend on their order.
class TestProfileDialog : public QObject {
    Q_OBJECT
private slots:
    void keepsEveryFieldWithItsHistory() {
        DialogRig rig;
        // The recorder name is passed along with the records; it ties them to the profiles saved
        // for that recorder further down.
        rig.controller.workspace().show(tenMinutes(), QStringLiteral("档案"), std::nullopt, {}, kRecorder);
        ProfileDialog dialog(rig.controller.archive(), kRecorder);
        QVERIFY(!QFile::exists(rig.archivePath()));
        QCOMPARE(child<QComboBox>(dialog, "cboProfileRecorder")->currentText(), kRecorder);
        // With no profile stored the gain starts at 1, which leaves a reading unchanged when
        // multiplied.
        QCOMPARE(child<QLineEdit>(dialog, "txtProfileGain")->text(), QStringLiteral("1"));
        QCOMPARE(child<QTableWidget>(dialog, "tblProfileHistory")->rowCount(), 0);
        // Every control the operator reaches is named for a screen reader.
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QSpinBox*>(w) ||
                qobject_cast<QPushButton*>(w) || qobject_cast<QTableWidget*>(w)) {
                // Qt builds a line edit inside an editable combo box and inside a spin box. It is
                // recognised by its parent, since a screen reader meets the outer control, which
                // is checked in its own right.
                if (qobject_cast<QLineEdit*>(w) && (qobject_cast<QComboBox*>(w->parentWidget()) ||
                                                    qobject_cast<QSpinBox*>(w->parentWidget())))
                    continue; // the combo or spin box's own editor
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
            }
        }

        setText(dialog, "txtProfilePlace", QStringLiteral("冷库 2 号 上层"));
        setText(dialog, "txtProfileLow", QStringLiteral("2"));
        setText(dialog, "txtProfileHigh", QStringLiteral("8"));
        child<QSpinBox>(dialog, "spnProfileDelay")->setValue(2);
        // Index 1 is the cumulative alarm, as the stored profile shows below. Reordering the
        // entries of the box would break this line.
        child<QComboBox>(dialog, "cboProfileAlarm")->setCurrentIndex(1);
        setText(dialog, "txtProfileOffset", QStringLiteral("-0.5"));
        setText(dialog, "txtProfileGain", QStringLiteral("1.01"));
        setText(dialog, "txtProfileCertificate", QStringLiteral("JZ-2024-117"));
        setText(dialog, "txtProfileCalibrated", QStringLiteral("2024-03-01"));
        setText(dialog, "txtProfileDue", QStringLiteral("2025-03-01"));
        // The start lies between the first readings and the two high ones: 08:04 and 08:05 come
        // after 08:03, so the new profile covers both.
        setText(dialog, "txtProfileValidFrom", QStringLiteral("2024-05-17 08:03"));
        // A refused save leaves its reason in the state label, so the label's text serves as the
        // failure message.
        QVERIFY2(dialog.save(), qPrintable(child<QLabel>(dialog, "lblProfileState")->text()));

        ArchiveProfiles stored = rig.stored();
        QVERIFY(stored.ok);
        QCOMPARE(stored.history.size(), 1);
        const ArchivedProfile& first = stored.history.at(0);
        QCOMPARE(first.channel, 0);
        QCOMPARE(first.profile.place, QStringLiteral("冷库 2 号 上层"));
        QCOMPARE(first.profile.low, std::optional(2.0));
        QCOMPARE(first.profile.high, std::optional(8.0));
        QCOMPARE(first.profile.alarmDelayMinutes, 2);
        QVERIFY(first.profile.cumulative);
        QCOMPARE(first.profile.calibration.offset, -0.5);
        QCOMPARE(first.profile.calibration.gain, 1.01);
        QCOMPARE(first.profile.calibration.certificate, QStringLiteral("JZ-2024-117"));
        QCOMPARE(first.profile.calibration.calibrated, QDate(2024, 3, 1));
        QCOMPARE(first.profile.calibration.due, QDate(2025, 3, 1));
        // The typed moment is taken as UTC, like the times of the records, and not as local time.
        QCOMPARE(first.profile.validFrom,
                 QDateTime(QDate(2024, 5, 17), QTime(8, 3), Qt::UTC).toSecsSinceEpoch());

        // The workspace's records are judged by it at once: 9.0 × 1.01 − 0.5 = 8.59 lies above 8, two
        // readings of a minute each reach the cumulative delay of two minutes.
        const ChannelAnalysis& judged = rig.controller.workspace().analysis().channels.at(0);
        // The two high readings are neighbours and form one excursion. The others become 5.0 ×
        // 1.01 − 0.5 = 4.55 if corrected and stay 5.0 if not, within 2 to 8 either way.
        QCOMPARE(judged.excursions.size(), 1);
        QCOMPARE(judged.excursions.at(0).readings, 2);
        // QCOMPARE compares doubles with a small relative tolerance, so the rounding in 9.0 × 1.01
        // − 0.5 does not matter.
        QCOMPARE(judged.excursions.at(0).peak, 8.59);
        QVERIFY(judged.alarm.raised);

        // A second profile from the first's fields, the low limit cleared and every reading judged; the
        // first stays in the history, listed after it.
        ProfileDialog again(rig.controller.archive(), kRecorder);
        QCOMPARE(child<QLineEdit>(again, "txtProfileHigh")->text(), QStringLiteral("8"));
        // The new dialog takes over the limits of the stored profile but not its start. An empty
        // start is kept as "no time", so this second profile applies to all records.
        QCOMPARE(child<QLineEdit>(again, "txtProfileValidFrom")->text(), QString());
        setText(again, "txtProfileLow", QString());
        // A change of a set profile asks why; the reason goes into its audit entry.
        QVERIFY(!again.save());
        QVERIFY(child<QLabel>(again, "lblProfileState")->text().contains(QStringLiteral("更改原因")));
        // The refused save must leave the history untouched, not merely report the missing reason.
        QCOMPARE(rig.stored().history.size(), 1);
        setText(again, "txtProfileReason", QStringLiteral("下限取消：只防过热"));
        QVERIFY(again.save());
        {
            Archive archive(ArchiveLocation::sqlite(rig.archivePath()));
            // The filter is filled by position, and only its third field, the kind of event, is
            // set. Entries come oldest first: the first save has an empty reason because there was
            // no earlier profile to change.
            const ArchiveAuditEntries entries = archive.auditEntries({{}, {}, audit::kProfileSet, {}, {}});
            QVERIFY(entries.ok);
            QCOMPARE(entries.entries.size(), std::size_t(2));
            QCOMPARE(entries.entries.at(0).event.reason, QString());
            QCOMPARE(entries.entries.at(1).event.reason, QStringLiteral("下限取消：只防过热"));
            QVERIFY(entries.entries.at(1).event.oldValue.contains(QStringLiteral("下限 2，上限 8")));
            QVERIFY(entries.entries.at(1).event.newValue.contains(QStringLiteral("下限 不限，上限 8")));
        }
        stored = rig.stored();
        QCOMPARE(stored.history.size(), 2);
        // An emptied limit is stored as no value, not as 0, which would be a real limit in ℃.
        QCOMPARE(stored.history.at(1).profile.low, std::nullopt);
        QCOMPARE(stored.history.at(1).profile.high, std::optional(8.0));
        QCOMPARE(stored.history.at(1).profile.validFrom, RecordTable::kNoTime);
        QCOMPARE(stored.history.at(1).profile.place, QStringLiteral("冷库 2 号 上层"));
        auto* history = child<QTableWidget>(again, "tblProfileHistory");
        QCOMPARE(history->rowCount(), 2);
        // The table runs opposite to the stored list: the second save is row 0 here but index 1 in
        // the history. Column 1 shows the start of validity and column 3 the low limit.
        QCOMPARE(history->item(0, 1)->text(), QStringLiteral("全部记录"));
        QCOMPARE(history->item(1, 1)->text(), QStringLiteral("2024-05-17 08:03:00"));
        QCOMPARE(history->item(0, 3)->text(), QStringLiteral("不限"));

        // The second channel has a history of its own.
        child<QComboBox>(again, "cboProfileChannel")->setCurrentIndex(1);
        QCOMPARE(history->rowCount(), 0);
        QCOMPARE(child<QLineEdit>(again, "txtProfileHigh")->text(), QString());
    }

    // Each row puts one bad text into one field. The expected reason is matched as a part of the
    // message, so a row may give only its beginning, as the two date rows do.
    void refusesFieldsWithoutAValue_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("low not a number") << "txtProfileLow"
                                          << "abc"
                                          << "下限“abc”不是数值";
        // Relies on the high limit of 8 that the test enters before the row's own field: 9 is a
        // valid number and fails only against it.
        QTest::newRow("low above high") << "txtProfileLow"
                                        << "9"
                                        << "下限 9 大于上限 8";
        QTest::newRow("gain of 0") << "txtProfileGain"
                                   << "0"
                                   << "校准增益应大于 0";
        QTest::newRow("offset not a number") << "txtProfileOffset"
                                             << "1,5"
                                             << "校准偏移“1,5”不是数值";
        // Fails against the calibration date of 2024-03-01 entered by the test; the due date is
        // well formed in itself.
        QTest::newRow("due before calibration") << "txtProfileDue"
                                                << "2024-02-01"
                                                << "到期日期早于校准日期";
        QTest::newRow("no date") << "txtProfileCalibrated"
                                 << "2024-13-01"
                                 << "校准日期“2024-13-01”";
        QTest::newRow("no moment") << "txtProfileValidFrom"
                                   << "tomorrow"
                                   << "生效时间“tomorrow”";
    }
    void refusesFieldsWithoutAValue() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        DialogRig rig;
        ProfileDialog dialog(rig.controller.archive(), kRecorder);
        setText(dialog, "txtProfileHigh", QStringLiteral("8"));
        setText(dialog, "txtProfileCalibrated", QStringLiteral("2024-03-01"));
        // Set after the two valid entries so that a row can overwrite one of them, as the row with
        // month 13 does with the calibration date.
        setText(dialog, qPrintable(field), text);
        QVERIFY(!dialog.save());
        const QString state = child<QLabel>(dialog, "lblProfileState")->text();
        QVERIFY2(state.contains(reason), qPrintable(state));
        QVERIFY(!QFile::exists(rig.archivePath())); // refused before the archive is made
    }

    // "叠加对比" reads the range from the archive and lays it over the workspace's chart; without an archive
    // it reads nothing and makes none.
    void overlayComesFromTheArchive() {
        DialogRig rig;
        rig.controller.workspace().show(tenMinutes(), QStringLiteral("数据源"));
        {
            OverlayDialog dialog(rig.controller.archive(), rig.controller.workspace(), kRecorder);
            QVERIFY(!dialog.layOver());
            QVERIFY(!QFile::exists(rig.archivePath()));
        }
        RecordTable earlier = tenMinutes();
        // Moves the copy back by one day, to 2024-05-16 from 08:00 to 08:09, so the overlay and
        // the records on show have no moment in common.
        for (std::int64_t& t : earlier.times)
            t -= 86400;
        {
            // The inner block closes this Archive before the dialog reads the same file through
            // the controller.
            Archive archive(ArchiveLocation::sqlite(rig.archivePath()));
            QVERIFY(archive.import(QStringLiteral("样品间"), earlier).ok);
        }
        OverlayDialog dialog(rig.controller.archive(), rig.controller.workspace(), QStringLiteral("样品间"));
        setText(dialog, "txtOverlayFrom", QStringLiteral("2024-05-16 08:02"));
        // An end given as a date alone reaches to the end of that day, which the label below shows
        // as 23:59.
        setText(dialog, "txtOverlayTo", QStringLiteral("2024-05-16"));
        QVERIFY(dialog.layOver());
        const ChartOverlay* overlay = rig.controller.workspace().overlay();
        QVERIFY(overlay);
        QCOMPARE(overlay->label, QStringLiteral("档案“样品间” 2024-05-16 08:02 至 2024-05-16 23:59"));
        // The range starts at 08:02, so the readings of 08:00 and 08:01 drop out and 08:02 to
        // 08:09 remain.
        QCOMPARE(overlay->data.pointCount(), 8);
        // The shift lays the first reading of the overlay on the first one on show: from 08:02 on
        // the 16th to 08:00 on the 17th is a day less two minutes, 86280 seconds.
        QCOMPARE(overlay->shift, 86400.0 - 120);
    }

    // "通道设置" on the archive panel opens the dialog for the recorder named there.
    void openedFromTheArchivePanel() {
        DialogRig rig;
        ArchivePanel panel(rig.model);
        QString opened;
        // The editor is replaced by one that only notes the recorder name, so the test sees which
        // recorder was asked for without a dialog opening.
        rig.controller.archive().setProfileEditor([&](const QString& recorder) { opened = recorder; });
        rig.model.setText("txtRecorderName", QStringLiteral("样品间"));
        QVERIFY(panel.findChild<QPushButton*>("cmdChannelSettings"));
        rig.model.trigger("cmdChannelSettings"); // none chosen: the recorder in use
        QCOMPARE(opened, QStringLiteral("样品间"));
        {
            Archive archive(ArchiveLocation::sqlite(rig.archivePath()));
            RecordTable table;
            table.channelTypes = {1, 2};
            table.numbers = {1};
            table.times = {QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC).toSecsSinceEpoch()};
            // One inner list for each channel type, each as long as the list of times: two
            // channels with a single reading.
            table.values = {{2000}, {5000}};
            QVERIFY(archive.import(QStringLiteral("冷库B"), table).ok);
        }
        // The archive was filled after the panel was built, so the drop-down is triggered before
        // an entry is chosen. Only one recorder was imported, which makes index 0 certain.
        rig.model.trigger("cboArchiveRecorder_DropDown");
        rig.model.setSelectedIndex("cboArchiveRecorder", 0);
        rig.model.trigger("cmdChannelSettings");
        // The recorder chosen in the list wins over the name in the text field, which still holds
        // the earlier one.
        QCOMPARE(opened, QStringLiteral("冷库B"));
    }
};

// The macro supplies main with the application object that widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestProfileDialog)
#include "tst_profiledialog.moc"
