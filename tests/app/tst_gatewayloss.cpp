// A recorder behind a gateway that goes away in the middle of "按页读取所有记录": the window says the
// gateway's connection was lost (not that the operator stopped), shows the port as lost and then closed,
// and calls the gateway a gateway, in one language, Chinese or English.
#include "app/linkpresenter.h"
#include "app/maincontroller.h"
#include "app/mainmodel.h"
#include "link/link.h"
#include "link/qtserialport.h"
#include "model/language.h"
#include "tests/support/simulatorprocess.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kt;

namespace {
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
} // namespace

class TestGatewayLoss : public QObject {
    Q_OBJECT

private slots:
    void aLostGatewayIsSaidToBeLost_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("interrupted"); // the note the download ends with
        QTest::addColumn<QString>("lostState");   // the port's state once the connection is lost
        QTest::addColumn<QString>("closedState"); // and once it could not be made again
        QTest::addColumn<QString>("gatewayNote"); // the note of the loss
        QTest::addColumn<QString>("serialWord");  // what no note may call the gateway
        QTest::newRow("zh") << Language::Chinese << QStringLiteral("读取中断：与网关的连接已断开，已读取 ")
                            << QStringLiteral("网关连接已断开，下一条命令重新连接")
                            << QStringLiteral("串口未打开（COM1 → ") << QStringLiteral("与网关的连接已断开（")
                            << QStringLiteral("串口已断开");
        QTest::newRow("en") << Language::English
                            << QStringLiteral(
                                   "Reading interrupted: the connection to the gateway was lost after ")
                            << QStringLiteral("gateway connection lost; the next command connects again")
                            << QStringLiteral("Serial port not open (COM1 → ")
                            << QStringLiteral("The connection to the gateway was lost (")
                            << QStringLiteral("serial port");
    }

    void aLostGatewayIsSaidToBeLost() {
        QFETCH(Language, language);
        QFETCH(QString, interrupted);
        QFETCH(QString, lostState);
        QFETCH(QString, closedState);
        QFETCH(QString, gatewayNote);
        QFETCH(QString, serialWord);
        const InstalledTranslation translation(language, qEnvironmentVariable("KT_BIN_DIR"));
        QCOMPARE(translation.language(), language);
        SimulatorProcess sim;
        QVERIFY2(sim.start({"--modbus-tcp", "0", "--records", "4000"}), qPrintable(sim.lastAnswer()));
        const QString address = sim.networkAddress(QStringLiteral("modbus-tcp"));
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("comm.set")), "1,9600\r\n");
        writeFile(dir.filePath(QStringLiteral("ModSet.set")), "1,2,2\r\n");
        QtSerialPortService port(PortMap({{1, address}}));
        MainModel model;
        Link link(port);
        LinkPresenter linkView(model, link);
        MainController controller(model, link, ProgramEnvironment{dir.path()});
        controller.Form_Load();
        QVERIFY2(port.isOpen(), qPrintable(model.text("lblPortState")));
        QStringList notes;
        connect(&model, &MainModel::noted, this, [&notes](const QString& text) { notes << text; });

        model.setText("txtStationID", QStringLiteral("2"));
        model.setText("txtRecPages", QStringLiteral("73"));
        // Gone after a few blocks, each with its pause of 600 ms.
        QTimer::singleShot(2000, this, [&sim] { sim.kill(); });
        model.trigger("CmdReadByPage");
        QVERIFY2(model.lastNote().startsWith(interrupted), qPrintable(notes.join(u'\n')));
        QVERIFY2(model.text("lblPortState").endsWith(lostState), qPrintable(model.text("lblPortState")));

        // The next command finds no gateway: the port closes.
        model.trigger("cmdPoint");
        QVERIFY2(model.text("lblPortState").startsWith(closedState), qPrintable(model.text("lblPortState")));
        QVERIFY(!port.isOpen());
        QCOMPARE(notes.filter(gatewayNote).size(), 2); // lost, then not made again
        QVERIFY2(notes.filter(serialWord, Qt::CaseInsensitive).isEmpty(), qPrintable(notes.join(u'\n')));
        // One language: the English notes hold no Chinese, the Chinese ones none of the port layer's English.
        static const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
        for (const QString& note : std::as_const(notes)) {
            if (language == Language::English)
                QVERIFY2(!note.contains(chinese), qPrintable(note));
            else
                QVERIFY2(!QString(note).remove(address).contains(
                             QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))),
                         qPrintable(note));
        }
    }
};

QTEST_MAIN(TestGatewayLoss)
#include "tst_gatewayloss.moc"
