/*
 * Saves the text of txtReceive to a file and loads such a file back for processing. Each command
 * has two layers: a chooseAnd method that asks m_chooser for a path, and a method that does the
 * work with a path given and reports success. Failures go to the operator through tell(), and
 * successes become a note in the model.
 */
#include "app/rawdatacommands.h"

#include "app/recordcommands.h"
#include "link/link.h"
#include "model/programenvironment.h"
#include "model/textfiles.h"
#include "records/rawdatafiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::RawDataCommands)
};
Q_LOGGING_CATEGORY(lcRawData, "kt.records.rawdata")

QString rawFileFilter() {
    return Texts::tr("原始数据 (*.txt);;所有文件 (*)");
}

} // namespace

RawDataCommands::RawDataCommands(MainModel& model, Link& link, const ProgramEnvironment& env,
                                 const RecordCommands& records)
    : m_model(model)
    , m_link(link)
    , m_env(env)
    , m_records(records) {}

// The lambdas capture this, so the object must outlive their use by the model.
void RawDataCommands::wire() {
    m_model.setCommand("cmdSaveRaw", [this] { chooseAndSaveRawData(); });
    m_model.setCommand("cmdOpenRaw", [this] { chooseAndOpenRawData(); });
}

void RawDataCommands::tell(const QString& text, const QString& informative) {
    m_model.showMessage(Message{Texts::tr("系统提示"), text, Message::Icon::Warning, informative});
}

void RawDataCommands::chooseAndSaveRawData() {
    // Checked before the chooser, so the operator is not asked for a path when there is nothing to
    // save.
    if (m_model.text("txtReceive").isEmpty()) {
        m_model.showMessage(Message{Texts::tr("系统提示"),
                                    Texts::tr("数据源为空，请先读取记录仪数据!"),
                                    Message::Icon::Information,
                                    {}});
        return;
    }
    // With no chooser set the command ends silently.
    if (!m_chooser)
        return;
    // The quotes keep the fixed parts literal; an unquoted t in "txt" would be read as the time
    // zone.
    const QString suggested =
        m_env.filePath(m_env.now().toString(QStringLiteral("'原始数据-'yyyyMMdd-HHmmss'.txt'")));
    const QString path = m_chooser({true, Texts::tr("保存原始数据"), suggested, rawFileFilter()});
    if (!path.isEmpty())
        saveRawData(path);
}

void RawDataCommands::chooseAndOpenRawData() {
    if (!m_chooser)
        return;
    const QString path = m_chooser(
        {false, Texts::tr("打开原始数据"), m_env.filePath(QStringLiteral("page.txt")), rawFileFilter()});
    if (!path.isEmpty())
        reopen(path);
}

bool RawDataCommands::saveRawData(const QString& path) {
    QString error;
    if (!writeFileAtomically(path, m_model.text("txtReceive").toUtf8(), &error)) {
        qCWarning(lcRawData) << "cannot write" << path << error;
        tell(Texts::tr("原始数据未能保存，文件位置为") + QDir::toNativeSeparators(path), error);
        return false;
    }
    m_model.note(Texts::tr("原始数据已保存到 %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

bool RawDataCommands::reopen(const QString& path) {
    // A page download (it holds the link) or an item download (its timer runs) appends to the raw data area;
    // loading meanwhile would mix the two.
    if (m_link.busy() || (m_records.keepsReading() && m_model.timer3().isActive())) {
        m_model.note(Texts::tr("正在与记录仪通讯，“打开原始数据”未执行"));
        return false;
    }
    const QFileInfo info(path);
    // The limit is 67108864 bytes, and a file of exactly that size passes. A missing file has size
    // 0 here, so its failure is left to the read.
    if (info.size() > kLargestFile) {
        tell(Texts::tr("文件过大，未能打开：") + QDir::toNativeSeparators(path),
             Texts::tr("%1 字节，最多 %2 字节").arg(info.size()).arg(kLargestFile));
        return false;
    }
    QString error;
    // The limit is passed on too, because the file can grow after its size was taken.
    const QByteArray content = readWholeFile(path, &error, kLargestFile);
    // Success is judged by the error text, as empty content may simply come from an empty file.
    // txtReceive is still untouched at this point.
    if (!error.isEmpty()) {
        qCWarning(lcRawData) << "cannot read" << path << error;
        tell(Texts::tr("文件未能打开：") + QDir::toNativeSeparators(path), error);
        return false;
    }
    m_model.setText("txtReceive", rawTextOfFile(content));
    m_model.note(Texts::tr("已打开 %1").arg(QDir::toNativeSeparators(path)));
    // Runs after the new text is in place, since the processing works on txtReceive. The result
    // true says that the file was loaded, not how the processing ended.
    m_model.trigger("Command3");
    return true;
}

} // namespace kt
