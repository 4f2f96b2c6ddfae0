#pragma once

class QString;
class QWidget;

namespace kt {
struct Message;

// Shows an operator message as a modal box with an OK button; a message without a caption carries
// fallbackCaption.
void showMessageBox(QWidget* parent, const Message& message, const QString& fallbackCaption);

} // namespace kt
