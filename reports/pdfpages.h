#pragma once

#include <QFont>
#include <QPageLayout>
#include <QString>

class QPdfWriter;

namespace kt {

// What the program's PDFs share: their resolution, their page set-up and their font.
inline constexpr int kPdfResolution = 300; // dots per inch of a PDF's layout

double mmToPdfPixels(double mm);

// A4 in the orientation, PDF/A-1b, kPdfResolution, the margins all round, the title and the creator.
void setUpPdfWriter(QPdfWriter& writer, const QString& title, const QString& creator,
                    QPageLayout::Orientation orientation, double marginMm);

// Latin text and symbols from DejaVu Sans, Chinese from WenQuanYi (the subset of WenQuanYi's "℃" that a PDF
// embeds draws nothing), without ligatures: DejaVu Sans joins "ff" of an id or a digest into one glyph
// that reads back as "ﬀ".
QFont pdfFont(double pointSize);

} // namespace kt
