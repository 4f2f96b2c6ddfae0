/*
 * Connects the link's signals to the window's texts, notes and indicator. The start of an exchange
 * empties what its purpose calls for, each frame sent is added to the request text, and a reply
 * replaces the reply text.
 */
#include "app/linkpresenter.h"

#include "app/mainmodel.h"
#include "link/crc16.h"
#include "link/hextext.h"
#include "link/link.h"

namespace kt {

namespace {
using Purpose = Link::Exchange::Purpose;

void beginExchange(MainModel& model, Purpose purpose) {
    switch (purpose) {
    case Purpose::Query:
        return;
    case Purpose::Live:
    case Purpose::Write:
        clearExchangeTexts(model);
        return;
    case Purpose::Scan:
    case Purpose::Memory:
        model.setText("txtCommand", {});
        return;
    }
}

// A memory reply with a wrong CRC leaves the reply text before it standing, since beginExchange()
// does not empty txtState for that purpose.
void showReply(MainModel& model, const QByteArray& reply, Purpose purpose) {
    if (purpose != Purpose::Memory || hasValidCrc(reply))
        model.setText("txtState", ShowHex(reply));
}
} // namespace

void clearExchangeTexts(MainModel& model) {
    model.setText("txtState", {});
    model.setText("txtCommand", {});
}

LinkPresenter::LinkPresenter(MainModel& model, Link& link, QObject* parent)
    : QObject(parent) {
    // The handlers hold the model by reference, so it must outlive this object, whose destruction
    // ends the connections.
    connect(&link, &Link::exchangeBegun, this, [&model](Purpose purpose) { beginExchange(model, purpose); });
    connect(&link, &Link::frameSent, this, [&model](const QByteArray& frame) {
        model.setText("txtCommand", model.text("txtCommand") + requestTextOf(frame));
    });
    connect(&link, &Link::frameReceived, this,
            [&model](const QByteArray& reply, ReplyStatus, Purpose purpose) {
                showReply(model, reply, purpose);
            });
    connect(&link, &Link::stationRefused, this, [&model](const QString& text) {
        model.note(tr("设备地址“%1”无效：应为1到250的整数，命令未发送").arg(text));
    });
    connect(&link, &Link::noted, this, [&model](const QString& text) { model.note(text); });
    connect(&link, &Link::commandStarted, this, [&model] { model.clearNote(); });
    connect(&link, &Link::requestStarted, this, [&model] { model.bringToFront(Indicator::Yellow); });
}

} // namespace kt
