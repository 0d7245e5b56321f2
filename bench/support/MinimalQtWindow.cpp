// The yardstick for the start-up benchmark: a minimal Qt main window with a
// menu bar, a list and a status bar. It reports its first paint the way
// the platform's screenshot mode does (a grab saved as PNG to
// PLATFORM_SCREENSHOT, then a line on stderr) and exits.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Untitled - Minimal");
    for (const char* title : {"&File", "&Edit", "&View", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction("Item");
    auto* list = new QTreeWidget;
    list->setHeaderLabels({"Name", "Size", "Type", "Modified"});
    window.setCentralWidget(list);
    window.statusBar()->showMessage("Ready");
    // The size a new top-level window of the platform takes by default.
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    window.resize(area.width() * 3 / 4, area.height() * 3 / 4);
    window.show();
    QTimer::singleShot(0, [&] {
        QPixmap picture = window.grab();
        QString path = qEnvironmentVariable("PLATFORM_SCREENSHOT", QStringLiteral("/dev/null"));
        picture.save(path, "PNG");
        std::fprintf(stderr, "screenshot: %s\n", qPrintable(path));
        app.quit();
    });
    return app.exec();
}
