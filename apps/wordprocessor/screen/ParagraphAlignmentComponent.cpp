/*
 * Builds and lays out a panel with a drag area on the left and two captioned pairs of indent
 * buttons on the right, and passes the user's actions to a delegate. A button press or a finished
 * choice in the drag area arrives at one of the action methods, which calls the delegate if it is
 * set and responds to that selector. The chosen alignment lives in the drag area; the panel reads
 * and writes it there, also when saving and loading state. setUp() creates the child views, and
 * layoutSubviews() gives them their final places from the panel's current frame.
 */
#include "apps/wordprocessor/screen/ParagraphAlignmentComponent.h"

#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/graphics/PgContext.h"
#include "platform/store/PfBundle.h"
#include "platform/store/PfCoder.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfTextDrawing.h"

#include <algorithm>
#include <cmath>

// Saving and loading share this key; state stored under another name would load as alignment 0.
const char* const SCAlignmentComponent::kSCHorAlignKey = "HorAlignKey";

namespace {

// Used between the drag area and the right column and between the two buttons of a pair. The
// literal 28 in the width sums equals four of these gaps.
constexpr double kGap = 7;
const pf::Color kCaptionShadow = pf::Color::white(0.25);
const pf::Color kFillerGrey = pf::Color::white(0.6);

// Gives null when the bundle is not loaded or the name is not found, so callers test the result
// and the panel can still be built without its pictures.
pf::ImageRef alignmentImage(const char* name)
{
    if (!gScribentViewerBundle)
        return nullptr;
    const std::string path = gScribentViewerBundle->pathForResource(name, "");
    return path.empty() ? nullptr : pf::Image::fromFile(path);
}

// Rows of the text from the first row's y stepping by dy, each row's
// copies 5 points apart and every second row shifted half a copy left, for
// as long as keep(y) holds.
template <class Keep>
void drawFillerRows(pg::Context& c, const std::u16string& text, const pf::Font& font, double width, double y, double dy,
                    Keep keep)
{
    const double w = pf::TextDrawing::width(text, font);
    const double h = pf::TextDrawing::measure(text, font, INFINITY, pf::LineBreakMode::Clip, 1).h;
    // A row height of 0 would never move y on, and keep() could then hold for ever.
    if (w <= 0 || h <= 0)
        return;
    // dy counts row heights, so 1 steps down and -1 steps up. With copies 100 wide, even rows
    // start at 0, 105, 210 and odd rows at -50, 55, 160; the negative start fills the left edge of
    // the shifted rows.
    for (int row = 0; keep(y, h); ++row, y += dy * h)
        for (double x = row % 2 ? -std::trunc(w * 0.5) : 0; x < width; x += w + 5)
            pf::TextDrawing::draw(c, text, pg::Rect{x, y, w + 1, h}, font, kFillerGrey, pf::LineBreakMode::Clip,
                                  pf::TextAlignment::Left, 1);
}

} // namespace

// -- The drag area ------------------------------------------------------------------------------

pf::Ref<SCAlignmentDragComponent> SCAlignmentDragComponent::create(const pg::Rect& frame,
                                                                   const std::u16string& displayText)
{
    pf::Ref<SCAlignmentDragComponent> area = pf::make<SCAlignmentDragComponent>();
    area->setUpWell(frame, displayText);
    return area;
}

