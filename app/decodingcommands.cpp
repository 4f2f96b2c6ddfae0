#include "app/decodingcommands.h"

#include "app/mainmodel.h"
#include "link/link.h"
#include "model/measurementtypes.h"
#include "model/programenvironment.h"
#include "records/exportfiles.h"
#include "session/recorderstate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::DecodingCommands)
};
Q_LOGGING_CATEGORY(lcDecoding, "kt.records.decoding")

QString caption() {
    return Texts::tr("系统提示");
}

QString emptySource() {
    return Texts::tr("数据源为空，请先读取记录仪数据!");
}

// Clears the running flag however the pass ends.
class PassScope {
public:
    explicit PassScope(bool& running)
        : m_running(running) {
        m_running = true;
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;
    ~PassScope() { m_running = false; }

private:
    bool& m_running;
};
} // namespace

DecodingCommands::DecodingCommands(MainModel& model, Link& link, const ProgramEnvironment& env,
                                   const ChannelSetup& channels, const RecorderState& recorder)
    : m_model(model)
    , m_link(link)
    , m_env(env)
    , m_channels(channels)
    , m_recorder(recorder) {}

void DecodingCommands::wire() {
    m_model.setCommand("Command3", [this] { Command3_Click(); });
    m_model.setCommand("Command4", [this] { Command4_Click(); });
    m_model.setCommand("cmdDoWithData", [this] { cmdDoWithData_Click(); });
}

bool DecodingCommands::beginPass(const QString& command) {
    if (!m_passRunning)
        return true;
    qCInfo(lcDecoding) << "refused while a pass runs:" << command;
    m_model.note(Texts::tr("数据处理进行中，“%1”未执行").arg(command));
    return false;
}

void DecodingCommands::showStrip() {
    m_model.setText("txtHaveDone", {});
    m_model.setVisible("PicCounter", true);
    m_model.setText("Label5(0)", Texts::tr("正在处理"));
}

void DecodingCommands::hideStrip() {
    m_model.setVisible("PicCounter", false);
}

void DecodingCommands::showRecordCount(int rawRecordCount) {
    m_model.setText("Label4(3)", Texts::tr("共%1条").arg(rawRecordCount));
}

void DecodingCommands::tell(const QString& text, Message::Icon icon, const QString& informative) {
    m_model.showMessage(Message{caption(), text, icon, informative});
}

DecodingResult DecodingCommands::runPass(const QString& rawText) {
    DecodingCallbacks callbacks;
    callbacks.recordLimit = [this] { return m_recorder.records(); };
    callbacks.chunksCut = [this](int rawRecordCount) {
        showRecordCount(rawRecordCount);
        m_model.setText("lblCountIC", QStringLiteral("1"));
    };
    callbacks.chunkStarted = [this](int chunk) { m_model.setText("lblCountIC", QString::number(chunk)); };
    callbacks.recordDecoded = [this](const DecodedRecord& record) {
        m_model.appendText("txtHaveDone", record.line.toString());
        m_link.WaitMs(0); // repaints the counter and the text, lets "停止" or "清空数据" through
    };
    DecodingResult result = decodeRecords(rawText, m_channels.channelCount, callbacks);
    if (result.end == DecodingEnd::EmptySource)
        tell(emptySource(), Message::Icon::Information);
    if (m_passFinished)
        m_passFinished(result);
    return result;
}

void DecodingCommands::Command3_Click() {
    if (!beginPass(Texts::tr("处理数据")))
        return;
    const PassScope scope(m_passRunning);
    showStrip();
    const DecodingResult result = runPass(m_model.text("txtReceive"));
    hideStrip();
    if (result.end != DecodingEnd::EmptySource)
        m_model.setCurrentInnerPage(0); // the decoded lines, "数据显示"
    m_link.WaitMs(0);
}

void DecodingCommands::Command4_Click() {
    m_model.setText("txtReceive", {});
}

void DecodingCommands::cmdDoWithData_Click() {
    if (!beginPass(Texts::tr("处理并导出EXCEL")))
        return;
    const PassScope scope(m_passRunning);
    showStrip();
    const QString rawText = m_model.text("txtReceive");
    showRecordCount(countRecordMarkers(rawText));

    QString dataDir = m_env.filePath(QStringLiteral("data"));
    QString dirFailure;
    if (!QFileInfo(dataDir).isDir())
        CreateNewDirectory(dataDir, &dirFailure);
    m_model.setText("lblCountIC", QStringLiteral("1"));

    if (QFileInfo::exists(markerFilePath(m_env.programDir))) {
        tell(Texts::tr("EXCEL已打开"), Message::Icon::Information);
        m_link.WaitMs(0);
        hideStrip();
        return;
    }
    const QString path = QDir(dataDir).absoluteFilePath(exportFileName(m_env.now()));

    const DecodingResult result = runPass(rawText);
    hideStrip();
    if (result.end != DecodingEnd::Normal)
        return; // an empty source was reported; a record limit that is no number ends the export quietly

    QString reason;
    if (!QFileInfo(dataDir).isDir()) {
        reason = dirFailure.isEmpty() ? Texts::tr("目录不存在") : dirFailure;
        tell(Texts::tr("无法创建数据目录") + QDir::toNativeSeparators(QDir(dataDir).absolutePath()) +
                 Texts::tr("，EXCEL数据表未生成"),
             Message::Icon::Warning, reason);
    } else if (!writeRecordWorkbook(path, m_channels.channelCount, result, &reason)) {
        tell(Texts::tr("EXCEL数据表未能生成，文件位置为") + QDir::toNativeSeparators(path),
             Message::Icon::Warning, reason);
    } else {
        tell(Texts::tr("EXCEL数据表已成功生成，文件所在位置为") + QDir::toNativeSeparators(path),
             Message::Icon::Information);
    }
    m_link.WaitMs(0);
    hideStrip();
}

} // namespace kt
