// What pdfinfo (poppler-utils) says of a PDF file: its page count and the
// size of its first page in points. A file pdfinfo can't read has 0 pages.
// pdftoppm (the same package) renders a page.
#pragma once

#include <QImage>

#include <string>

namespace test_support {

struct PdfInfo {
    int pages = 0;
    int widthPoints = 0;
    int heightPoints = 0;
};

PdfInfo pdfInfo(const std::string& path);

// The first page as pdftoppm renders it in grey at 'dpi'; a null image
// when it can't.
QImage pdfFirstPage(const std::string& path, int dpi);

}  // namespace test_support