void SCAlignmentDragComponent::drawRect(const pg::Rect& r)
{
    // The base drawing comes first so that the filler text lands on top of it. Without a context
    // or a block to draw around, it is all that is drawn.
    AlignmentDragComponent::drawRect(r);
    pg::Context* c = pg::currentContext();
    AlignmentDragView* block = draggingView();
    if (!c || !block)
        return;
    c->save();
    // The clip is inset by 2 points on each side with rounded corners, because the filler rows run
    // past the right edge and start left of 0.
    GuiUtilities::CGContextDrawSmoothedRectPath(*c, pg::Rect{r.x + 2, r.y + 2, r.w - 4, r.h - 4}, 12);
    c->clip();
    const pg::Rect b = block->frame();
    const pf::Font& f = font();
    // Rows go down from the top while their lower edge stays above the block. With rows 20 high
    // and the block at y 50, those at 0 and 20 are drawn; the one at 40 would end at 60 and stops
    // the loop.
    drawFillerRows(*c, ScribentLocalizedString(u"PreviousParagraph"), f, r.w, 0, 1,
                   [&](double y, double h) { return y + h < b.y; });
    // The height is needed before the call, since the lowest row must sit with its lower edge on
    // the bottom of the area. For an area from 0 to 200, rows of 20 and a block ending at 110,
    // rows are drawn at 180, 160, 140 and 120.
    const double h = pf::TextDrawing::measure(ScribentLocalizedString(u"FollowingParagraph"), f, INFINITY,
                                              pf::LineBreakMode::Clip, 1).h;
    drawFillerRows(*c, ScribentLocalizedString(u"FollowingParagraph"), f, r.w, r.y + r.h - h, -1,
                   [&](double y, double) { return y > b.y + b.h; });
    c->restore();
}

// -- The panel ----------------------------------------------------------------------------------

pf::Ref<SCAlignmentComponent> SCAlignmentComponent::create(const pg::Rect& frame)
{
    // Set-up is a separate step after construction because setUp() calls shared_from_this(), which
    // needs the object to be owned by a reference already.
    pf::Ref<SCAlignmentComponent> panel = pf::make<SCAlignmentComponent>();
    panel->setUp(frame);
    return panel;
}

SCAlignmentComponent::~SCAlignmentComponent()
{
    // Clearing the delegate first makes tells() false, so nothing set off by removing the children
    // can call the screen during destruction.
    m_delegate = nullptr;
    for (pf::View* v : {static_cast<pf::View*>(m_dragComponent.get()), static_cast<pf::View*>(m_firstLineIndentLabel.get()),
                        static_cast<pf::View*>(m_paragraphIndentLabel.get()),
                        static_cast<pf::View*>(m_incrFirstLineIndentButton.get()),
                        static_cast<pf::View*>(m_decrFirstLineIndentButton.get()),
                        static_cast<pf::View*>(m_incrParIndentButton.get()), static_cast<pf::View*>(m_decrParIndentButton.get())})
        if (v)
            v->removeFromSuperview();
}

