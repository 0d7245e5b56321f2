/*
 * Runs the poppler command-line tools as child processes and reads their results, from printed
 * text for pdfInfo and from a temporary image file for pdfFirstPage.
 */
#include "support/PdfInfo.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

namespace test_support {

PdfInfo pdfInfo(const std::string& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {QString::fromStdString(path)});
    PdfInfo info;
    // A tool that isn't installed fails here too, as does one still running after ten seconds; all
    // fields are then 0.
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return info;
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    if (auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out); m.hasMatch())
        info.pages = m.captured(1).toInt();
    // Sizes are rounded to whole points: "595.276 x 841.89 pts" gives 595 and 842.
    if (auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out); m.hasMatch()) {
        info.widthPoints = qRound(m.captured(1).toDouble());
        info.heightPoints = qRound(m.captured(2).toDouble());
    }
    return info;
}

QImage pdfFirstPage(const std::string& path, int dpi)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("page"));
    QProcess process;
    // With -singlefile no page number is added to the name, so the result is exactly "page.pgm".
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                                               QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                               QStringLiteral("1"), QStringLiteral("-singlefile"),
                                               QString::fromStdString(path), out});
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    // The image is loaded before the temporary directory is removed on return.
    return QImage(out + QStringLiteral(".pgm"));
}

}  // namespace test_support
