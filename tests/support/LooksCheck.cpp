/*
 * Judges looks from two sides: clippedTexts works on an accessible tree and compares each text's
 * rectangle with its surroundings and its font, while foreignShare works on the pixels of a
 * rendered image. The helpers climb the tree through parentIndex, until -1 ends the walk at the
 * top, to find a node's window, who draws it and how much of it can be seen. ScopedPalette swaps
 * the application's palette, so that the same checks can run under several colour schemes.
 */
#include "support/LooksCheck.h"

#include "win/GdiObjects.h"
#include "win/HostWidget.h"
#include "win/StandardPalette.h"
#include "win/Win32.h"

#include <QApplication>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace testing_support {
namespace {

// The window a node belongs to: its own host's, or its nearest host
// ancestor's for a drawn part.
HWND windowOf(const AccessibleWalk& tree, const AccessibleNode* node)
{
    // Drawn parts have no object; the cast then gives null and the climb goes on to the parent.
    for (; node; node = node->parentIndex >= 0 ? &tree.nodes[std::size_t(node->parentIndex)] : nullptr)
        if (auto* host = dynamic_cast<win::HostWidget*>(node->iface->object()))
            return host->hwnd();
    return nullptr;
}

// Nodes inside a Qt widget speak for Qt's drawing, not ours.
bool drawnByQt(const AccessibleWalk& tree, const AccessibleNode* node)
{
    // One Qt widget anywhere up to the top decides; host widgets and drawn parts are passed over.
    for (; node; node = node->parentIndex >= 0 ? &tree.nodes[std::size_t(node->parentIndex)] : nullptr)
        if (node->iface->object() && !dynamic_cast<win::HostWidget*>(node->iface->object()))
            return true;
    return false;
}

// A window named by something it does not draw: a tip, a label beside it,
// or the text of a button that draws a picture or draws itself.
bool nameNotDrawn(const AccessibleNode& node)
{
    auto* host = dynamic_cast<win::HostWidget*>(node.iface->object());
    if (!host)
        return false;
    // Only whether there is a text matters, so a cut one in this short buffer does no harm.
    char text[8] = {};
    if (GetWindowText(host->hwnd(), text, int(sizeof text)) == 0)
        return true;
    char className[32] = {};
    GetClassName(host->hwnd(), className, int(sizeof className));
    const DWORD style = DWORD(GetWindowLong(host->hwnd(), GWL_STYLE));
    // Owner-draw is a value of the type field and needs the mask, while bitmap and icon are
    // separate flags.
    return std::string(className) == "Button" &&
           ((style & BS_TYPEMASK) == BS_OWNERDRAW || (style & (BS_BITMAP | BS_ICON)));
}

// What the windows around a node leave of the screen.
QRect sightOf(const AccessibleWalk& tree, const AccessibleNode* node)
{
    QRect sight = node->rect;
    for (int i = node->parentIndex; i >= 0; i = tree.nodes[std::size_t(i)].parentIndex)
        sight = sight.intersected(tree.nodes[std::size_t(i)].rect);
    return sight;
}

}  // namespace

std::vector<std::string> clippedTexts(const AccessibleWalk& tree)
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
        if (nameNotDrawn(node))
            continue;
        const std::string what = roleName(node.role) + " \"" + node.name.toStdString() + "\"";
        // This and the size check below are independent, so one node can give two lines.
        if (sightOf(tree, &node) != node.rect)
            clipped.push_back(what + " is cut by the window around it");
        HWND hwnd = windowOf(tree, &node);
        QFontMetrics metrics(win::qFont(reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0))));
        // Only a static with an object of its own wraps; any other text is measured as a single
        // line.
        const bool wraps = node.role == QAccessible::StaticText && node.iface->object();
        // The height of 10000 leaves room for any number of lines, so only the width limits the
        // wrapping.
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

double foreignShare(const QImage& image, const QRect& area, QColor back, QColor fore, bool& sawText)
{
    const double fr = fore.red() - back.red(), fg = fore.green() - back.green(), fb = fore.blue() - back.blue();
    const double span = fr * fr + fg * fg + fb * fb;
    int foreign = 0, count = 0;
    sawText = false;
    // QRect's bottom() and right() are the last pixels inside, hence <=. The area counts in image
    // pixels.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            const double pr = p.red() - back.red(), pg = p.green() - back.green(), pb = p.blue() - back.blue();
            // With equal colours the span is 0; t stays 0 and only the distance from 'back'
            // counts. The clamp keeps colours beyond either end from passing as blends.
            const double t = span > 0 ? std::clamp((pr * fr + pg * fg + pb * fb) / span, 0.0, 1.0) : 0.0;
            const double dr = pr - t * fr, dg = pg - t * fg, db = pb - t * fb;
            if (std::sqrt(dr * dr + dg * dg + db * db) > 40)
                ++foreign;
            if (t > 0.5)
                sawText = true;
            ++count;
        }
    // An empty area gives 0.0, and sawText false tells it from a clean text.
    return count ? double(foreign) / count : 0.0;
}

ScopedPalette::ScopedPalette(const char* name) : m_previous(QApplication::palette())
{
    QPalette palette;
    m_applied = win::standardPalette(name, palette);
    if (m_applied)
        QApplication::setPalette(palette);
}

// Scopes that nest must end in reverse order, as each puts back the palette it found.
ScopedPalette::~ScopedPalette()
{
    if (m_applied)
        QApplication::setPalette(m_previous);
}

}  // namespace testing_support
