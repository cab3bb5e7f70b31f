/*
 * Draws a miniature of the selected cells' borders and turns a touch on one of its lines, or a
 * press on one of seven buttons, into a border change for the page's owner. A touch travels from
 * BorderComponent through its weak delegate to toggleBorder, which runs the same action as the
 * matching button. The actions build a BorderMap and pass it to the owner. The preview's borders
 * and the selected look of the edge buttons are brought up to date in documentSelectionChanged,
 * from what the owner reports then.
 */
#include "apps/kit/toolbox/ToolboxBorderPage.h"

#include <cmath>

#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/kit/toolbox/ToolboxPageResources.h"
#include "platform/controls/PfButton.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfEvent.h"

namespace {

// The values are the keys of BorderMap, shared with the owner, so their order is fixed. Loops
// depend on it too: 0 to 3 are the edges, and 4 comes last so that it can end a loop over all the
// borders.
enum Position
{
    kLeftLine = 0,
    kRightLine = 1,
    kTopLine = 2,
    kBottomLine = 3,
    kInsideLines = 4,
};

// Half-open, as a point on the far edge lies outside; a zone whose size
// comes out negative on a small preview holds nothing.
bool zoneHolds(double x, double y, double w, double h, pg::Point p)
{
    return w > 0 && h > 0 && p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
}

} // namespace

pf::Ref<BorderComponent> BorderComponent::create(const pf::Weak<BorderComponentProtocol>& delegate)
{
    pf::Ref<BorderComponent> c = pf::make<BorderComponent>();
    c->m_delegate = delegate;
    // drawRect paints a well with rounded corners, so the view must let what lies behind it show
    // through there.
    c->setBackgroundColor(pf::Color::clear());
    c->setOpaque(false);
    // Every position gets a property with the default style -1, so m_borders has no empty
    // reference from the start. describeState reads each style without a check and depends on
    // this.
    for (int i = 0; i <= kInsideLines; ++i)
        c->m_borders[i] = pf::make<BorderProperty>();
    return c;
}

std::string BorderComponent::describeState() const
{
    std::string s = " styles";
    for (const auto& b : m_borders)
        s += " " + std::to_string(b.second->style());
    if (m_drawHorizontalMiddleLine)
        s += " rows";
    if (m_drawVerticalMiddleLine)
        s += " columns";
    return s;
}

// Refusing empty references keeps the rule that each stored entry can be read. What is stored is
// the reference, so the property object is shared with the caller's map.
void BorderComponent::setBorders(const BorderMap& borders)
{
    for (const auto& b : borders)
        if (b.first >= 0 && b.first <= kInsideLines && b.second)
            m_borders[b.first] = b.second;
}

// Style 0 still has a width of 1, so a border that is not set shows as a thin pale line rather
// than vanishing from the preview. A style outside the cases, such as 14, gets 0.
double BorderComponent::getBorderWidthForStyle(int style)
{
    switch (style)
    {
    case -1:
    case 2:
    case 8:
    case 10:
    case 12:
    case 13:
        return 2;
    case 0:
    case 1:
    case 3:
    case 4:
    case 7:
    case 9:
    case 11:
        return 1;
    case 5:
    case 6:
        return 3;
    default:
        return 0;
    }
}

void BorderComponent::setStyleAndColorInContext(int style, pg::Context& context)
{
    static const pg::Rgba kNoBorder{0.812, 0.839, 0.89, 1};
    static const pg::Rgba kBlack{0, 0, 0, 1};
    context.setStrokeColor(style == -1 || (style >= 1 && style <= 13) ? kBlack : kNoBorder);
    // The dash stays in the context between strokes, so it is cleared for other styles; otherwise
    // a line drawn after a mixed one would come out dashed as well.
    if (style == -1)
        context.setLineDash(0, {1, 1});
    else
        context.setLineDash(0, {});
}

