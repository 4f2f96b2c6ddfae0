#pragma once

class QString;
class QWidget;

namespace kt {
struct Message;
struct Question;
enum class Answer;

// Shows an operator message as a modal box with an OK button; a message without a caption carries
// fallbackCaption.
void showMessageBox(QWidget* parent, const Message& message, const QString& fallbackCaption);

// Asks an operator question in a modal box with Yes and No; No is the default and the Esc answer.
Answer askQuestionBox(QWidget* parent, const Question& question, const QString& fallbackCaption);

} // namespace kt
