#pragma once

#include "archive/collectorstate.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kt {

// Current values that wait for the archive while its database cannot be reached: a SQLite file in the
// program folder, each batch added in one transaction, taken back in the order they came and removed once
// the archive holds them. Used on one thread.
class ReadingSpool {
public:
    explicit ReadingSpool(QString path);
    ~ReadingSpool();
    ReadingSpool(const ReadingSpool&) = delete;
    ReadingSpool& operator=(const ReadingSpool&) = delete;

    struct Waiting {
        std::int64_t lastSeq = 0;                                 // of the last reading taken
        std::vector<std::pair<QString, CurrentReading>> readings; // in the order they were added
    };
    // False with the reason when the file cannot be written.
    [[nodiscard]] bool add(const std::vector<std::pair<QString, CurrentReading>>& readings, QString* error);
    // The readings waiting, at most `limit`; nothing on failure.
    std::optional<Waiting> waiting(int limit, QString* error);
    [[nodiscard]] bool remove(std::int64_t throughSeq, QString* error);

private:
    bool open(QString* error);

    const QString m_path;
    const QString m_connection;
    bool m_open = false;
};

} // namespace kt