void SCAlignmentComponent::setUp(const pg::Rect& frame)
{
    setUpPanel(frame);
    // The buttons and the drag area take the panel as the target of their actions, and their
    // handlers cast that target back to SCAlignmentComponent.
    pf::Ref<pf::Object> self = shared_from_this();
    pf::ImageRef background = alignmentImage("usualButton.png");
    if (background)
        background = background->stretchableImage(5, 0);
    // Without the background picture 37 points stand in for its size. The buttons are squares of
    // the height bh; bw is used just for the first width of the drag area, which layoutSubviews()
    // works out again from the real button width.
    const double bh = background ? background->size().h : 37;
    const double bw = background ? background->size().w : 37;
    using Member = void (SCAlignmentComponent::*)();
    // Makes one button, adds it to the panel and returns it. Its origin is 0, 0 until
    // layoutSubviews() places it, and a missing icon still leaves a working button.
    auto button = [&](const char* icon, const char* name, Member action) {
        pf::Ref<pf::Button> b = pf::Button::buttonWithType(pf::Button::Type::Custom);
        if (background)
            b->setBackgroundImage(background, pf::ControlStateNormal);
        if (pf::ImageRef i = alignmentImage(icon))
            b->setImage(GuiUtilities::GetShadowedImage(i), pf::ControlStateNormal);
        b->setFrame(pg::Rect{0, 0, bh, bh});
        b->addTarget(
            self, name, [action](pf::Object& t, pf::Control&, pf::Event*) { (static_cast<SCAlignmentComponent&>(t).*action)(); },
            pf::ControlEventTouchUpInside);
        addSubview(b);
        return b;
    };
    m_incrFirstLineIndentButton =
        button("incrFirstLineIndent.png", "incrFirstLineIndentAction", &SCAlignmentComponent::incrFirstLineIndentAction);
    m_decrFirstLineIndentButton =
        button("decrFirstLineIndent.png", "decrFirstLineIndentAction", &SCAlignmentComponent::decrFirstLineIndentAction);
    m_incrParIndentButton = button("incParIndent.png", "incrParagraphIndentAction", &SCAlignmentComponent::incrParagraphIndentAction);
    m_decrParIndentButton = button("decrParIndent.png", "decrParagraphIndentAction", &SCAlignmentComponent::decrParagraphIndentAction);

    // Both captions at one size: the smaller that fits either on one line.
    const std::u16string t1 = ScribentLocalizedString(u"FirstLine"), t2 = ScribentLocalizedString(u"Paragraph");
    const pf::Font bold = pf::Font::boldSystemFontOfSize(16);
    // A caption spans its pair of buttons: 2 * 37 + 7 = 81 points with the fallback size. The
    // buttons must therefore exist before the captions are measured.
    const double captionWidth = 2 * m_incrFirstLineIndentButton->frame().w + kGap;
    const double size = std::min(pf::TextDrawing::fittingFontSize(t1, bold, captionWidth, 9),
                                 pf::TextDrawing::fittingFontSize(t2, bold, captionWidth, 9));
    // The button passed in serves only for its width, which makes the caption as wide as the pair
    // below it.
    auto label = [&](const std::u16string& text, const pf::Button& increase) {
        pf::Ref<pf::Label> l = pf::make<pf::Label>();
        l->setFrame(pg::Rect{0, 0, 2 * increase.frame().w + kGap, bh});
        l->setBackgroundColor(pf::Color::clear());
        l->setTextAlignment(pf::TextAlignment::Left);
        l->setTextColor(pf::Color::white(1));
        l->setShadowColor(kCaptionShadow);
        l->setFont(pf::Font::boldSystemFontOfSize(size));
        l->setText(text);
        addSubview(l);
        return l;
    };
    m_firstLineIndentLabel = label(t1, *m_incrFirstLineIndentButton);
    m_paragraphIndentLabel = label(t2, *m_incrParIndentButton);

    // The size is held at 0 or more for a panel too small for the column. The origin is
    // provisional; layoutSubviews() moves the area to its place.
    m_dragComponent = SCAlignmentDragComponent::create(
        pg::Rect{0, 0, std::max(0.0, frame.w - 2 * bw - 28), std::max(0.0, frame.h - 20)},
        ScribentLocalizedString(u"DragHorizontallyAndAlignParagraph"));
    m_dragComponent->setDrawGridlines(false);
    // The drag area reports a change through changeAlignment(), which passes it on to the
    // delegate.
    m_dragComponent->setChangeAlignmentAction(
        pf::Action(self, [](pf::Object& t, pf::Object*) { static_cast<SCAlignmentComponent&>(t).changeAlignment(); }));
    m_dragComponent->setStyle(AlignmentDragComponent::kHorizontal);
    addSubview(m_dragComponent);
}

int SCAlignmentComponent::horizontalAlignment() const
{
    return m_dragComponent->horizontalAlignment();
}

void SCAlignmentComponent::setHorizontalAlignment(int h)
{
    m_dragComponent->setHorizontalAlignment(h);
}

void SCAlignmentComponent::incrFirstLineIndentAction()
{
    // The panel keeps no indent value; the delegate does the whole change. tells() also covers a
    // missing delegate, so a press then does nothing. The other three indent actions work the same
    // way.
    if (tells("increaseFirstLineIndent"))
        m_delegate->increaseFirstLineIndent();
}

void SCAlignmentComponent::decrFirstLineIndentAction()
{
    if (tells("decreaseFirstLineIndent"))
        m_delegate->decreaseFirstLineIndent();
}

void SCAlignmentComponent::incrParagraphIndentAction()
{
    if (tells("increaseParagraphIndent"))
        m_delegate->increaseParagraphIndent();
}

