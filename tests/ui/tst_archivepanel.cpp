// The panel "档案" bound to the window model, and the question box the model's questions become.
#include "app/mainmodel.h"
#include "ui/archivepanel.h"
#include "ui/messagebox.h"
#include "ui/modelbinding.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace kt;

namespace {
// Runs `act` on the next modal box once it is shown.
void onNextBox(const std::function<void(QMessageBox*)>& act) {
    // To be called before the box is opened, since the call that opens it returns only with the
    // answer. The zero timer then fires in the box's own event loop; as long as no modal message
    // box is active, the function queues itself again.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box)
            act(box);
        else
            onNextBox(act);
    });
}
} // namespace

// Each test builds its own model and panel under a plain root widget; ModelBinding then joins the
// two by object name, so the panel must exist before the binding is made.
class TestArchivePanel : public QObject {
    Q_OBJECT
private slots:
    // A click goes from the box to the model and runs the command; a text set in the model goes to
    // the box alone.
    void checkBoxAndFieldFollowEachOther() {
        MainModel model;
        QWidget root;
        auto* panel = new ArchivePanel(model, &root);
        ModelBinding binding(model, root);
        int toggles = 0;
        model.setCommand("chkArchiveAfterPass", [&] { ++toggles; });
        auto* box = panel->findChild<QCheckBox*>("chkArchiveAfterPass");
        QVERIFY(box);
        QVERIFY(!box->isChecked());
        box->click();
        QCOMPARE(model.text("chkArchiveAfterPass"), QStringLiteral("1"));
        QCOMPARE(toggles, 1);
        model.setText("chkArchiveAfterPass", "0"); // a refused save sets it back
        QVERIFY(!box->isChecked());
        // Still 1: the change from the model did not run the command, so setting the box back
        // cannot start another save.
        QCOMPARE(toggles, 1);
    }

    // Text set after the binding was made must reach the field of the same name, and a click must
    // run the command of its own button and no other.
    void fieldsAndButtonsAreBoundByName() {
        MainModel model;
        QWidget root;
        new ArchivePanel(model, &root);
        ModelBinding binding(model, root);
        QStringList triggered;
        for (const char* name :
             {"cmdRecorderName", "cmdArchiveImport", "cmdArchiveBrowse", "cmdArchivePassword"})
            model.setCommand(name, [&triggered, name] { triggered << name; });
        model.setText("txtRecorderName", QStringLiteral("COM1-2号站"));
        QCOMPARE(root.findChild<QLineEdit*>("txtRecorderName")->text(), QStringLiteral("COM1-2号站"));
        root.findChild<QPushButton*>("cmdArchiveImport")->click();
        QCOMPARE(triggered, QStringList{"cmdArchiveImport"});
        // A button without an accessible name would have nothing for a screen reader to say; the
        // failure message gives its object name.
        for (QPushButton* button : root.findChildren<QPushButton*>())
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
        QCOMPARE(root.findChild<QLineEdit*>("txtArchivePassword")->echoMode(), QLineEdit::Password);
    }

    void passwordRowComesWithAPostgresArchive() {
        MainModel model;
        QWidget root;
        new ArchivePanel(model, &root);
        ModelBinding binding(model, root);
        // isVisible() is true only when the ancestors are shown too, so without this the checks
        // for a visible row would fail whatever the model says.
        root.show();
        auto* save = root.findChild<QPushButton*>("cmdArchivePassword");
        QVERIFY(!save->isVisible());
        // Only the field is named here, yet the save button must appear with it.
        model.setVisible("txtArchivePassword", true);
        QVERIFY(save->isVisible());
        QVERIFY(root.findChild<QLineEdit*>("txtArchivePassword")->isVisible());
    }

    // A question is answered Yes only by a deliberate click: Return and Escape both give No.
    void questionBoxDefaultsToNo() {
        QWidget parent;
        onNextBox([](QMessageBox* box) {
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            QCOMPARE(box->text(), QStringLiteral("确定要清条数吗？"));
            QCOMPARE(box->windowTitle(), QStringLiteral("系统提示"));
            // The key goes to the box, not to a button, so it is the default button that takes it.
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(askQuestionBox(&parent, {QStringLiteral("系统提示"), QStringLiteral("确定要清条数吗？")},
                                "title"),
                 Answer::No);
        onNextBox([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(askQuestionBox(&parent, {{}, QStringLiteral("?")}, "title"), Answer::No);
        onNextBox([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        QCOMPARE(askQuestionBox(&parent, {{}, QStringLiteral("?")}, "title"), Answer::Yes);
    }
};

QTEST_MAIN(TestArchivePanel)
#include "tst_archivepanel.moc"