// Each zone is a band 36 points across, centred on the line that drawRect draws: the left line is
// at x = 14, so its band runs from -4 to 32. Bands begin 18 points in from the ends of the lines.
// The tests run in sequence without an early return, which is what lets a later zone win. The
// constants must follow those in drawRect if a line moves.
int BorderComponent::determineBorderPositionInPoint(pg::Point p) const
{
    const pg::Rect b = bounds();
    const double W = b.w, H = b.h;
    const double bottomEnd = std::ceil(H - 7), bottomLine = std::ceil(H - 14), middleY = std::ceil(H / 2),
                 middleX = std::ceil(W / 2);
    int position = -1;
    // For a view of 170 by 85, bottomEnd is 78, so this zone covers y from 25 up to 60, and x from
    // -4 up to 32.
    if (zoneHolds(-4, 25, 36, bottomEnd - 43, p))
        position = kLeftLine;
    if (zoneHolds(W - 32, 25, 36, bottomEnd - 43, p))
        position = kRightLine;
    // The corners overlap: in a view of 170 by 85 the point (28, 28) lies in the left zone and in
    // this one, and the top line takes it.
    if (zoneHolds(25, -4, W - 50, 36, p))
        position = kTopLine;
    if (zoneHolds(25, bottomLine - 18, W - 50, 36, p))
        position = kBottomLine;
    // In a view of 170 by 85 middleY is 43 and the zone covers y from 25 up to 61. Being tested
    // after the edges, it takes the point (28, 28) from the top line once several rows are
    // selected. Both middle lines answer with the same position, as they share one border.
    if (m_drawHorizontalMiddleLine && zoneHolds(25, middleY - 18, W - 50, 36, p))
        position = kInsideLines;
    if (m_drawVerticalMiddleLine && zoneHolds(middleX - 18, 25, 36, bottomEnd - 43, p))
        position = kInsideLines;
    return position;
}

void BorderComponent::drawRect(const pg::Rect& r)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    const double W = b.w, H = b.h;

    // The well: a white rounded rectangle with a grey rim and an inner
    // shadow cast by the frame around it.
    c->save();
    // This clip holds until the restore, so nothing of the well reaches beyond the rounded shape.
    c->beginPath();
    GuiUtilities::CGContextDrawSmoothedRectPath(*c, pg::Rect{r.x + 1, r.y + 1, r.w - 2, r.h - 2}, 12);
    c->clip();
    c->setFillColor(pg::Rgba{1, 1, 1, 0.3});
    c->fillRect(r);
    c->beginPath();
    GuiUtilities::CGContextDrawSmoothedRectPath(*c, pg::Rect{r.x + 1, r.y + 2, r.w - 2, r.h - 4}, 12);
    c->setFillColor(pg::Rgba{1, 1, 1, 1});
    c->fillPath();
    c->beginPath();
    GuiUtilities::CGContextDrawSmoothedRectPath(*c, pg::Rect{2, 1.5, r.w - 4, r.h - 4}, 12);
    c->setLineWidth(1);
    c->setStrokeColor(pg::Rgba{0.588, 0.588, 0.588, 1});
    c->strokePath();
    // Two nested outlines filled by the even-odd rule leave just the ring between them. The inner
    // outline equals the clip, so the ring itself is cut away and only its shadow, moved by 3
    // points, falls into the well.
    c->beginPath();
    GuiUtilities::CGContextDrawSmoothedRectPath(*c, pg::Rect{r.x + 1, r.y + 1, r.w - 2, r.h - 2}, 12);
    GuiUtilities::CGContextDrawSmoothedRectPath(*c, pg::Rect{r.x - 2, r.y - 2, r.w + 4, r.h + 4}, 12);
    c->setFillColor(pg::Rgba{0.61, 0.63, 0.67, 1});
    c->setShadow(pg::Point{0, 3}, 2, pg::Rgba{0.6, 0.6, 0.6, 1});
    c->drawPath(pg::DrawMode::EoFill);
    c->restore();

    // The lines, crisp, each in its border's style.
    c->save();
    // The setting is undone by the restore at the end, together with the line width, colour and
    // dash.
    c->setShouldAntialias(false);
    // A position without a property counts as mixed, the same -1 that a new BorderProperty
    // carries.
    auto styleOf = [this](int position) {
        auto it = m_borders.find(position);
        return it != m_borders.end() && it->second ? it->second->style() : -1;
    };
    auto useStyle = [c](int style) {
        c->setLineWidth(getBorderWidthForStyle(style));
        setStyleAndColorInContext(style, *c);
    };
    // The inside lines come before the edges, so an edge is painted over them where they cross.
    // One path serves for both because they share a style.
    if (m_drawHorizontalMiddleLine || m_drawVerticalMiddleLine)
    {
        useStyle(styleOf(kInsideLines));
        c->beginPath();
        if (m_drawHorizontalMiddleLine)
        {
            c->moveTo(7, std::ceil(H / 2));
            c->lineTo(W - 7, std::ceil(H / 2));
        }
        if (m_drawVerticalMiddleLine)
        {
            c->moveTo(std::ceil(W / 2), 7);
            c->lineTo(std::ceil(W / 2), std::ceil(H - 7));
        }
        c->strokePath();
    }
    // The rows are indexed by position, left, right, top, bottom, so the loop can use i for the
    // style as well. Each line stops 7 points short of the view's edge while its neighbours lie at
    // 14, so the lines cross and stick out by 7 points at each corner.
    const double lines[4][4] = {
        {14, 7, 14, std::ceil(H - 7)},
        {W - 14, 7, W - 14, std::ceil(H - 7)},
        {7, 14, W - 7, 14},
        {7, std::ceil(H - 14), W - 7, std::ceil(H - 14)},
    };
    for (int i = 0; i < 4; ++i)
    {
        useStyle(styleOf(i));
        c->beginPath();
        c->moveTo(lines[i][0], lines[i][1]);
        c->lineTo(lines[i][2], lines[i][3]);
        c->strokePath();
    }
    c->restore();
}

