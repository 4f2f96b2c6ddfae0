#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace kt {

// The names of the main window's fields, in the window's order: a control's name, an array control's with
// its index ("txtTime(3)"). This list is the only place a field is declared.
inline constexpr auto kFieldNames = std::to_array<std::string_view>(
    {// Page "实时采集"
     "txtStationID", "txtStartID", "txtFunID", "txtDataLength", "lblCounter", "lblCicle", "lblValue(0)",
     "lblValue(1)", "txtValue1(0)", "txtValue1(1)", "lblUnit(0)", "lblUnit(1)", "txtTimerSet(0)",
     // Page "仪器设置"
     "Combo1", "Combo2", "txtRecInt", "txtTime(0)", "txtTime(1)", "txtTime(2)", "txtTime(3)", "txtTime(4)",
     "txtTime(5)", "txtTime(6)", "txtDoADDress", "txtSensor1type", "txtSensor2type", "lblClockOffset",
     "cboRecorder(0)", "cboRecorder(1)", "prgBusScan", "lblBusScan", "txtScanTimeout", "lstScanStations",
     "FrameDevices", "lstSerialDevices", "txtSite", "Label10",
     // Page "记录操作"
     "txtRecord", "txtRecPoint", "txtRecPages", "lblSearchAdd", "txtRecCount", "txtReceive", "txtHaveDone",
     "PicCounter", "Label5(0)", "Label4(3)", "lblCountIC", "lblTimeLeft", "Label21", "prgFastRead",
     "lblFastRead",
     // Panel "档案"
     "txtRecorderName", "chkArchiveAfterPass", "cboArchiveRecorder", "txtArchiveFrom", "txtArchiveTo",
     "lblArchiveState", "txtArchivePassword",
     // Panel "命令状态"
     "txtCommand", "txtState",
     // Status bar
     "lblPortState"});

// A name listed twice would leave its second field unreachable.
consteval bool fieldNamesAreUnique() {
    for (std::size_t i = 0; i < kFieldNames.size(); ++i) {
        for (std::size_t j = i + 1; j < kFieldNames.size(); ++j) {
            if (kFieldNames[i] == kFieldNames[j])
                return false;
        }
    }
    return true;
}
static_assert(fieldNamesAreUnique(), "a field of the main window is listed twice");

// One field of the main window. Made from a string literal, the name is checked while compiling: a name
// the window does not have does not compile. A name known only at run time (a widget's object name) goes
// through find(), which has no answer for an unknown name, so it can neither reach nor add a field.
class FieldName {
public:
    template <std::size_t N>
    // NOLINTNEXTLINE(google-explicit-constructor): a literal is the field's name at every call.
    consteval FieldName(const char (&name)[N])
        : m_index(indexOf(std::string_view(name, N - 1))) {}

    static std::optional<FieldName> find(QStringView name);
    static constexpr std::size_t count() { return kFieldNames.size(); }
    // Every field, in the window's order.
    static constexpr std::array<FieldName, kFieldNames.size()> all() {
        return []<std::size_t... I>(std::index_sequence<I...>) {
            return std::array{FieldName(I)...};
        }
        (std::make_index_sequence<kFieldNames.size()>());
    }

    constexpr std::size_t index() const { return m_index; }
    QString toString() const;

    friend constexpr bool operator==(FieldName, FieldName) = default;

private:
    constexpr explicit FieldName(std::size_t index)
        : m_index(index) {}

    static consteval std::size_t indexOf(std::string_view name) {
        for (std::size_t i = 0; i < kFieldNames.size(); ++i) {
            if (kFieldNames[i] == name)
                return i;
        }
        // Not a constant expression: the literal names no field of the window.
        throw "no field of the main window has this name";
    }

    friend class FieldArray;

    std::size_t m_index;
};

// An array control's fields, "lblValue(0)" and "lblValue(1)", by the control's name (checked while compiling)
// and an index. An index outside the array throws std::out_of_range, as std::array::at does.
class FieldArray {
public:
    template <std::size_t N>
    // NOLINTNEXTLINE(google-explicit-constructor): a literal is the control's name at every call.
    consteval FieldArray(const char (&name)[N])
        : m_first(firstOf(std::string_view(name, N - 1)))
        , m_size(sizeOf(std::string_view(name, N - 1), m_first)) {}

    constexpr std::size_t size() const { return m_size; }
    FieldName at(std::size_t index) const;
    FieldName operator[](std::size_t index) const { return at(index); }

private:
    // Whether `field` is "name(index)"; indices are single digits (the longest array has seven elements).
    static constexpr bool isElement(std::string_view field, std::string_view name, std::size_t index) {
        return index < 10 && field.size() == name.size() + 3 && field.substr(0, name.size()) == name &&
               field[name.size()] == '(' && field[name.size() + 1] == char('0' + index) &&
               field.back() == ')';
    }
    static consteval std::size_t firstOf(std::string_view name) {
        for (std::size_t i = 0; i < kFieldNames.size(); ++i) {
            if (isElement(kFieldNames[i], name, 0))
                return i;
        }
        // Not a constant expression: the literal names no array control of the window.
        throw "no array control of the main window has this name";
    }
    // The window lists an array's elements one after the other, from index 0.
    static consteval std::size_t sizeOf(std::string_view name, std::size_t first) {
        std::size_t size = 0;
        while (first + size < kFieldNames.size() && isElement(kFieldNames[first + size], name, size))
            ++size;
        return size;
    }

    std::size_t m_first;
    std::size_t m_size;
};

} // namespace kt
