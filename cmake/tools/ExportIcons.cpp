// Build tool: turns a program's .ico into the desktop's theme icons.
//
//   export_icons <icon.ico> <output folder> <name>
//
// writes <folder>/<size>x<size>/<name>.png for 16, 32 and 48 pixels and
// <folder>/scalable/<name>.svg. A size the icon holds is taken as it is; a
// missing one is scaled from the largest image, first up by a whole factor
// without smoothing, then smoothly down, so pixel art stays crisp. The SVG
// draws the largest image as one rectangle per run of equal pixels, so it
// is sharp at any size.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

std::vector<QImage> readImages(const QString& path)
{
    std::vector<QImage> images;
    QImageReader reader(path, "ico");
    do {
        QImage image = reader.read();
        if (!image.isNull())
            images.push_back(image.convertToFormat(QImage::Format_ARGB32));
    } while (reader.jumpToNextImage());
    return images;
}

const QImage* largest(const std::vector<QImage>& images)
{
    const QImage* best = nullptr;
    for (const QImage& image : images)
        if (!best || image.width() > best->width())
            best = &image;
    return best;
}

QImage imageOfSize(const std::vector<QImage>& images, int size)
{
    for (const QImage& image : images)
        if (image.width() == size && image.height() == size)
            return image;
    const QImage& source = *largest(images);
    int factor = (size + source.width() - 1) / source.width() * 2;
    QImage crisp = source.scaled(source.width() * factor, source.height() * factor);
    return crisp.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString svgOf(const QImage& image)
{
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << image.width() << "\" height=\"" << image.height()
        << "\" viewBox=\"0 0 " << image.width() << ' ' << image.height() << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width();) {
            QRgb pixel = image.pixel(x, y);
            int run = 1;
            while (x + run < image.width() && image.pixel(x + run, y) == pixel)
                ++run;
            if (qAlpha(pixel) > 0) {
                out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << run << "\" height=\"1\" fill=\"#"
                    << QString::asprintf("%06x", pixel & 0xFFFFFF) << '"';
                if (qAlpha(pixel) < 255)
                    out << " fill-opacity=\"" << QString::number(qAlpha(pixel) / 255.0, 'f', 3) << '"';
                out << "/>\n";
            }
            x += run;
        }
    }
    out << "</svg>\n";
    return svg;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: export_icons <icon.ico> <output folder> <name>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    std::vector<QImage> images = readImages(QString::fromLocal8Bit(argv[1]));
    if (images.empty()) {
        std::fprintf(stderr, "export_icons: no images in %s\n", argv[1]);
        return 1;
    }
    for (int size : {16, 32, 48}) {
        QString path = QStringLiteral("%1/%2x%2/%3.png").arg(folder).arg(size).arg(name);
        QDir().mkpath(QFileInfo(path).path());
        if (!imageOfSize(images, size).save(path, "PNG")) {
            std::fprintf(stderr, "export_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    QString svgPath = QStringLiteral("%1/scalable/%2.svg").arg(folder, name);
    if (!writeFile(svgPath, svgOf(*largest(images)).toUtf8())) {
        std::fprintf(stderr, "export_icons: cannot write %s\n", qPrintable(svgPath));
        return 1;
    }
    return 0;
}
