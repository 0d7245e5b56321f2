// Ferngrove in each palette (light, dark, high contrast) at the scale the
// run is given (ctest runs these at 100, 125, 150 and 200 %): every text of
// our own controls fits its rectangle and lies whole inside the windows
// around it, and texts are drawn in the palette's colours.
#include "FerngroveRun.h"

#include "support/AccessibleTree.h"
#include "win/GdiObjects.h"
#include "win/HostWidget.h"
#include "win/StandardPalette.h"

#include <QFontMetrics>
#include <QImage>
#include <QPalette>
#include <QPixmap>

#include <cmath>

namespace {

using testing_support::AccessibleNode;
using testing_support::AccessibleWalk;
using testing_support::walkAccessible;

class Looks : public ferngrove_testing::FerngroveRun, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        previousPalette = QApplication::palette();
        QPalette palette;
        ASSERT_TRUE(win::standardPalette(GetParam(), palette));
        QApplication::setPalette(palette);
        FerngroveRun::SetUp();
    }
    void TearDown() override
    {
        FerngroveRun::TearDown();
        QApplication::setPalette(previousPalette);
    }

    // The window a node belongs to: its own host's, or its nearest host
    // ancestor's for a drawn part.
    static HWND windowOf(const AccessibleWalk& tree, const AccessibleNode* node)
    {
        for (; node; node = node->parentIndex >= 0 ? &tree.nodes[std::size_t(node->parentIndex)] : nullptr)
            if (auto* host = dynamic_cast<win::HostWidget*>(node->iface->object()))
                return host->hwnd();
        return nullptr;
    }

    // Nodes inside a Qt widget speak for Qt's drawing, not ours.
    static bool drawnByQt(const AccessibleWalk& tree, const AccessibleNode* node)
    {
        for (; node; node = node->parentIndex >= 0 ? &tree.nodes[std::size_t(node->parentIndex)] : nullptr)
            if (node->iface->object() && !dynamic_cast<win::HostWidget*>(node->iface->object()))
                return true;
        return false;
    }

    // What the windows around a node leave of the screen.
    static QRect sightOf(const AccessibleWalk& tree, const AccessibleNode* node)
    {
        QRect sight = node->rect;
        for (int i = node->parentIndex; i >= 0; i = tree.nodes[std::size_t(i)].parentIndex)
            sight = sight.intersected(tree.nodes[std::size_t(i)].rect);
        return sight;
    }

    // Every named text of ours: whole in sight, and as wide (and, for
    // wrapping statics, as tall) as its font needs.
    static std::vector<std::string> clippedTexts(const AccessibleWalk& tree)
    {
        std::vector<std::string> clipped;
        for (const AccessibleNode& node : tree.nodes) {
            if (node.name.isEmpty() || node.state.invisible || node.state.offscreen || drawnByQt(tree, &node))
                continue;
            if (node.role == QAccessible::Window || node.role == QAccessible::Dialog ||
                node.role == QAccessible::Grouping || node.role == QAccessible::Pane)
                continue;  // captions the window manager draws; bands and panes hold others
            if (node.role == QAccessible::Button && node.name == "Close" && !node.iface->object())
                continue;  // the explorer bar's close button shows a cross, not its name
            const std::string what = testing_support::roleName(node.role) + " \"" + node.name.toStdString() + "\"";
            if (sightOf(tree, &node) != node.rect)
                clipped.push_back(what + " is cut by the window around it");
            HWND hwnd = windowOf(tree, &node);
            QFontMetrics metrics(win::qFont(reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0))));
            const bool wraps = node.role == QAccessible::StaticText && node.iface->object();
            const QSize need = wraps ? metrics.boundingRect(QRect(0, 0, node.rect.width(), 10000),
                                                            Qt::TextWordWrap, node.name).size()
                                     : QSize(metrics.horizontalAdvance(node.name), metrics.height());
            if (need.width() > node.rect.width() || need.height() > node.rect.height())
                clipped.push_back(what + " needs " + std::to_string(need.width()) + "x" +
                                  std::to_string(need.height()) + " in " + std::to_string(node.rect.width()) +
                                  "x" + std::to_string(node.rect.height()));
        }
        return clipped;
    }

    // The share of a text's pixels that are neither the background, the
    // text colour nor a blend of the two.
    static double foreignShare(const QImage& image, const QRect& area, QColor back, QColor fore, bool& sawText)
    {
        const double fr = fore.red() - back.red(), fg = fore.green() - back.green(), fb = fore.blue() - back.blue();
        const double span = fr * fr + fg * fg + fb * fb;
        int foreign = 0, count = 0;
        sawText = false;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor p = image.pixelColor(x, y);
                const double pr = p.red() - back.red(), pg = p.green() - back.green(), pb = p.blue() - back.blue();
                const double t = span > 0 ? std::clamp((pr * fr + pg * fg + pb * fb) / span, 0.0, 1.0) : 0.0;
                const double dr = pr - t * fr, dg = pg - t * fg, db = pb - t * fb;
                if (std::sqrt(dr * dr + dg * dg + db * db) > 40)
                    ++foreign;
                if (t > 0.5)
                    sawText = true;
                ++count;
            }
        return count ? double(foreign) / count : 0.0;
    }

    QPalette previousPalette;
};

