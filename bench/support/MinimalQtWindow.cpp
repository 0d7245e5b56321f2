// The yardstick for the start-up benchmark: a minimal Qt main window with a
// menu bar, a list and a status bar. It reports its first paint the way
// the platform's screenshot mode does (a grab, then a line on stderr) and
// exits.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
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
    window.resize(960, 675);
    window.show();
    QTimer::singleShot(0, [&] {
        QPixmap picture = window.grab();
        std::fprintf(stderr, "screenshot: %dx%d\n", picture.width(), picture.height());
        app.quit();
    });
    return app.exec();
}
