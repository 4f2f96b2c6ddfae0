/*
 * Converts millimetres to layout pixels, configures a PDF writer and builds the font for its text.
 */
#include "reports/pdfpages.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPdfWriter>

namespace kt {

double mmToPdfPixels(double mm) {
    // An inch is 25.4 mm, so 8 mm gives about 94.5 pixels.
    return mm / 25.4 * kPdfResolution;
}

void setUpPdfWriter(QPdfWriter& writer, const QString& title, const QString& creator,
                    QPageLayout::Orientation orientation, double marginMm) {
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setResolution(kPdfResolution);
    writer.setTitle(title);
    writer.setCreator(creator);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                     QMarginsF(marginMm, marginMm, marginMm, marginMm),
                                     QPageLayout::Millimeter));
}

QFont pdfFont(double pointSize) {
    QFont font;
    // The families are tried in this order: a glyph comes from the second only where the first
    // lacks it.
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSizeF(pointSize);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace kt
