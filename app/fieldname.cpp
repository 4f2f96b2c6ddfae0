/*
 * Finds a field by a name known only at run time, and gives a field's index its text back.
 */
#include "app/fieldname.h"

#include <stdexcept>

namespace kt {

std::optional<FieldName> FieldName::find(QStringView name) {
    for (std::size_t i = 0; i < kFieldNames.size(); ++i) {
        if (QLatin1StringView(kFieldNames[i].data(), qsizetype(kFieldNames[i].size())) == name)
            return FieldName(i);
    }
    return std::nullopt;
}

QString FieldName::toString() const {
    // Made once: the model names a field in every signal it sends.
    static const auto texts = [] {
        std::array<QString, kFieldNames.size()> all;
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = QString::fromLatin1(kFieldNames[i].data(), qsizetype(kFieldNames[i].size()));
        return all;
    }();
    return texts[m_index];
}

FieldName FieldArray::at(std::size_t index) const {
    if (index >= m_size)
        throw std::out_of_range("index beyond the array control's fields");
    // Adding works because an array's elements stand one after the other in kFieldNames: lblValue
    // starts at 6, so its index 1 is field 7.
    return FieldName(m_first + index);
}

} // namespace kt
