/*
 * Lets a user choose a text alignment by dragging a sample inside a well, and provides a base for
 * panels that slide in from below. The sample turns touches into movements and hands them through
 * a weak delegate to the well, which shifts the sample's frame within its margins. On release the
 * well turns the sample's centre into alignment values, computes the matching resting frame and
 * animates the sample there. When that animation completes, the current values are compared with
 * the remembered ones and the change action is sent if they differ. The sliding panel shares no
 * state with the well.
 */
#include "apps/kit/dialogs/AlignmentDragComponent.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "apps/kit/drawing/GuiUtilities.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfTextDrawing.h"

namespace {
// Seconds the sample takes to glide to its resting place. The float is widened to double, so the
// value is a hair above 0.2.
const double kSettle = double(0.2f);
const pf::Color kSampleColour{0.102, 0.157, 0.616, 1};

// The result has at least one entry: empty text gives one empty line, and "a\n" gives "a" and an
// empty line.
std::vector<std::u16string> splitLines(const std::u16string& text)
{
    std::vector<std::u16string> lines;
    size_t start = 0;
    for (;;)
    {
        const size_t end = text.find(u'\n', start);
        lines.push_back(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
        if (end == std::u16string::npos)
            return lines;
        start = end + 1;
    }
}

// One line measured in the width, the font shrinking in whole points down
// to the minimum until it fits, clipped to the width: its width and the
// size used.
double measureShrinking(const std::u16string& line, const pf::Font& font, double minSize, double width,
                        double& actualSize)
{
    actualSize = pf::TextDrawing::fittingFontSize(line, font, width, minSize);
    // A negative width, as when the padding exceeds the space, counts as zero here, so the result
    // does not go below zero.
    return std::min(std::max(width, 0.0), pf::TextDrawing::width(line, font.withSize(actualSize)));
}
} // namespace

pf::Ref<AlignmentDragView> AlignmentDragView::create(const pg::Rect& frame, const std::u16string& text)
{
    pf::Ref<AlignmentDragView> v = pf::make<AlignmentDragView>();
    v->setFrame(frame);
    v->m_text = text;
    v->m_font = pf::Font::systemFontOfSize(24);
    v->setBackgroundColor(pf::Color::clear());
    v->setOpaque(false);
    return v;
}

// The fitting methods write their reduced size back to m_fontSize, so this is the call that
// restores a larger one. The frame is not refitted here.
void AlignmentDragView::setDrawingTextFontSizeAndMinimalFontSize(float size, float minSize)
{
    m_fontSize = size;
    m_minFontSize = minSize;
    m_font = pf::Font::systemFontOfSize(size);
}

void AlignmentDragView::setAlignGeneral(bool g)
{
    m_alignGeneral = g;
    setNeedsDisplay();
}

pg::Rect AlignmentDragView::getAjustedRectToTextWithMaxSize(pf::Size maxSize)
{
    const double mw = maxSize.w, mh = maxSize.h;
    // Without width there is nothing to fit, so the font stays as it is and the origin is zero
    // rather than the view's.
    if (mw <= 0)
        return pg::Rect{};
    double widest = 0;
    for (const std::u16string& line : splitLines(m_text))
    {
        double actual = 0;
        // The 16 points are the 8 on either side that drawRect leaves free. m_font is not rebuilt
        // until after the loop, so each line is measured from the same starting size.
        widest = std::max(widest, measureShrinking(line, m_font, m_minFontSize, mw - 16, actual));
        // The step below the size the line needed never passes the minimum.
        if (m_fontSize > actual)
            m_fontSize = std::max(m_minFontSize, float(actual - 2));
    }
    m_font = pf::Font::systemFontOfSize(m_fontSize);
    // The final font can be smaller than the one that produced the widest line, so the lines are
    // measured again together for the height.
    const pf::Size measured = pf::TextDrawing::measure(m_text, m_font, widest, pf::LineBreakMode::WordWrap);
    const double h = std::min(measured.h, std::max(0.0, mh - 8));
    const pg::Rect f = frame();
    // The padding goes back on after the limits were reduced by it. With mh = 50 and text 60 high,
    // h is 42 and the result is 50.
    return pg::Rect{f.x, f.y, std::min(mw, widest) + 16, std::min(mh, h) + 8};
}

// Joins the lines with spaces and fits them as one. The view's frame must already have its final
// width, and the floor is 9 points here, not m_minFontSize.
float AlignmentDragView::getAjustedHeightToText()
{
    std::u16string joined;
    for (const std::u16string& line : splitLines(m_text))
        joined += (joined.empty() ? u"" : u" ") + line;
    double actual = 0;
    measureShrinking(joined, m_font, 9, frame().w - 16, actual);
    // The fitted size is taken as it is, without the further 2 points that the maximum-size
    // fitting takes off.
    m_fontSize = float(actual);
    m_font = pf::Font::systemFontOfSize(m_fontSize);
    const double lineHeight = pf::TextDrawing::measure(joined, m_font, INFINITY, pf::LineBreakMode::Clip, 1).h;
    return float(lineHeight + 8);
}

void AlignmentDragView::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    // These margins match the 16 and 8 points that the fitting methods add to the text size;
    // change them together.
    const pg::Rect inset{b.x + 8, b.y + 4, b.w - 16, b.h - 8};
    if (m_alignGeneral)
    {
        c->save();
        c->clipToRect(inset);
        const double w = pf::TextDrawing::width(m_text, m_font);
        // Centred by its measured width: text 60 wide in a frame of 100 starts at 20. Wider text
        // gets a negative start, so the clip cuts both ends equally.
        pf::TextDrawing::draw(*c, m_text, pg::Rect{(frame().w - w) * 0.5, 4, w + 1, b.h}, m_font, kSampleColour,
                              pf::LineBreakMode::Clip, pf::TextAlignment::Left, 1);
        c->restore();
        return;
    }
    const pf::TextAlignment a = m_alignment == 1   ? pf::TextAlignment::Center
                                : m_alignment == 2 ? pf::TextAlignment::Right
                                                   : pf::TextAlignment::Left;
    pf::TextDrawing::draw(*c, m_text, inset, m_font, kSampleColour, pf::LineBreakMode::Clip, a);
}

