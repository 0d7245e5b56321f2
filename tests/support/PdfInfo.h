// What pdfinfo (poppler-utils) says of a PDF file: its page count and the
// size of its first page in points. A file pdfinfo can't read has 0 pages.
#pragma once

#include <string>

namespace test_support {

struct PdfInfo {
    int pages = 0;
    int widthPoints = 0;
    int heightPoints = 0;
};

PdfInfo pdfInfo(const std::string& path);

}  // namespace test_support
