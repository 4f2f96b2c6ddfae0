#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace kt {

// The recorder station an exchange goes to: its byte, or the operator's text that names none (nothing goes
// out and the operator is told). A default Station names neither and sends nothing.
struct Station {
    std::optional<std::uint8_t> byte;
    // Set when the station came from a text that is not a whole number from 1 to 250.
    std::optional<QString> invalidText;

    static Station of(std::uint8_t byte) { return {byte, std::nullopt}; }
    // The station field's text: a whole number from 1 to 250.
    static Station fromText(const QString& text);
    bool valid() const { return byte.has_value(); }
};

} // namespace kt
