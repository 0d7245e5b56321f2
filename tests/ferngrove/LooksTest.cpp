// Ferngrove in each palette (light, dark, high contrast) at the scale the
// run is given (ctest runs these at 100, 125, 150 and 200 %): every text of
// our own controls fits its rectangle and lies whole inside the windows
// around it, and texts are drawn in the palette's colours.
#include "FerngroveRun.h"

#include "support/LooksCheck.h"

#include <QFontMetrics>
#include <QImage>
#include <QPalette>
#include <QPixmap>

#include <cmath>
#include <optional>

namespace {

using testing_support::AccessibleNode;
using testing_support::AccessibleWalk;
using testing_support::clippedTexts;
using testing_support::foreignShare;
using testing_support::walkAccessible;

// Runs the program once under each named palette and inspects what a user would see, through the
// accessibility tree and through a picture of the frame. The palette is applied before the program
// starts and taken back after it has ended, so the windows live wholly under it. The first two
// tests walk the accessible nodes and look for clipped texts; the third compares the pixels drawn
// around chosen texts with the palette's colours.
class Looks : public ferngrove_testing::FerngroveRun, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        standard.emplace(GetParam());
        ASSERT_TRUE(standard->applied());
        FerngroveRun::SetUp();
    }
    void TearDown() override
    {
        FerngroveRun::TearDown();
        standard.reset();
    }

    std::optional<testing_support::ScopedPalette> standard;  // the palette under test
};

TEST_P(Looks, MainWindowShowsEveryTextWhole)
{
    ASSERT_TRUE(startRun());
    QCoreApplication::processEvents();
    AccessibleWalk tree = walkAccessible(frame());
    ASSERT_FALSE(tree.nodes.empty());
    std::vector<std::string> clipped = clippedTexts(tree);
    // The message is built just when the check fails, so front() is not reached on an empty
    // vector.
    EXPECT_TRUE(clipped.empty()) << clipped.front() << "\n" << tree.text();
    // The toolbar's ten buttons all in sight, at any scale.
    int shown = 0;
    for (const AccessibleNode* b : tree.find(QAccessible::Button))
        shown += !b->state.offscreen && b->name != "Close";
    // Buttons with a drop arrow carry a role of their own and are added to the plain ones, from
    // which the one named Close was left out.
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
    // The command below does not return until the box closes, so the inspection is queued first
    // and runs from the box's own message loop.
    QTimer::singleShot(0, [&] {
        HWND box = GetActiveWindow();
        if (!box || box == frame())
            return;
        tree = walkAccessible(box);
        // The texts are gathered before EndDialog, while the box still stands. If no box came up,
        // the tree stays empty and the assertion after the command reports it.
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
    // Accessible rectangles are turned into positions in the picture by taking off the first
    // node's corner.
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
        // The picture is in device pixels: at a ratio of 1.5 a point at x = 40 lies at pixel 60.
        // Two pixels are then cut from every side to keep edges out of the sample.
        area = QRect(QPointF(area.topLeft() * ratio).toPoint(), QPointF(area.bottomRight() * ratio).toPoint())
                   .adjusted(2, 2, -2, -2)
                   .intersected(image.rect());
        bool sawText = false;
        const QColor fore = palette.color(node->role == QAccessible::MenuItem ? QPalette::WindowText
                                                                                : QPalette::ButtonText);
        EXPECT_LT(foreignShare(image, area, back, fore, sawText), 0.01);
        // An area of bare background has no foreign colours either, so the text itself must have
        // been seen.
        EXPECT_TRUE(sawText) << "the text is drawn in the palette's text colour";
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, Looks, ::testing::Values("light", "dark", "high-contrast"),
                         [](const auto& testCase) {
                             std::string name = testCase.param;
                             // Test names may hold letters, digits and underscores, so
                             // "high-contrast" becomes "high_contrast".
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