void AlignmentDragView::touchesMoved(const pf::TouchSet& touches, pf::Event*)
{
    if (touches.empty())
        return;
    // Both points are converted against the view's present frame, so their difference stays right
    // although the delegate moves the view between events.
    const pg::Point now = touches.front()->locationInView(this), before = touches.front()->previousLocationInView(this);
    if (pf::Ref<AlignmentDragViewProtocol> d = m_delegate.lock())
        d->dragViewWasDragged(pg::Point{now.x - before.x, now.y - before.y});
}

void AlignmentDragView::endDragging()
{
    if (pf::Ref<AlignmentDragViewProtocol> d = m_delegate.lock())
        d->dragViewEndDragging();
}

void AlignmentDragView::touchesEnded(const pf::TouchSet&, pf::Event*)
{
    endDragging();
}

// A cancelled touch counts as a drop, so the sample does not stay stranded between resting places.
void AlignmentDragView::touchesCancelled(const pf::TouchSet&, pf::Event*)
{
    endDragging();
}

pf::Ref<AlignmentDragComponent> AlignmentDragComponent::create(const pg::Rect& frame, const std::u16string& text)
{
    pf::Ref<AlignmentDragComponent> a = pf::make<AlignmentDragComponent>();
    // Set-up has to follow construction, because shared_from_this needs an owner that does not yet
    // exist inside the constructor.
    a->setUpWell(frame, text);
    return a;
}

void AlignmentDragComponent::setUpWell(const pg::Rect& frame, const std::u16string& text)
{
    setFrame(frame);
    setBackgroundColor(pf::Color::clear());
    setOpaque(false);
    // The sample must exist before its frame can be computed, since the fitting measures its text
    // and font.
    m_draggingView = AlignmentDragView::create(pg::Rect{}, text);
    m_draggingView->setFrame(resetDraggingRectWithBaseRect(frame));
    // The well owns the sample, so the reference back is weak; a strong one would keep both alive
    // forever.
    m_draggingView->setDelegate(
        pf::Weak<AlignmentDragViewProtocol>(std::static_pointer_cast<AlignmentDragComponent>(shared_from_this())));
    addSubview(m_draggingView);
}

