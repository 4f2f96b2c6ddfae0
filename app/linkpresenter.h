#pragma once

#include <QObject>

namespace kt {

class MainModel;
class Link;

// What the window shows of the link's exchanges: the request texts of the command so far in txtCommand, the
// reply text in txtState, notes in the status line (emptied when a command starts), the yellow indicator
// image when a request goes out.
//
// What an exchange empties as it begins follows what it is for: a query nothing (its routine emptied both
// texts first), a live reading or a write both texts, a bus scan or a memory read the request text. A memory
// read's reply text is shown only when its CRC matches; every other reply as it came.
class LinkPresenter : public QObject {
    Q_OBJECT
public:
    LinkPresenter(MainModel& model, Link& link, QObject* parent = nullptr);
};

// Empties the request text and the reply text: the first step of a command routine.
void clearExchangeTexts(MainModel& model);

} // namespace kt