void SCAlignmentComponent::decrParagraphIndentAction()
{
    if (tells("decreaseParagraphIndent"))
        m_delegate->decreaseParagraphIndent();
}

void SCAlignmentComponent::changeAlignment()
{
    // applyAlignment() carries no value, so the delegate has to read the choice from
    // horizontalAlignment().
    if (tells("applyAlignment"))
        m_delegate->applyAlignment();
}

void SCAlignmentComponent::componentWasShown()
{
    // The base class finishes its own handling before the delegate hears of it, here and when the
    // panel is hidden.
    BaseControlsComponent::componentWasShown();
    if (tells("alignmentComponentWasShown"))
        m_delegate->alignmentComponentWasShown();
}

void SCAlignmentComponent::componentWasHidden()
{
    // Holds the panel alive to the end of the method: if the base class or the delegate drops the
    // last other reference, the members read afterwards would otherwise be gone.
    pf::Ref<pf::Object> keep = shared_from_this();
    BaseControlsComponent::componentWasHidden();
    if (tells("alignmentComponentWasHidden"))
        m_delegate->alignmentComponentWasHidden();
}

void SCAlignmentComponent::layoutSubviews()
{
    BaseControlsComponent::layoutSubviews();
    const pg::Rect f = frame();
    const double b = m_incrParIndentButton->frame().w;
    // For a panel 320 wide and buttons of 37, the drag area is 320 - 74 - 28 = 218 wide and the
    // column starts at 7 + 218 + 7 = 232. The second button of a pair then starts at 276 and ends
    // at 313, 7 points from the right edge.
    m_dragComponent->setFrame(pg::Rect{kGap, 10, std::max(0.0, f.w - 2 * b - 28), std::max(0.0, f.h - 20)});
    const pg::Rect drag = m_dragComponent->frame();
    const double x = drag.x + drag.w + kGap;
    // Moves a view and keeps its size, so the sizes given in setUp() last through each layout.
    auto place = [](pf::View& v, double px, double py) {
        const pg::Rect r = v.frame();
        v.setFrame(pg::Rect{px, py, r.w, r.h});
    };
    auto bottom = [](const pf::View& v) { return v.frame().y + v.frame().h; };
    auto right = [](const pf::View& v) { return v.frame().x + v.frame().w; };
    // The column is stacked from the top, each view placed from one already placed, so the order
    // of these calls matters. With heights of 37 the first caption is at 10, its buttons at 47,
    // the second caption at 84 and its buttons at 121. The decrease button stands left of the
    // increase button.
    place(*m_firstLineIndentLabel, x, 10);
    const pg::Rect inc = m_incrFirstLineIndentButton->frame();
    m_decrFirstLineIndentButton->setFrame(pg::Rect{x, bottom(*m_firstLineIndentLabel), inc.w, inc.h});
    m_incrFirstLineIndentButton->setFrame(
        pg::Rect{right(*m_decrFirstLineIndentButton) + kGap, m_decrFirstLineIndentButton->frame().y, inc.w, inc.h});
    place(*m_paragraphIndentLabel, x, bottom(*m_decrFirstLineIndentButton));
    place(*m_decrParIndentButton, x, bottom(*m_paragraphIndentLabel));
    place(*m_incrParIndentButton, right(*m_decrParIndentButton) + kGap, m_decrParIndentButton->frame().y);
}

void SCAlignmentComponent::saveStateWithCoder(pf::Coder& coder)
{
    // The alignment is all that the panel stores; the indents are not part of its state.
    coder.encodeInt32(kSCHorAlignKey, horizontalAlignment());
}

void SCAlignmentComponent::loadStateWithCoder(pf::Coder& coder)
{
    // State without the key gives 0, the left alignment, rather than leaving whatever was set
    // before. Loading goes through the setter, so it does not ask the delegate to apply anything.
    setHorizontalAlignment(coder.containsValueForKey(kSCHorAlignKey) ? coder.decodeInt32(kSCHorAlignKey) : 0);
}
