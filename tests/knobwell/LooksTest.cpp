// Knobwell in each palette (light, dark, high contrast) at the scale the
// run is given (ctest runs these at 100, 125, 150 and 200 %): every text of
// our own controls fits its rectangle and the windows around it, and the
// labels are drawn in the palette's colours.
#include "KnobwellRun.h"

#include "support/LooksCheck.h"

#include <QPalette>
#include <QPixmap>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

using knobwell_testing::KnobwellRun;
using testing_support::AccessibleNode;
using testing_support::AccessibleWalk;
using testing_support::walkAccessible;

// Each test runs once per palette name. Everything the tests look at is drawn while that palette
// is applied, so a run must start after SetUp and end before TearDown.
class KnobwellLooks : public KnobwellRun, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        // The palette comes before the base SetUp and before any dialog exists, so the windows are
        // created under it and need not adapt to a change.
        standard.emplace(GetParam());
        ASSERT_TRUE(standard->applied());
        KnobwellRun::SetUp();
    }
    void TearDown() override
    {
        // Undone in reverse order: the base class first deletes what the run left pending, and
        // only then is the palette dropped.
        KnobwellRun::TearDown();
        standard.reset();
    }

    // Optional so that it can be built in SetUp and destroyed in TearDown, inside the fixture's
    // own lifetime.
    std::optional<testing_support::ScopedPalette> standard;  // the palette under test
};

TEST_P(KnobwellLooks, DialogAndAboutBoxShowEveryTextWhole)
{
    std::vector<std::string> clipped, clippedAbout;
    std::string text, aboutText;
    // The lambda only collects. A failing ASSERT inside it would return before EndDialog and leave
    // the dialog open until the watchdog fires, so the checks follow the run.
    runProgram([&] {
        // Lets pending events, such as those of showing and layout, run before rectangles are
        // read.
        QCoreApplication::processEvents();
        AccessibleWalk tree = walkAccessible(dialogWindow());
        clipped = testing_support::clippedTexts(tree);
        text = tree.text();
        whileOpen(
            "About Knobwell",
            [&](HWND box) {
                AccessibleWalk about = walkAccessible(box);
                clippedAbout = testing_support::clippedTexts(about);
                aboutText = about.text();
                EndDialog(box, IDOK);
            },
            [] { SendMessage(dialogWindow(), WM_SYSCOMMAND, IDM_SYSTEM_ABOUT, 0); });
        EndDialog(dialogWindow(), IDOK);
    });
    // An empty text means the lambda never ran; the empty lists below would then prove nothing.
    ASSERT_FALSE(text.empty());
    // The streamed message is evaluated only on failure, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(clipped.empty()) << clipped.front() << "\n" << text;
    EXPECT_TRUE(clippedAbout.empty()) << clippedAbout.front() << "\n" << aboutText;
}

TEST_P(KnobwellLooks, LabelsAreDrawnInThePalettesColours)
{
    std::vector<std::string> faults;
    runProgram([&] {
        QCoreApplication::processEvents();
        const QPixmap shot = win::hostWidget(dialogWindow())->grab();
        const QImage image = shot.toImage();
        const double ratio = shot.devicePixelRatio();
        AccessibleWalk tree = walkAccessible(dialogWindow());
        // The walk puts the dialog itself first. Its corner turns the screen rectangles of the
        // nodes into positions within the grabbed picture.
        const QPoint origin = tree.nodes.front().rect.topLeft();
        const QPalette palette = QApplication::palette();
        for (const char* label : {"For File:", "For Directory:", "Popup Menu:", "Flat ComboBox"}) {
            const AccessibleNode* node = tree.first(QAccessible::StaticText, label);
            if (!node) {
                faults.push_back(std::string(label) + ": not found");
                continue;
            }
            const QRectF logical(node->rect.translated(-origin));
            // Accessible rectangles are in logical units, the image in device pixels. At ratio 1.5
            // a label at 10,20 sized 60x12 covers 15,30 sized 90x18. The intersection keeps the
            // area inside the image.
            const QRect area = QRectF(logical.topLeft() * ratio, logical.size() * ratio).toRect().intersected(image.rect());
            bool sawText = false;
            const double foreign = testing_support::foreignShare(image, area, palette.color(QPalette::Window),
                                                                 palette.color(QPalette::WindowText), sawText);
            // A low share of foreign colours is not enough: an area of bare background would have
            // it too, so the text must also have been seen.
            if (foreign >= 0.01 || !sawText)
                faults.push_back(std::string(label) + ": drawn in other colours than the palette's");
        }
        EndDialog(dialogWindow(), IDOK);
    });
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_P(KnobwellLooks, GroupButtonImagesStandOutFromTheFace)
{
    std::vector<int> contrasts;
    runProgram([&] {
        QCoreApplication::processEvents();
        const int face = QApplication::palette().color(QPalette::Window).lightness();
        for (int id : {IDC_GROUP_BUTTON1, IDC_GROUP_BUTTON2, IDC_GROUP_BUTTON3, IDC_GROUP_BUTTON4}) {
            const QImage image = win::hostWidget(groupButton(id))->grab().toImage();
            // The largest lightness difference of any pixel from the face, on a scale of 0 to 255.
            // With a face of 240 and a darkest pixel of 90 it is 150.
            int most = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    most = std::max(most, std::abs(image.pixelColor(x, y).lightness() - face));
            contrasts.push_back(most);
        }
        EndDialog(dialogWindow(), IDOK);
    });
    // Four entries show that the run reached every button; with none the loop below would pass
    // unnoticed.
    ASSERT_EQ(contrasts.size(), 4u);
    for (int contrast : contrasts)
        EXPECT_GE(contrast, 100) << "an image too close to the face to be seen";
}

INSTANTIATE_TEST_SUITE_P(Palettes, KnobwellLooks, ::testing::Values("light", "dark", "high-contrast"),
                         [](const auto& testCase) {
                             // Test names may hold only letters, digits and underscores, so
                             // high-contrast becomes high_contrast.
                             std::string name = testCase.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