void BorderComponent::touchesBegan(const pf::TouchSet& touches, pf::Event* event)
{
    // Only a touch that started on the preview itself counts. The locked reference keeps the
    // delegate alive during the call. A touch outside all zones is still reported, as -1, which
    // the page's toggleBorder ignores.
    if (!touches.empty() && touches.front()->view() == this)
        if (pf::Ref<BorderComponentProtocol> d = m_delegate.lock())
            d->toggleBorder(determineBorderPositionInPoint(touches.front()->locationInView(this)));
    pf::View::touchesBegan(touches, event);
}

// --- the page ---

pf::Ref<ToolboxBorderPage> ToolboxBorderPage::create(const pf::Weak<ToolboxBorderProtocol>& owner)
{
    pf::Ref<ToolboxBorderPage> page = pf::make<ToolboxBorderPage>();
    page->m_owner = owner;
    // The page must exist before its preview, which gets a weak reference to it: the page owns the
    // preview, and a strong reference back would keep both alive for good.
    page->m_borderComponent = BorderComponent::create(pf::Weak<BorderComponentProtocol>(page));
    page->m_borderComponent->setFrame(pg::Rect{60, 0, 170, 85});
    page->addSubview(page->m_borderComponent);

    const pf::ImageRef normal = toolboxres::stretchable("Gray_Rounded_Rectangle_Btn_Small.png", 5, 0);
    const pf::ImageRef pressed = toolboxres::stretchable("Gray_Rounded_Rectangle_Btn_Small_Pressed.png", 5, 0);
    struct ButtonLook
    {
        const char* icon;
        bool edge; // the pressed icon shows the selected state
        void (ToolboxBorderPage::*action)();
        const char* actionName;
        pg::Point origin;
    };
    // The rows must stay in the order of the button enum, since the loop index becomes the index
    // into m_buttons. The edge buttons are placed around the preview at (60, 0), each on the side
    // of its border.
    const ButtonLook looks[kButtonCount] = {
        {"Table_Empty_Lines", false, &ToolboxBorderPage::buttonBorderNonePressed, "buttonBorderNonePressed:",
         {240, 95}},
        {"Table_Center_CroosLine", false, &ToolboxBorderPage::buttonBorderInsidePressed,
         "buttonBorderInsidePressed:", {240, 50}},
        {"Table_OutLine", false, &ToolboxBorderPage::buttonBorderOutlinePressed, "buttonBorderOutlinePressed:",
         {240, 0}},
        {"Table_Left_Line", true, &ToolboxBorderPage::buttonBorderVerticalLeftPressed,
         "buttonBorderVerticalLeftPressed:", {62, 95}},
        {"Table_Right_Line", true, &ToolboxBorderPage::buttonBorderVerticalRightPressed,
         "buttonBorderVerticalRightPressed:", {178, 95}},
        {"Table_Top_Line", true, &ToolboxBorderPage::buttonBorderHorizontalTopPressed,
         "buttonBorderHorizontalTopPressed:", {0, 0}},
        {"Table_Bottom_Line", true, &ToolboxBorderPage::buttonBorderHorizontalBottomPressed,
         "buttonBorderHorizontalBottomPressed:", {0, 55}},
    };
    for (int i = 0; i < kButtonCount; ++i)
    {
        const ButtonLook& s = looks[i];
        pf::Ref<pf::Button> button = pf::Button::buttonWithType(pf::Button::Type::Custom);
        button->setBackgroundImage(normal, pf::ControlStateNormal);
        button->setBackgroundImage(pressed, pf::ControlStateHighlighted);
        button->setImage(toolboxres::image(std::string(s.icon) + ".png"), pf::ControlStateNormal);
        const pf::ImageRef on = toolboxres::image(std::string(s.icon) + "_Pressed.png");
        // Edge buttons keep a lasting selected state, so the pressed look is also set for
        // selected, and for selected while held down. The other three act once and show it only
        // during the press.
        if (s.edge)
        {
            button->setImage(on, pf::ControlStateSelected);
            button->setBackgroundImage(pressed, pf::ControlStateSelected);
            button->setBackgroundImage(pressed, pf::ControlStateHighlighted | pf::ControlStateSelected);
        }
        else
            button->setImage(on, pf::ControlStateHighlighted);
        // Copied out of the table because the table is local to this function, while the handler
        // runs long after it has returned.
        auto action = s.action;
        button->addTarget(
            page, s.actionName,
            [action](pf::Object& t, pf::Control&, pf::Event*) { (static_cast<ToolboxBorderPage&>(t).*action)(); },
            pf::ControlEventTouchUpInside);
        button->setFrame(pg::Rect{s.origin.x, s.origin.y, 50, 30});
        page->addSubview(button);
        page->m_buttons[i] = button;
    }
    return page;
}

