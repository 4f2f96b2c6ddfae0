/*
 * Turns the model's Message and Question values into modal QMessageBox dialogs that share one icon
 * mapping and hold the caller until the box is closed.
 */
#include "ui/messagebox.h"

#include "app/mainmodel.h"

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
    // Reached for None and for a value outside the enumeration, so such a box simply has no icon.
    return QMessageBox::NoIcon;
}
} // namespace

void showMessageBox(QWidget* parent, const Message& message, const QString& fallbackCaption) {
    QMessageBox box(iconOf(message.icon), message.caption.isEmpty() ? fallbackCaption : message.caption,
                    message.text, QMessageBox::Ok, parent);
    box.setInformativeText(message.informative);
    // exec runs a nested event loop: timers and queued signals are still handled before this call
    // returns.
    box.exec();
}

Answer askQuestionBox(QWidget* parent, const Question& question, const QString& fallbackCaption) {
    QMessageBox box(iconOf(question.icon), question.caption.isEmpty() ? fallbackCaption : question.caption,
                    question.text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setInformativeText(question.informative);
    box.setDefaultButton(QMessageBox::No);
    // Closing the box from its title bar also counts as this button, so dismissing the question
    // yields No.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

} // namespace kt
