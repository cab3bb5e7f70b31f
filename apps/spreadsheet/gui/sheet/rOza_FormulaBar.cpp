/*
 * Builds the bar's controls from its frame and decides whether its text may take the focus. create
 * sets the frame before setupSubviews, which derives the positions from it. The text view calls
 * back into canBecomeResponderSelector through a weak reference, and that asks the events
 * delegate.
 */
#include "apps/spreadsheet/gui/sheet/rOza_FormulaBar.h"

#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/gui/sheet/rOza_FormulaTextView.h"
#include "platform/controls/PfButton.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfImage.h"

namespace roza_bar {

// A button with the bundle's picture, centred on the point, its frame the
// picture grown by 5 on each side.
pf::Ref<pf::Button> barButton(const char* imageName, pg::Point centre)
{
    pf::Ref<pf::Button> b = pf::Button::buttonWithType(pf::Button::Type::Custom);
    pf::ImageRef image;
    if (gTabulorViewerBundle)
    {
        const std::string path = gTabulorViewerBundle->pathForResource(imageName, "");
        if (!path.empty())
            image = pf::Image::fromFile(path);
    }
    // Without a bundle, path or picture the button still gets a 24 by 24 area: centred on (22,
    // 22), its frame is 5, 5, 34, 34.
    const pf::Size s = image ? image->size() : pf::Size{24, 24};
    if (image)
        b->setImage(image, pf::ControlStateNormal);
    b->setShowsTouchWhenHighlighted(true);
    b->setFrame(pg::Rect{centre.x - s.w / 2 - 5, centre.y - s.h / 2 - 5, s.w + 10, s.h + 10});
    return b;
}

} // namespace roza_bar

pf::Ref<rOza_FormulaBar> rOza_FormulaBar::create(const pg::Rect& frame)
{
    pf::Ref<rOza_FormulaBar> bar = pf::make<rOza_FormulaBar>();
    bar->setFrame(frame);
    bar->setupSubviews();
    return bar;
}

void rOza_FormulaBar::setupSubviews()
{
    const pg::Rect f = frame();
    const double half = f.h / 2;
    m_functionButton = roza_bar::barButton("function_button.png", pg::Point{half, half});
    m_cancelButton = roza_bar::barButton("cancel_button.png", pg::Point{f.w - half, half});
    // It stays at the right end when the bar widens (landscape).
    m_cancelButton->setAutoresizingMask(pf::FlexibleLeftMargin);
    m_hint.reset();
    m_eventsDelegate = nullptr;
    m_functionButtonSelector = nullptr;
    m_cancelButtonSelector = nullptr;
    m_editStateSelector = nullptr;
    m_resignFirstResponderSelector = nullptr;
    m_restoreCursorPosition = false;
    m_formulaText.clear();
    m_formulaBarMinHeight = f.h;

    pf::Ref<rOza_FormulaTextView> text = pf::make<rOza_FormulaTextView>();
    // In a 320 by 44 bar the text starts at x 44, y 5 and is 232 wide, leaving a square of the
    // bar's height at each end for a button.
    text->setFrame(pg::Rect{f.h, half - 17, f.w - 2 * f.h, kLineHeight});
    m_formulaViewMargin = f.h - (half - 17 + kLineHeight);
    // shared_from_this needs an existing owner, so this set-up can't run from a constructor. A
    // strong capture would let the bar's own text view keep the bar alive.
    pf::Weak<rOza_FormulaBar> weak = std::static_pointer_cast<rOza_FormulaBar>(shared_from_this());
    text->setCanBecomeResponderSelector([weak] {
        pf::Ref<rOza_FormulaBar> b = weak.lock();
        return !b || b->canBecomeResponderSelector();
    });
    text->setFont(pf::Font::systemFontOfSize(kFontSize));
    text->setTextColor(pf::Color::white(0.25));
    text->setBackgroundColor(pf::Color::clear());
    text->setAutoresizingMask(pf::FlexibleWidth);
    m_formulaView = text;
    FormulaBar::setupSubviews();
}

bool rOza_FormulaBar::canBecomeResponderSelector()
{
    if ((m_formulaView && m_formulaView->isFirstResponder()) || isFirstResponder())
        return true;
    // Only an answer of 0 refuses; without a delegate editing may start.
    if (m_eventsDelegate && m_eventsDelegate->formulaBarEditWillStart() == 0)
        return false;
    return true;
}
