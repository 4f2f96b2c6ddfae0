/*
 * Puts a line in the main model's notes for each link reply whose status is not Complete; an empty
 * text means nothing to note.
 */
#include "app/replynotes.h"

#include "app/mainmodel.h"
#include "link/link.h"

#include <QCoreApplication>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::ReplyNotes)
};
} // namespace

QString replyNoteText(std::uint8_t station, std::uint8_t function, ReplyStatus status) {
    if (status == ReplyStatus::Complete)
        return {};
    // Function 3 reads "03": width 2, base 10, filled with zeros.
    return Texts::tr("%1：站号 %2，功能 %3")
        .arg(replyStatusText(status))
        .arg(station)
        .arg(function, 2, 10, QLatin1Char('0'));
}

ReplyNotes::ReplyNotes(MainModel& model, Link& link, QObject* parent)
    : QObject(parent) {
    // The lambda holds model by reference, so it must outlive this object.
    connect(&link, &Link::replied, this,
            [&model](std::uint8_t station, std::uint8_t function, ReplyStatus status) {
                if (const QString text = replyNoteText(station, function, status); !text.isEmpty())
                    model.note(text);
            });
}

} // namespace kt