std::u16string ToolboxBorderPage::title()
{
    return toolboxres::text(u"Borders");
}

// Lists by name the optional messages that the page answers; a name added here needs its method
// implemented as well.
bool ToolboxBorderPage::responds(const char* selector) const
{
    const std::string s = selector;
    return s == "fullSize" || s == "documentSelectionChanged" || s == "fullSizeItemHidden";
}

std::optional<BorderMap> ToolboxBorderPage::borderProperties()
{
    if (pf::Ref<ToolboxBorderProtocol> owner = m_owner.lock())
        return owner->borderProperties();
    return std::nullopt;
}

void ToolboxBorderPage::setBorders(const BorderMap& borders)
{
    if (pf::Ref<ToolboxBorderProtocol> owner = m_owner.lock())
        owner->setBorders(borders);
}

// With the initial current style 1, a style of 5 gives 0, while 0 and -1 both give 1. A mixed
// border is therefore first made uniform, and cleared by the next toggle.
int ToolboxBorderPage::toggleBorderStyle(int style) const
{
    return style != 0 && style != -1 ? 0 : m_currentStyle;
}

void ToolboxBorderPage::toggleBorder(int position)
{
    switch (position)
    {
    case kLeftLine:
        buttonBorderVerticalLeftPressed();
        break;
    case kRightLine:
        buttonBorderVerticalRightPressed();
        break;
    case kTopLine:
        buttonBorderHorizontalTopPressed();
        break;
    case kBottomLine:
        buttonBorderHorizontalBottomPressed();
        break;
    case kInsideLines:
        buttonBorderInsidePressed();
        break;
    default:
        break;
    }
}

