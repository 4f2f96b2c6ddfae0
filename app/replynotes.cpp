#include "app/replynotes.h"

#include "link/link.h"
#include "model/mainmodel.h"

namespace kt {

QString replyNoteText(std::uint8_t station, std::uint8_t function, ReplyStatus status) {
    QString what;
    switch (status) {
    case ReplyStatus::Complete:
        return {};
    case ReplyStatus::Missing:
        what = QStringLiteral("无应答");
        break;
    case ReplyStatus::Short:
        what = QStringLiteral("应答不完整");
        break;
    case ReplyStatus::BadCrc:
        what = QStringLiteral("应答校验错误");
        break;
    case ReplyStatus::Exception:
        what = QStringLiteral("仪器返回异常应答");
        break;
    case ReplyStatus::Unexpected:
        what = QStringLiteral("应答与请求不符");
        break;
    }
    return QStringLiteral("%1：站号 %2，功能 %3")
        .arg(what)
        .arg(station)
        .arg(function, 2, 10, QLatin1Char('0'));
}

ReplyNotes::ReplyNotes(MainModel& model, Link& link, QObject* parent)
    : QObject(parent) {
    connect(&link, &Link::replied, this,
            [&model](std::uint8_t station, std::uint8_t function, ReplyStatus status) {
                if (const QString text = replyNoteText(station, function, status); !text.isEmpty())
                    model.note(text);
            });
}

} // namespace kt