std::string AlignmentDragComponent::describeState() const
{
    std::ostringstream o;
    o << " h=" << m_horizontalAlignment << " v=" << m_verticalAlignment;
    return o.str();
}

// This is more than a query: it can shrink the sample's font, and it sets its text alignment. Only
// the base's width and height are read, so a frame and bounds serve equally.
pg::Rect AlignmentDragComponent::resetDraggingRectWithBaseRect(const pg::Rect& base)
{
    const double W = base.w, H = base.h;
    const bool hor = (m_style & kHorizontal) != 0, ver = (m_style & kVertical) != 0;
    AlignmentDragView& v = *m_draggingView;
    // On an axis that can be dragged, the sample is held to part of the well to leave room to
    // move. A well of 300 by 120 with both axes allows 197 by 57.
    const double maxH = ver ? H * 0.5 - 3 : H - 3;
    const double maxW = hor ? 2 * W / 3 - 3 : W - 3;
    double w, h;
    if (hor)
    {
        const pg::Rect r = v.getAjustedRectToTextWithMaxSize(pf::Size{maxW, maxH});
        w = r.w;
        h = r.h;
    }
    else
    {
        w = W - 6;
        // The height is fitted on the sample's final width.
        pg::Rect f = v.frame();
        f.w = w;
        v.setFrame(f);
        h = v.getAjustedHeightToText();
    }
    double x;
    if (hor)
    {
        // 3 is the general alignment, placed by m_generalType: 0 rests left, 2 in the centre,
        // otherwise right. The stored value stays 3. For W = 300 and w = 80 the three places are x
        // = 3, 110 and 217.
        const int a = m_horizontalAlignment;
        if (a == 0 || (a == 3 && m_generalType == 0))
        {
            x = 3;
            v.setAlignment(0);
        }
        else if (a == 1 || (a == 3 && m_generalType == 2))
        {
            x = W * 0.5 - w * 0.5;
            v.setAlignment(1);
        }
        else
        {
            x = W - w - 3;
            v.setAlignment(2);
        }
    }
    else
    {
        x = 3;
        // This method turns general mode on but not off; setStyle clears it when the horizontal
        // axis returns.
        v.setAlignGeneral(true);
    }
    double y;
    if (ver)
        y = m_verticalAlignment == 1 ? H * 0.5 - h * 0.5 : m_verticalAlignment == 2 ? H - h - 3 : 3;
    else
        y = H * 0.5 - h * 0.5;
    return pg::Rect{x, y, w, h};
}

// Font and text alignment change at once while computing the resting frame, hence the redraw. Only
// the frame is animated.
void AlignmentDragComponent::moveToRest(bool animated)
{
    const pg::Rect rest = resetDraggingRectWithBaseRect(bounds());
    m_draggingView->setNeedsDisplay();
    if (!animated)
    {
        m_draggingView->setFrame(rest);
        return;
    }
    pf::Ref<AlignmentDragView> v = m_draggingView;
    // The block holds its own reference to the sample and a copy of the frame, so it does not
    // depend on the well.
    pf::View::animate(kSettle, [v, rest] { v->setFrame(rest); });
}

void AlignmentDragComponent::setStyle(unsigned short s)
{
    m_style = s;
    if ((m_style & kHorizontal) || m_horizontalAlignment != 3)
        m_draggingView->setAlignGeneral(false);
    moveToRest(false);
}

void AlignmentDragComponent::setHorizontalAlignment(int h)
{
    if (m_style & kHorizontal)
        m_horizontalAlignment = m_oldHorAlign = h;
    moveToRest(true);
}

void AlignmentDragComponent::setVerticalAlignment(int v)
{
    if (m_style & kVertical)
        m_verticalAlignment = m_oldVerAlign = v;
    moveToRest(true);
}

