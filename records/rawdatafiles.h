#pragma once

#include <QByteArray>
#include <QString>

namespace kt {

// A saved download as raw data text: page.txt holds one quoted page text per read ("" for an empty one),
// which the download joined without separators; a raw text saved by "保存原始数据" is the raw data area as
// it stood. Anything else is taken as raw text too; a byte order mark is dropped.
QString rawTextOfFile(const QByteArray& content);

} // namespace kt
