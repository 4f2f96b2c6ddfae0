// The report's PDF read back by pdftotext: an id and a digest full of "ff" come back letter for letter, as
// verify-report and an auditor's copy rely on.
#include "app/reportwriter.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kt;

class TstReportWriter : public QObject {
    Q_OBJECT

private slots:
    void idAndDigestReadBackLetterForLetter() {
        ReportContent content;
        content.recorder = QStringLiteral("冷库一号");
        content.reportId = QStringLiteral("ffffffff-ffaf-4ff1-8ffb-ffffffffff0f");
        content.digest = QStringLiteral("ff") + QString(60, u'f') + QStringLiteral("0a");
        content.program = QStringLiteral("kt3650ctl");
        content.version = QStringLiteral("1.0");
        QString error;
        const QByteArray pdf = reportPdf(content, &error);
        QVERIFY2(!pdf.isEmpty(), qPrintable(error));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        file.close();
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains(content.reportId), qPrintable(text));
        QVERIFY2(text.contains(content.digest), qPrintable(text));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TstReportWriter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reportwriter.moc"
