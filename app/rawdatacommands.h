#pragma once

#include "app/mainmodel.h"

#include <QString>

#include <functional>

namespace kt {

class Link;
class RecordCommands;
struct ProgramEnvironment;

// What a command asks of the window for a file: the UI shows a file dialog; an empty answer cancels.
struct PathRequest {
    bool save = false;
    QString caption;
    QString suggestedPath;
    QString filter;
};
using PathChooser = std::function<QString(const PathRequest&)>;

// "保存原始数据" writes the raw data area to a file (atomically); "打开原始数据" loads a page.txt or a saved
// raw text into the raw data area and runs "处理数据" on it, without the recorder. Neither touches the
// recorder's fields: the pass still stops at the number in "条数".
class RawDataCommands {
public:
    // "打开原始数据" is refused while the record commands' item download reads.
    RawDataCommands(MainModel& model, Link& link, const ProgramEnvironment& env,
                    const RecordCommands& records);
    void wire();
    void setPathChooser(PathChooser chooser) { m_chooser = std::move(chooser); }

    void chooseAndSaveRawData();
    void chooseAndOpenRawData();

    // The two commands with the path given; false when refused or failed (the operator was told).
    bool saveRawData(const QString& path);
    bool reopen(const QString& path);

    // Larger files are refused: a page.txt that has grown over years of downloads.
    static constexpr qint64 kLargestFile = qint64(64) << 20;

private:
    void tell(const QString& text, const QString& informative);

    MainModel& m_model;
    Link& m_link;
    const ProgramEnvironment& m_env;
    const RecordCommands& m_records;
    PathChooser m_chooser;
};

} // namespace kt
