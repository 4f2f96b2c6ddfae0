#pragma once

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <optional>

namespace kt {

// The recorder station an exchange goes to: its byte, or the reason an operator's text gives none (nothing
// goes out and the operator is told). A default Station names neither and sends nothing.
struct Station {
    Q_DECLARE_TR_FUNCTIONS(Station)
public:
    std::optional<std::uint8_t> byte;
    QString refusal;

    static Station of(std::uint8_t byte) { return {byte, {}}; }
    // The station field's text: a whole number from 1 to 250.
    static Station fromText(const QString& text);
    bool valid() const { return byte.has_value(); }
};

} // namespace kt
