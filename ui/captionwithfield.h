#pragma once

#include <QWidget>

class QLabel;

namespace kt {

// A caption with a field sitting on its run of spaces: "正在读取第          页" shows the page field where
// the spaces are. The caption is the field's buddy and gives it its accessible name.
class CaptionWithField : public QWidget {
    Q_OBJECT
public:
    CaptionWithField(const QString& caption, QWidget* field, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeField();

    QLabel* m_caption;
    QWidget* m_field;
    qsizetype m_gapStart;
    qsizetype m_gapLength;
};

} // namespace kt
