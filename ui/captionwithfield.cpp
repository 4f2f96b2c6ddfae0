/*
 * Lays an input widget over the blank part of a caption, so that text and field read as one line.
 * The constructor finds the longest run of spaces once and keeps its start and length;
 * placeField() turns them into pixels with the label's current font. It runs at construction, on
 * each resize and on a font change. The size hint takes its width from the caption alone, since
 * the field lies within it.
 */
#include "ui/captionwithfield.h"

#include <QEvent>
#include <QLabel>

namespace kt {

namespace {
// The longest run of spaces: where the field goes.
std::pair<qsizetype, qsizetype> widestGap(const QString& caption) {
    // Without a space the result stays {caption.size(), 0}, a field of no width behind the text.
    // Of equal runs the first wins: "a  b  c" gives {1, 2}.
    qsizetype bestStart = caption.size();
    qsizetype bestLength = 0;
    for (qsizetype i = 0; i < caption.size();) {
        if (caption.at(i) != u' ') {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < caption.size() && caption.at(end) == u' ')
            ++end;
        if (end - i > bestLength) {
            bestStart = i;
            bestLength = end - i;
        }
        i = end;
    }
    return {bestStart, bestLength};
}
} // namespace

CaptionWithField::CaptionWithField(const QString& caption, QWidget* field, QWidget* parent)
    : QWidget(parent)
    , m_caption(new QLabel(caption, this))
    , m_field(field) {
    std::tie(m_gapStart, m_gapLength) = widestGap(caption);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Caption and field are siblings, the field on top: assistive tools find a buddy among the siblings.
    m_field->setParent(this);
    m_field->raise();
    m_caption->setBuddy(m_field);
    m_field->setAccessibleName(caption);
    placeField();
}

QSize CaptionWithField::sizeHint() const {
    const QSize caption = m_caption->sizeHint();
    return {caption.width(), std::max(caption.height(), m_field->sizeHint().height())};
}

QSize CaptionWithField::minimumSizeHint() const {
    return sizeHint();
}

void CaptionWithField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeField();
}

void CaptionWithField::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        placeField();
}

void CaptionWithField::placeField() {
    // Set first, because contentsRect() below follows from this geometry.
    m_caption->setGeometry(rect());
    const QFontMetrics metrics(m_caption->font());
    const QRect area = m_caption->contentsRect();
    const QString text = m_caption->text();
    const int left = area.left() + metrics.horizontalAdvance(text.left(m_gapStart));
    const int width = metrics.horizontalAdvance(text.mid(m_gapStart, m_gapLength));
    // A field hint of 20 in an area 30 high keeps its height and starts 5 below the top.
    const int height = std::min(m_field->sizeHint().height(), area.height());
    m_field->setGeometry(left, area.top() + (area.height() - height) / 2, width, height);
}

} // namespace kt
