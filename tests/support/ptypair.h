#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <termios.h>

namespace kt {

// A pseudo-terminal made by the test, standing in for a serial device: the program opens the slave (or
// the symlink to it) as its port; the test is the other end of the line at the master.
//
//   PtyPair pty;
//   port map: COM1 -> pty.linkPath();  ... program opens and writes ...
//   QByteArray sent = pty.readFromProgram(200);
//   pty.writeToProgram(reply);
//   PtyPair::baudOf(pty.termiosOfSlave()) == 9600
//
// The pair keeps a slave descriptor of its own, so the line stays usable while the program has its port
// closed, and so the slave's line settings can be read back.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isValid() const { return m_master >= 0; }
    // The slave device, "/dev/pts/N".
    QString slavePath() const { return m_slavePath; }
    // A symlink to the slave in a folder of the pair's own, with a name no other pair uses.
    QString linkPath() const { return m_linkPath; }

    // Everything the program wrote within waitMs (pending Qt events are processed meanwhile, so a program
    // in the same process keeps running). With expected > 0 it returns as soon as that many bytes came.
    QByteArray readFromProgram(int waitMs, qsizetype expected = 0);
    // Puts bytes on the line towards the program; false when the pty did not take them all.
    bool writeToProgram(const QByteArray& bytes);

    // The slave's line settings as the program left them (the test's own zeroed settings on failure).
    termios termiosOfSlave() const;
    // The output speed of those settings in bit/s (0 when unknown).
    static int baudOf(const termios& settings);

    // The device vanishes: the master end closes, the program's port sees a hang-up. The link stays,
    // dangling.
    void closeMaster();

private:
    QTemporaryDir m_dir;
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_linkPath;
};

} // namespace kt
