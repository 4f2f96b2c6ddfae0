#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kt {

// The recorder simulator from the folder of the running bench, on a pseudo-terminal linked at a path; it
// ends with the object.
class BenchSimulator {
public:
    BenchSimulator() = default;
    ~BenchSimulator();
    BenchSimulator(const BenchSimulator&) = delete;
    BenchSimulator& operator=(const BenchSimulator&) = delete;

    // Starts it with `records` records and the further options and waits for its READY line; false, with
    // the reason on standard error, when it does not come.
    bool start(const QString& linkPath, int records, const QStringList& options = {});
    // A control command on its standard input, such as "faultat 400 1 silent".
    void command(const QString& line);

    // The options that pace requests and replies at the line's speed (10 bits a byte).
    static QStringList pacedAt(int baud);

private:
    QProcess m_process;
};

} // namespace kt