// The old style is read from the preview, not asked of the owner, so it is as fresh as the last
// documentSelectionChanged. The map sent has a single entry, which leaves the other borders as
// they are. If the left border shows style 0, the owner gets {0: style 1} with the initial current
// style.
void ToolboxBorderPage::toggleOne(int position)
{
    const BorderMap shown = m_borderComponent->borders();
    auto it = shown.find(position);
    const int style = it != shown.end() && it->second ? it->second->style() : -1;
    setBorders(BorderMap{{position, pf::make<BorderProperty>(toggleBorderStyle(style), m_currentColor)}});
}

// Removing means sending style 0 for all five positions; an empty map would ask for no change.
void ToolboxBorderPage::buttonBorderNonePressed()
{
    BorderMap borders;
    for (int i = kLeftLine; i <= kInsideLines; ++i)
        borders[i] = pf::make<BorderProperty>(0, m_currentColor);
    setBorders(borders);
}

void ToolboxBorderPage::buttonBorderInsidePressed()
{
    toggleOne(kInsideLines);
}

// Sets the four edges without toggling, so a second press leaves the outline in place. The inside
// position is left out of the map and so is not touched.
void ToolboxBorderPage::buttonBorderOutlinePressed()
{
    BorderMap borders;
    for (int i = kLeftLine; i <= kBottomLine; ++i)
        borders[i] = pf::make<BorderProperty>(m_currentStyle, m_currentColor);
    setBorders(borders);
}

void ToolboxBorderPage::buttonBorderVerticalLeftPressed()
{
    toggleOne(kLeftLine);
}

void ToolboxBorderPage::buttonBorderVerticalRightPressed()
{
    toggleOne(kRightLine);
}

void ToolboxBorderPage::buttonBorderHorizontalTopPressed()
{
    toggleOne(kTopLine);
}

void ToolboxBorderPage::buttonBorderHorizontalBottomPressed()
{
    toggleOne(kBottomLine);
}

// The step that brings the owner's state into the page. The owner is locked once and held for all
// the questions below.
void ToolboxBorderPage::documentSelectionChanged()
{
    pf::Ref<ToolboxBorderProtocol> owner = m_owner.lock();
    if (!owner)
        return;
    // These flags decide both what is drawn and which inside zones take a touch, so the preview
    // and the inside button follow the same condition.
    m_borderComponent->setDrawHorizontalMiddleLine(owner->isSelectedMultipleRows());
    m_borderComponent->setDrawVerticalMiddleLine(owner->isSelectedMultipleColumns());
    const bool inside = m_borderComponent->drawHorizontalMiddleLine() || m_borderComponent->drawVerticalMiddleLine();
    m_buttons[kInside]->setEnabled(inside);
    m_buttons[kInside]->setAlpha(inside ? 1 : 0.3);
    // Without an answer the preview's borders and the edge buttons keep their last state.
    const std::optional<BorderMap> answer = owner->borderProperties();
    if (!answer)
        return;
    m_borderComponent->setBorders(*answer);
    m_borderComponent->setNeedsDisplay();
    // Translates positions 0 to 3 into button indexes 3 to 6, as the two enums number the edges
    // differently.
    const int edgeButtons[4] = {kLeft, kRight, kTop, kBottom};
    for (int position = kLeftLine; position <= kBottomLine; ++position)
    {
        auto it = answer->find(position);
        // A position missing from the answer counts as not set. Mixed borders, -1, leave the
        // button unselected too, so selected means that all the cells have that edge.
        const int style = it != answer->end() && it->second ? it->second->style() : 0;
        m_buttons[edgeButtons[position]]->setSelected(style != -1 && style != 0);
    }
}
