#pragma once

#include "app/mainmodel.h"
#include "records/decoding.h"

#include <QString>

#include <functional>

namespace kt {

class Link;
class RecorderState;
struct ChannelSetup;
struct ProgramEnvironment;

// The commands of the decoding pass and the spreadsheet export, attached to the window model by control name.
//
// "处理数据" and "处理并导出EXCEL" run one pass each, appending a line per record to txtHaveDone and
// processing pending events after it. While a pass runs a second one is refused (it would mix its lines into
// the running one); "清空数据" stays available and does not disturb the pass, which took the raw text when it
// started.
class DecodingCommands {
public:
    // A pass decodes as many channels per record as the channel setup holds, and no more records than the
    // recorder state's count.
    DecodingCommands(MainModel& model, Link& link, const ProgramEnvironment& env,
                     const ChannelSetup& channels, const RecorderState& recorder);
    // Attaches every command to the model (MainModel::setCommand).
    void wire();

    // "处理数据": decodes txtReceive into txtHaveDone; the pass's tables go to the pass handler.
    void Command3_Click();
    // "清空数据": empties txtReceive only.
    void Command4_Click();
    // "处理并导出EXCEL": the same pass, then the workbook data/<month>-<day>-<hour>-<minute>.xls.
    void cmdDoWithData_Click();

    // Runs after every pass with its structured results (an empty raw text gives an empty result): the
    // records workspace and the archive's next import are fed from them.
    void setPassFinished(std::function<void(const DecodingResult&)> handler) {
        m_passFinished = std::move(handler);
    }

private:
    bool beginPass(const QString& command);
    void showStrip();
    void hideStrip();
    void showRecordCount(int rawRecordCount);
    // The pass with its progress display; its tables go to the pass handler. Tells the operator about an
    // empty raw data area.
    DecodingResult runPass(const QString& rawText);
    void tell(const QString& text, Message::Icon icon, const QString& informative = {});

    MainModel& m_model;
    Link& m_link;
    const ProgramEnvironment& m_env;
    const ChannelSetup& m_channels;
    const RecorderState& m_recorder;
    bool m_passRunning = false;
    std::function<void(const DecodingResult&)> m_passFinished;
};

} // namespace kt