// Sets both axes before moving, so the sample makes one glide straight to its new place instead of
// two.
void AlignmentDragComponent::setHorizontalAlignmentVerticalAlignment(int h, int v)
{
    if (m_style & kHorizontal)
        m_horizontalAlignment = m_oldHorAlign = h;
    if (m_style & kVertical)
        m_verticalAlignment = m_oldVerAlign = v;
    moveToRest(true);
}

// Affects touches on the sample only; the well looks the same, and its setters still work.
void AlignmentDragComponent::setEnabled(bool e)
{
    if (m_draggingView->isUserInteractionEnabled() != e)
        m_draggingView->setUserInteractionEnabled(e);
}

void AlignmentDragComponent::setDrawingTextFontSizeAndMinimalFontSize(float size, float minSize)
{
    // The sample's frame keeps its old fit until the next move to rest, from layout, a drop, or a
    // style or alignment setter.
    m_draggingView->setDrawingTextFontSizeAndMinimalFontSize(size, minSize);
}

// The axes are tested separately, so a sample stopped at one edge still slides along it. A step
// that would cross the 3-point margin is dropped whole: with W = 300, width 80 and x = 215, a step
// of 5 would end at 300, past 297, so x stays 215.
void AlignmentDragComponent::dragViewWasDragged(pg::Point d)
{
    const double W = bounds().w, H = bounds().h;
    pg::Rect f = m_draggingView->frame();
    if (m_style & kHorizontal)
    {
        const double x = f.x + d.x;
        if (x >= 3 && x + f.w <= W - 3)
            f.x = x;
    }
    if (m_style & kVertical)
    {
        const double y = f.y + d.y;
        if (y >= 3 && y + f.h <= H - 3)
            f.y = y;
    }
    m_draggingView->setFrame(f);
}

void AlignmentDragComponent::dragViewEndDragging()
{
    const double W = bounds().w, H = bounds().h;
    const pg::Rect f = m_draggingView->frame();
    if (m_style & kHorizontal)
    {
        // t lies about halfway between the sample's centre when resting left and when centred. For
        // W = 300 and width 80 it is 95: a centre below 95 means left, below 205 centre, otherwise
        // right.
        const double t = (W + f.w) * 0.25, c = f.x + f.w / 2;
        int& a = m_horizontalAlignment;
        if (c < t)
        {
            // A general alignment survives a drop in the zone where it already rests, so putting
            // the sample back is no change. A drop in another zone replaces it with a fixed value.
            if (!(a == 3 && m_generalType == 0))
                a = 0;
        }
        else if (c < W - t)
        {
            if (!(a == 3 && m_generalType == 2))
                a = 1;
        }
        else if (!(a == 3 && m_generalType == 1))
            a = 2;
    }
    if (m_style & kVertical)
    {
        // Same split as for the horizontal axis: H = 120 and height 40 give t = 40, so centres
        // below 40 mean top and below 80 middle.
        const double t = (H + f.h) * 0.25, c = f.y + f.h / 2;
        m_verticalAlignment = c < t ? 0 : c < H - t ? 1 : 2;
    }
    m_draggingView->setNeedsDisplay();
    // Must come after the alignments are updated, since the resting place is derived from them.
    const pg::Rect rest = resetDraggingRectWithBaseRect(bounds());
    pf::Ref<AlignmentDragView> v = m_draggingView;
    pf::Weak<AlignmentDragComponent> weak = std::static_pointer_cast<AlignmentDragComponent>(weak_from_this().lock());
    pf::View::animate(
        kSettle, [v, rest] { v->setFrame(rest); },
        [weak](bool) {
            // The well may be gone when the animation ends; then nothing is reported.
            if (pf::Ref<AlignmentDragComponent> a = weak.lock())
                a->dropSettled();
        });
}

void AlignmentDragComponent::dropSettled()
{
    // The receiver of the action may release the well, and members are still written after the
    // send, so this reference keeps it alive to the end.
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    if (m_horizontalAlignment != m_oldHorAlign || m_verticalAlignment != m_oldVerAlign)
        m_changeAlignment.send(this);
    // Remembering the values afterwards stops a later completion from reporting the same change
    // again.
    m_oldHorAlign = m_horizontalAlignment;
    m_oldVerAlign = m_verticalAlignment;
}

