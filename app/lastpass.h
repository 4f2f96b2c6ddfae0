#pragma once

#include "records/recordtable.h"

#include <memory>

namespace kt {

// The records of the last decoding pass, held once for the window: the records workspace shows this very
// table, and "存入档案" stores it, also while the workspace shows an archive range. A pass over an empty raw
// text leaves no records. set() makes a new table, so whoever still holds the one before keeps it whole.
class LastPass {
public:
    void set(RecordTable table) { m_table = std::make_shared<const RecordTable>(std::move(table)); }
    const RecordTable& table() const { return *m_table; }
    const std::shared_ptr<const RecordTable>& sharedTable() const { return m_table; }

private:
    std::shared_ptr<const RecordTable> m_table = std::make_shared<const RecordTable>();
};

} // namespace kt
