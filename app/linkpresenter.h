#pragma once

#include <QObject>

namespace kt {

class MainModel;
class Link;

// What the window shows of the link's exchanges: the request text in txtCommand, the reply text in
// txtState, notes in the status line (emptied when a command starts), the yellow indicator image when a
// request goes out.
class LinkPresenter : public QObject {
    Q_OBJECT
public:
    LinkPresenter(MainModel& model, Link& link, QObject* parent = nullptr);
};

} // namespace kt
