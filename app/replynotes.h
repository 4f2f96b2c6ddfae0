#pragma once

#include "link/request.h"

#include <QObject>
#include <QString>

#include <cstdint>

namespace kt {

class MainModel;
class Link;

// The status note for a request whose reply was not complete ("无应答：站号 5，功能 03"); empty for a
// complete reply.
QString replyNoteText(std::uint8_t station, std::uint8_t function, ReplyStatus status);

// Notes every request of every command that went out and came back incomplete, so that a recorder that
// does not answer is not taken for one that does.
class ReplyNotes : public QObject {
    Q_OBJECT
public:
    ReplyNotes(MainModel& model, Link& link, QObject* parent = nullptr);
};

} // namespace kt
