#include "ui/messagebox.h"

#include "model/mainmodel.h"

#include <QMessageBox>

namespace kt {

namespace {
QMessageBox::Icon iconOf(Message::Icon icon) {
    switch (icon) {
    case Message::Icon::Information:
        return QMessageBox::Information;
    case Message::Icon::Warning:
        return QMessageBox::Warning;
    case Message::Icon::Critical:
        return QMessageBox::Critical;
    case Message::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void showMessageBox(QWidget* parent, const Message& message, const QString& fallbackCaption) {
    QMessageBox box(iconOf(message.icon), message.caption.isEmpty() ? fallbackCaption : message.caption,
                    message.text, QMessageBox::Ok, parent);
    box.setInformativeText(message.informative);
    box.exec();
}

} // namespace kt