void AlignmentDragComponent::layoutSubviews()
{
    // Layout returns the sample to rest without animation, since its size limits and position
    // depend on the well's bounds.
    moveToRest(false);
    setNeedsDisplay();
}

void AlignmentDragComponent::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    auto inset = [&](double dx, double dy) { return pg::Rect{b.x + dx, b.y + dy, b.w - 2 * dx, b.h - 2 * dy}; };
    // Paired with the last restore, so neither the rounded clip nor the crossing clip outlives
    // this drawing.
    c->save();
    c->beginPath();
    GuiUtilities::CGContextDrawSmoothedRectPath(*c, inset(1, 1), 12);
    c->clip();
    c->setFillColor(pg::Rgba{1, 1, 1, 0.3});
    c->fillRect(b);
    c->beginPath();
    // One point shorter at top and bottom than the clip, so a thin strip of the translucent fill
    // remains there.
    GuiUtilities::CGContextDrawSmoothedRectPath(*c, inset(1, 2), 12);
    c->setFillColor(pg::Rgba{1, 1, 1, 1});
    c->fillPath();
    c->beginPath();
    GuiUtilities::CGContextDrawSmoothedRectPath(*c, pg::Rect{2, 1.5, b.w - 4, b.h - 4}, 12);
    c->setLineWidth(1);
    c->setStrokeColor(pg::Rgba{0.588, 0.588, 0.588, 1});
    c->strokePath();
    // The inner shadow: the ring between the well's edge and a path just
    // outside it, filled even-odd under a shadow that falls inside.
    c->save();
    // The inner save confines the shadow to this fill; otherwise the grid lines would cast it too.
    c->setShadow(pg::Point{0, 3}, 2, pg::Rgba{0.6, 0.6, 0.6, 1});
    c->beginPath();
    GuiUtilities::CGContextDrawSmoothedRectPath(*c, inset(1, 1), 12);
    // Even-odd leaves the inner shape empty. The ring itself lies outside the clip set earlier, so
    // just its shadow shows.
    GuiUtilities::CGContextDrawSmoothedRectPath(*c, inset(-2, -2), 12);
    c->setFillColor(pg::Rgba{0.61, 0.63, 0.67, 1});
    c->drawPath(pg::DrawMode::EoFill);
    c->restore();
    const double W = b.w, H = b.h;
    const bool hor = (m_style & kHorizontal) != 0, ver = (m_style & kVertical) != 0;
    if (hor && ver)
    {
        // Clear of the four crossings of the third lines.
        const double x1 = std::trunc(W / 3), x2 = std::trunc(2 * W / 3);
        const double y1 = std::trunc(H / 3), y2 = std::trunc(2 * H / 3);
        c->beginPath();
        c->addRect(pg::Rect{0, 0, W, y1 - 3});
        c->addRect(pg::Rect{0, y1 + 3, W, y2 - 3 - (y1 + 3)});
        c->addRect(pg::Rect{0, y2 + 3, W, H - (y2 + 3)});
        // These are the top edges of the two 6-point bands that contain the crossings; each band
        // is added in three pieces with gaps at x1 and x2.
        for (double y : {y1 - 3, y2 - 3})
        {
            c->addRect(pg::Rect{0, y, x1 - 3, 6});
            c->addRect(pg::Rect{x1 + 3, y, x2 - 3 - (x1 + 3), 6});
            c->addRect(pg::Rect{x2 + 3, y, W - (x2 + 3), 6});
        }
        c->clip();
    }
    if (m_drawGridlines)
    {
        c->setLineWidth(2);
        c->setStrokeColor(pg::Rgba{0.8, 0.8, 0.8, 1});
        c->setLineDash(0, {2, 2});
        c->beginPath();
        const double o = m_gridlinesOffset;
        if (hor)
            for (double x : {std::trunc(W / 3), std::trunc(2 * W / 3)})
            {
                // The offset is scaled by H / W so that both directions lose the same share at
                // their ends. With 300 by 120 and an offset of 30, vertical lines run from 12 to
                // 108 and horizontal ones from 30 to 270.
                c->moveTo(x, std::trunc(H / W * o));
                c->lineTo(x, std::trunc(H - H / W * o));
            }
        if (ver)
            for (double y : {std::trunc(H / 3), std::trunc(2 * H / 3)})
            {
                c->moveTo(std::trunc(o), y);
                c->lineTo(std::trunc(W - o), y);
            }
        c->strokePath();
    }
    c->restore();
}

