#pragma once

// What the archive's files share: the translation context of its texts, its log category, the reason an
// SQL error gives and the conversions between columns and values. Included by archive/*.cpp only.

#include "archive/archive.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <optional>

namespace kt {

struct ArchiveTexts {
    Q_DECLARE_TR_FUNCTIONS(kt::Archive)
};

Q_DECLARE_LOGGING_CATEGORY(lcArchive)

// The database's words for an error, with the driver's when they add to them.
QString sqlErrorText(const QSqlError& error);

// Text for a NOT NULL column: Qt binds a null QString as NULL, the archive's text columns hold empty texts.
inline QVariant textValue(const QString& text) {
    return QVariant(text.isNull() ? QStringLiteral("") : text);
}

inline std::optional<qint64> intAt(const QSqlQuery& query, int column) {
    const QVariant v = query.value(column);
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

inline std::optional<double> realAt(const QSqlQuery& query, int column) {
    const QVariant v = query.value(column);
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

template <typename Result, typename Body> Result Archive::whenOpen(Body&& body) {
    Result result;
    if (open(&result.error))
        body(result);
    return result;
}

template <typename Result, typename Body> Result Archive::read(const QString& what, Body&& body) {
    return whenOpen<Result>([&](Result& result) {
        if (const QString reason = body(result); !reason.isEmpty()) {
            result = Result{};
            result.error = failure(what, reason);
            return;
        }
        result.ok = true;
    });
}

} // namespace kt
