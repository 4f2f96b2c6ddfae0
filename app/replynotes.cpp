#include "app/replynotes.h"

#include "link/link.h"
#include "model/mainmodel.h"

#include <QCoreApplication>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::ReplyNotes)
};
} // namespace

QString replyNoteText(std::uint8_t station, std::uint8_t function, ReplyStatus status) {
    QString what;
    switch (status) {
    case ReplyStatus::Complete:
        return {};
    case ReplyStatus::Missing:
        what = Texts::tr("无应答");
        break;
    case ReplyStatus::Short:
        what = Texts::tr("应答不完整");
        break;
    case ReplyStatus::BadCrc:
        what = Texts::tr("应答校验错误");
        break;
    case ReplyStatus::Exception:
        what = Texts::tr("仪器返回异常应答");
        break;
    case ReplyStatus::Unexpected:
        what = Texts::tr("应答与请求不符");
        break;
    }
    return Texts::tr("%1：站号 %2，功能 %3").arg(what).arg(station).arg(function, 2, 10, QLatin1Char('0'));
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