TEST_P(Looks, MainWindowShowsEveryTextWhole)
{
    ASSERT_TRUE(startRun());
    QCoreApplication::processEvents();
    AccessibleWalk tree = walkAccessible(frame());
    ASSERT_FALSE(tree.nodes.empty());
    std::vector<std::string> clipped = clippedTexts(tree);
    EXPECT_TRUE(clipped.empty()) << clipped.front() << "\n" << tree.text();
    // The toolbar's ten buttons all in sight, at any scale.
    int shown = 0;
    for (const AccessibleNode* b : tree.find(QAccessible::Button))
        shown += !b->state.offscreen && b->name != "Close";
    for (const AccessibleNode* b : tree.find(QAccessible::ButtonDropDown))
        shown += !b->state.offscreen;
    EXPECT_EQ(shown, 10) << tree.text();
}

TEST_P(Looks, AboutBoxShowsEveryTextWhole)
{
    ASSERT_TRUE(startRun());
    QCoreApplication::processEvents();
    AccessibleWalk tree;
    std::vector<std::string> clipped;
    QTimer::singleShot(0, [&] {
        HWND box = GetActiveWindow();
        if (!box || box == frame())
            return;
        tree = walkAccessible(box);
        clipped = clippedTexts(tree);
        EndDialog(box, IDOK);
    });
    SendMessage(frame(), WM_COMMAND, MAKEWPARAM(ID_APP_ABOUT, 0), 0);
    ASSERT_FALSE(tree.nodes.empty());
    EXPECT_TRUE(clipped.empty()) << clipped.front() << "\n" << tree.text();
}

TEST_P(Looks, BarsDrawTheirTextsInThePalettesColours)
{
    ASSERT_TRUE(startRun());
    QCoreApplication::processEvents();
    QWidget* host = win::hostWidget(frame());
    const QPixmap shot = host->grab();
    const QImage image = shot.toImage();
    const double ratio = shot.devicePixelRatio();
    AccessibleWalk tree = walkAccessible(frame());
    const QPoint origin = tree.nodes.front().rect.topLeft();
    const QPalette palette = QApplication::palette();
    const QColor back = palette.color(QPalette::Window);

    std::vector<const AccessibleNode*> texts = tree.find(QAccessible::MenuItem);
    for (const char* name : {"Back", "Views", "Properties"})
        texts.push_back(tree.first(QAccessible::Button, name) ? tree.first(QAccessible::Button, name)
                                                               : tree.first(QAccessible::ButtonDropDown, name));
    texts.push_back(tree.first(QAccessible::StaticText, "Ready"));
    texts.push_back(tree.first(QAccessible::TitleBar, "All Folders"));
    for (const AccessibleNode* node : texts) {
        ASSERT_NE(node, nullptr);
        SCOPED_TRACE(node->name.toStdString());
        QRect area = node->rect.translated(-origin);
        // Toolbar buttons: the label row under the image.
        if (node->role != QAccessible::MenuItem && node->role != QAccessible::StaticText &&
            node->role != QAccessible::TitleBar)
            area.setTop(area.bottom() - QFontMetrics(host->font()).height());
        area = QRect(QPointF(area.topLeft() * ratio).toPoint(), QPointF(area.bottomRight() * ratio).toPoint())
                   .adjusted(2, 2, -2, -2)
                   .intersected(image.rect());
        bool sawText = false;
        const QColor fore = palette.color(node->role == QAccessible::MenuItem ? QPalette::WindowText
                                                                                : QPalette::ButtonText);
        EXPECT_LT(foreignShare(image, area, back, fore, sawText), 0.01);
        EXPECT_TRUE(sawText) << "the text is drawn in the palette's text colour";
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, Looks, ::testing::Values("light", "dark", "high-contrast"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