// Reaches the subviews present at the time of the call; views added later need another call.
void AlignmentDragComponent::setExclusiveTouchToViewAndAllSubviews(pf::View& view)
{
    view.setExclusiveTouch(true);
    for (const pf::Ref<pf::View>& s : view.subviews())
        setExclusiveTouchToViewAndAllSubviews(*s);
}

pf::Ref<BaseControlsComponent> BaseControlsComponent::create(const pg::Rect& frame)
{
    pf::Ref<BaseControlsComponent> p = pf::make<BaseControlsComponent>();
    p->setUpPanel(frame);
    return p;
}

void BaseControlsComponent::setUpPanel(const pg::Rect& frame)
{
    setFrame(frame);
    // The panel stays hidden until show has moved it below its resting place.
    setHidden(true);
    setBackgroundColor(pf::Color::clear());
    setOpaque(false);
}

// The current frame is taken as the resting place, so it must be set beforehand. A panel at y =
// 300 with height 200 starts at 500 and rises to 300. hide leaves the frame at the lower place, so
// set it again before another show.
void BaseControlsComponent::show()
{
    pg::Rect f = frame();
    const pg::Rect rest = f;
    f.y += f.h;
    setFrame(f);
    // Unhiding after the move keeps the panel from flashing at its resting place.
    setHidden(false);
    pf::Weak<BaseControlsComponent> weak = std::static_pointer_cast<BaseControlsComponent>(weak_from_this().lock());
    pf::View::animate(
        double(0.3f), [this, rest] { setFrame(rest); },
        [weak](bool) {
            if (pf::Ref<BaseControlsComponent> p = weak.lock())
                p->componentWasShown();
        });
}

void BaseControlsComponent::hide()
{
    pg::Rect f = frame();
    f.y += f.h;
    pf::Weak<BaseControlsComponent> weak = std::static_pointer_cast<BaseControlsComponent>(weak_from_this().lock());
    pf::View::animate(
        double(0.3f), [this, f] { setFrame(f); },
        [weak](bool) {
            if (pf::Ref<BaseControlsComponent> p = weak.lock())
                p->componentWasHidden();
        });
}

void BaseControlsComponent::componentWasHidden()
{
    // Removal may drop the last reference to the panel; this one keeps it alive until the method
    // returns. An override that skips this method leaves the panel in its superview.
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    removeFromSuperview();
}

void BaseControlsComponent::drawRect(const pg::Rect& r)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    // Each fill starts a point lower than the one before, leaving two one-point lines along the
    // top and black beneath the gradient.
    c->setFillColor(pg::Rgba{0.29, 0.32, 0.37, 1});
    c->fillRect(r);
    c->setFillColor(pg::Rgba{0.71, 0.73, 0.76, 1});
    c->fillRect(pg::Rect{r.x, r.y + 1, r.w, r.h - 1});
    c->setFillColor(pg::Rgba{0, 0, 0, 1});
    c->fillRect(pg::Rect{r.x, r.y + 2, r.w, r.h - 2});
    c->save();
    c->beginPath();
    // The shape begins 5 points above the gradient's area and the next clip cuts that part off, so
    // only the lower end of the corner curves shows, against the black.
    GuiUtilities::CGContextDrawSmoothedRectPath(*c, pg::Rect{r.x, r.y + 2 - 5, r.w, r.h + 5}, 6);
    c->clip();
    const pg::Rect g{r.x, r.y + 2, r.w, r.h - 2};
    c->clipToRect(g);
    c->drawLinearGradient(pg::Gradient({{0, pg::Rgba{0.9, 0.9, 0.9, 1}}, {0.4, pg::Rgba{0.43, 0.52, 0.63, 1}}}),
                          pg::Point{g.x, g.y}, pg::Point{g.x, g.y + g.h}, true, false);
    c->restore();
}
