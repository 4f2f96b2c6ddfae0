// "审计记录" on an archive in the program folder: the entries with their filters, the chain check after a
// change behind the program's back, and the CSV and the PDF of what is shown.
#include "app/maincontroller.h"
#include "app/mainmodel.h"
#include "archive/archive.h"
#include "link/link.h"
#include "model/textfiles.h"
#include "tests/support/fakeserialport.h"
#include "ui/auditdialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace kt;

namespace {
// The PDF's text as pdftotext reads it, with the spaces it may leave out between Chinese and digits gone.
QString pdfText(const QString& path) {
    // Needs the pdftotext tool on the path; the last argument, "-", sends the text to standard
    // output.
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // A tool that is absent, fails or takes over 30 s gives an empty text, so the callers'
    // searches then fail rather than pass.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).remove(u' ');
}
} // namespace

// One long test, as its steps build on each other: the filters are cleared before the exports, and
// the entry is altered only after the intact chain has been checked.
class TestAuditDialog : public QObject {
    Q_OBJECT
private slots:
    void showsFiltersChecksAndExports() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("archive.sqlite"));
        {
            // Two entries by two actors, written before the dialog exists. The archive object ends
            // with this block, before the controller is made on the same folder.
            Archive archive(ArchiveLocation::sqlite(path));
            // The actor is set on the archive, not passed with an entry, so it has to be changed
            // between the two.
            archive.setActor(QStringLiteral("张三"));
            QVERIFY(archive
                        .appendAudit({audit::kClockWrite,
                                      QStringLiteral("冷库一号"),
                                      QStringLiteral("旧"),
                                      QStringLiteral("新"),
                                      {}})
                        .ok);
            archive.setActor(QStringLiteral("李四"));
            QVERIFY(archive
                        .appendAudit({audit::kIntervalWrite,
                                      QStringLiteral("样品间"),
                                      QStringLiteral("60 秒"),
                                      QStringLiteral("120 秒"),
                                      {}})
                        .ok);
        }
        MainModel model;
        FakeSerialPort port;
        Link link(port);
        MainController controller(model, link, ProgramEnvironment{dir.path()});
        AuditDialog dialog(controller.archive());
        auto* table = dialog.findChild<QTableWidget*>("tblAudit");
        auto* state = dialog.findChild<QLabel*>("lblAuditState");
        QCOMPARE(table->rowCount(), 3); // the new archive's entry and the two
        // Row 0 is the archive's own first entry, so row 2 is the second one appended above.
        // Column 2 holds the actor, 3 the kind in words and 5 the old value.
        QCOMPARE(table->item(2, 2)->text(), QStringLiteral("李四"));
        QCOMPARE(table->item(2, 3)->text(), QStringLiteral("写记录间隔"));
        QCOMPARE(table->item(2, 5)->text(), QStringLiteral("60 秒"));
        // Every entry listed, and said so; the empty time fields show hints, not times that read as a filter.
        QCOMPARE(state->text(), QStringLiteral("全部条目：3条"));
        for (const char* field : {"txtAuditFrom", "txtAuditTo"})
            QVERIFY(dialog.findChild<QLineEdit*>(field)->placeholderText().startsWith(QStringLiteral("如 ")));

        // Setting a filter field is followed by query(), whose result tells whether the filters
        // could be read; the table and the state line then show the outcome.
        dialog.findChild<QComboBox*>("cboAuditRecorder")->setEditText(QStringLiteral("冷库一号"));
        QVERIFY(dialog.query());
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(state->text(), QStringLiteral("1条（记录仪“冷库一号”）"));
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("写时钟"));
        // The recorder filter is emptied first; together with the kind chosen next it would match
        // no entry.
        dialog.findChild<QComboBox*>("cboAuditRecorder")->setEditText(QString());
        auto* kind = dialog.findChild<QComboBox*>("cboAuditKind");
        kind->setCurrentIndex(kind->findData(audit::kIntervalWrite));
        QVERIFY(dialog.query());
        QCOMPARE(table->rowCount(), 1);
        // The range lies in the year 2000 and the entries were written just now, so none is left.
        // One bound is a bare date, the other has a time: both forms are accepted.
        dialog.findChild<QLineEdit*>("txtAuditFrom")->setText(QStringLiteral("2000-01-01"));
        dialog.findChild<QLineEdit*>("txtAuditTo")->setText(QStringLiteral("2000-01-02 08:00"));
        QVERIFY(dialog.query());
        QCOMPARE(table->rowCount(), 0);
        dialog.findChild<QLineEdit*>("txtAuditTo")->setText(QStringLiteral("tomorrow"));
        // A time that cannot be read makes query() return false, and the reason goes to the state
        // line.
        QVERIFY(!dialog.query());
        QVERIFY(state->text().contains(QStringLiteral("时间格式")));
        // The exports hold what is shown, so the filters are taken off to bring back all three
        // entries.
        dialog.findChild<QLineEdit*>("txtAuditFrom")->clear();
        dialog.findChild<QLineEdit*>("txtAuditTo")->clear();
        kind->setCurrentIndex(0);
        QVERIFY(dialog.query());

        QString error;
        const QString csv = dir.filePath(QStringLiteral("audit.csv"));
        QVERIFY(dialog.exportCsv(csv, &error));
        const QByteArray content = readWholeFile(csv, &error);
        // Three entries and one line besides them.
        QCOMPARE(content.count("\r\n"), 4);
        QVERIFY(content.contains("写记录间隔"));

        const QString pdf = dir.filePath(QStringLiteral("audit.pdf"));
        QVERIFY2(dialog.exportPdf(pdf, &error), qPrintable(error));
        const QString text = pdfText(pdf);
        // "60秒" and "120秒" stand without the space they were stored with, because pdfText()
        // removes spaces. The PDF also states that the chain is whole, though the test has not
        // called verify() yet.
        for (const char* shown : {"张三", "李四", "写时钟", "写记录间隔", "60秒", "120秒", "冷库一号",
                                  "样品间", "全部条目；共3条", "完整：3条", "第1页共1页"})
            QVERIFY2(text.contains(QString::fromUtf8(shown)),
                     qPrintable(QString::fromUtf8(shown) + u'\n' + text));

        dialog.verify();
        QCOMPARE(state->text(), QStringLiteral("审计记录完整：3条，摘要链无断开"));
        {
            // A connection of its own under its own name, so the change goes past the Archive
            // class.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tamper"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // Dropped before the update, so that it cannot act on it.
            QVERIFY(q.exec(QStringLiteral("DROP TRIGGER audit_no_update")));
            // Entry 3 is the interval change, whose old value was "60 秒". Its digest no longer
            // fits its content, so the check has to name entry 3.
            QVERIFY(q.exec(QStringLiteral("UPDATE audit SET old_value = '30 秒' WHERE seq = 3")));
            q.finish();
            db.close();
        }
        // Outside the block, because Qt wants no database or query object left on a connection
        // that is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("tamper"));
        dialog.verify();
        QVERIFY2(state->text().startsWith(QStringLiteral("审计记录在第3条断开")), qPrintable(state->text()));
        // Written over the first PDF; the export must report the break as well, not only the
        // dialog.
        QVERIFY(dialog.exportPdf(pdf, &error));
        QVERIFY(pdfText(pdf).contains(QStringLiteral("摘要链在第3条断开")));
    }
};

QTEST_MAIN(TestAuditDialog)
#include "tst_auditdialog.moc"
