#include "cli/passwordinput.h"

#include <cstdio>
#include <optional>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace kt {

namespace {
// Clears the buffer before it is freed, so that the password does not linger in freed memory.
struct WipedString {
    std::string text;
    ~WipedString() {
        for (char& c : text)
            const_cast<volatile char&>(c) = 0;
    }
};

// Turns the terminal's echo off for as long as it lives.
class EchoOff {
public:
    EchoOff() {
        if (tcgetattr(STDIN_FILENO, &m_saved) != 0)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= tcflag_t(ECHONL);
        m_off = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (m_off)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios m_saved{};
    bool m_off = false;
};

bool readLine(WipedString* line) {
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        line->text += char(c);
    if (!line->text.empty() && line->text.back() == '\r')
        line->text.pop_back();
    return c == '\n' || !line->text.empty();
}
} // namespace

std::optional<QString> readPassword(const QString& prompt) {
    const bool terminal = isatty(STDIN_FILENO) != 0;
    if (terminal) {
        std::fputs(prompt.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
    WipedString line;
    line.text.reserve(256); // one buffer, so that growing leaves few copies behind
    std::optional<EchoOff> echoOff;
    if (terminal)
        echoOff.emplace();
    if (!readLine(&line))
        return std::nullopt;
    return QString::fromLocal8Bit(line.text.data(), qsizetype(line.text.size()));
}

} // namespace kt
