#include "app/linkpresenter.h"

#include "app/mainmodel.h"
#include "link/link.h"

namespace kt {

LinkPresenter::LinkPresenter(MainModel& model, Link& link, QObject* parent)
    : QObject(parent) {
    connect(&link, &Link::requestTextChanged, this,
            [&model](const QString& text) { model.setText("txtCommand", text); });
    connect(&link, &Link::replyShown, this,
            [&model](const QString& text) { model.setText("txtState", text); });
    connect(&link, &Link::noted, this, [&model](const QString& text) { model.note(text); });
    connect(&link, &Link::commandStarted, this, [&model] { model.clearNote(); });
    connect(&link, &Link::requestStarted, this, [&model] { model.bringToFront(Indicator::Yellow); });
}

} // namespace kt
