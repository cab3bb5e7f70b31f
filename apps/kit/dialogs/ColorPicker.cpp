/*
 * Shows a popup palette of colour swatches with a wide bar beneath them and turns touches into a
 * picked colour. Creation stores the palette and derives the gaps from the dialog's useful frame;
 * swatchRect and automaticBarRect then give the geometry that drawing, hit testing and
 * highlighting share, so these agree. Began, moved and ended touches all go through dialogTouched,
 * which keeps the highlight view and m_selectedColorIndex in step. Only an ended touch reaches
 * setPickedColor, which reports to a weakly held target and then calls done().
 */
#include "apps/kit/dialogs/ColorPicker.h"

#include <cmath>

#include "apps/kit/drawing/GuiUtilities.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"

namespace {
const pf::Color kAutomaticHighlight{0.7, 0.7, 0.7, 0.5};

// The left and top edges count as inside, the right and bottom ones do not, so two rectangles that
// share an edge cannot both claim a point.
bool contains(const pg::Rect& r, pg::Point p)
{
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}
} // namespace

pf::Ref<ColorSelection> ColorSelection::create(const pg::Rect& frame, const pf::Color& color, int radius)
{
    pf::Ref<ColorSelection> s = pf::make<ColorSelection>();
    s->setFrame(frame);
    s->m_color = color;
    s->m_radius = radius;
    s->setBackgroundColor(pf::Color::clear());
    s->setOpaque(false);
    // The highlight lies over the dialog, and touches have to go on reaching the dialog beneath
    // it.
    s->setUserInteractionEnabled(false);
    return s;
}

void ColorSelection::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    const pg::Rect r{0, 0, b.w, b.h};
    c->beginPath();
    GuiUtilities::CGContextDrawSmoothedRectPath(*c, r, (unsigned short)m_radius);
    c->setFillColor(m_color.rgba());
    c->fillPath();
    GuiUtilities::CGContextDrawSystemGloss(*c, r, m_radius, 0.6f, 0.2f);
}

pf::Ref<ColorPicker> ColorPicker::create(const pg::Rect& frame, pf::Size dialogSize,
                                         const std::vector<pf::Color>& colorTable, int defaultColor,
                                         const std::u16string& autoColorLabel)
{
    pf::Ref<ColorPicker> p = pf::make<ColorPicker>();
    p->setUpPopup(frame, dialogSize);
    p->m_colorTable = colorTable;
    p->m_autoColorLabel = autoColorLabel;
    const pg::Rect u = p->dialog()->usefulFrame();
    const int rows = int(colorTable.size()) / 4;
    // Both gaps are cut to whole points. With 16 colours and a useful frame of 280 x 300, the
    // horizontal gap is (280 - 36 - 172) / 3 = 24 and the vertical one (300 - 36 - 215) / 4 =
    // 12.25, cut to 12; the extra swatch height in the second sum is the bar.
    p->m_gapHor = int(std::trunc((u.w - 36 - 4 * kSwatch) / 3));
    p->m_gapVert = int(std::trunc((u.h - 36 - (rows + 1) * kSwatch) / 4));
    // After this check and the next the index is kNothing, kAutomatic or a valid palette position.
    // With 16 colours, 16 and -5 both become -2, while -1 stays.
    p->m_selectedColorIndex = defaultColor < int(colorTable.size()) ? defaultColor : kNothing;
    if (p->m_selectedColorIndex < kAutomatic)
        p->m_selectedColorIndex = kNothing;
    return p;
}

pg::Rect ColorPicker::swatchRect(int index) const
{
    const pg::Rect u = dialog()->usefulFrame();
    // Index 6 is row 1, column 2; with gaps of 24 and 12 its corner lies 18 + 2 * 67 = 152 right
    // of and 18 + 55 = 73 below the useful frame's corner.
    const int row = index / 4, column = index % 4;
    return pg::Rect{u.x + kMargin + column * (kSwatch + m_gapHor), u.y + kMargin + row * (kSwatch + m_gapVert),
                    double(kSwatch), double(kSwatch)};
}

pg::Rect ColorPicker::automaticBarRect() const
{
    // The bar is placed from the bottom edge, so whatever the cut-off gaps leave over ends up
    // between the last row and the bar.
    const pg::Rect u = dialog()->usefulFrame();
    return pg::Rect{u.x + kMargin, u.y + u.h - kMargin - kSwatch, u.w - 2 * kMargin, double(kSwatch)};
}

void ColorPicker::setPickedColor(const pf::Color& color)
{
    // The callback or done() may drop the last outside reference to the picker, so it holds itself
    // until the end. A target that has gone is skipped, and the picker still closes.
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    if (pf::Ref<pf::Object> t = m_pickTarget.lock())
        if (m_pickCall)
            m_pickCall(*t, color);
    done();
}

void ColorPicker::removeSelection()
{
    if (m_colorSelection)
        m_colorSelection->removeFromSuperview();
    m_colorSelection.reset();
}

void ColorPicker::select(const pg::Rect& r, const pf::Color& c, int radius)
{
    // The old highlight goes first, so the dialog holds at most one at a time.
    removeSelection();
    m_colorSelection = ColorSelection::create(r, c, radius);
    dialog()->addSubview(m_colorSelection);
}

void ColorPicker::createDefaultSelection()
{
    // kNothing matches neither branch, which leaves the dialog without a highlight.
    if (m_selectedColorIndex == kAutomatic)
        select(automaticBarRect(), kAutomaticHighlight, 8);
    else if (m_selectedColorIndex >= 0 && m_selectedColorIndex < picksNumber())
        select(swatchRect(m_selectedColorIndex), m_colorTable[size_t(m_selectedColorIndex)], 16);
}

void ColorPicker::dialogDidAppear()
{
    createDefaultSelection();
}

void ColorPicker::dialogTouched(const pf::TouchSet& touches, bool final)
{
    // Only the first touch counts, and later taps of a multiple tap are ignored in all phases. The
    // empty test has to come before front().
    if (touches.empty() || touches.front()->tapCount() > 1)
        return;
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    const pg::Point p = touches.front()->locationInView(dialog());
    if (contains(automaticBarRect(), p))
    {
        select(automaticBarRect(), kAutomaticHighlight, 8);
        m_selectedColorIndex = kAutomatic;
        if (final)
            setPickedColor(pf::Color{1, 1, 1, 0});
        return;
    }
    for (int i = 0; i < picksNumber(); ++i)
    {
        if (!contains(swatchRect(i), p))
            continue;
        // Moves within the highlighted swatch do not rebuild the highlight, but lifting the finger
        // there must still report the colour. The index is set before the report, so the callback
        // already reads the new one.
        if (i != m_selectedColorIndex || final)
        {
            select(swatchRect(i), m_colorTable[size_t(i)], 16);
            m_selectedColorIndex = i;
            if (final)
                setPickedColor(m_colorTable[size_t(i)]);
        }
        return;
    }
    // The finger is in a margin or a gap: the highlight goes, and lifting it here reports nothing
    // and leaves the picker open.
    removeSelection();
    m_selectedColorIndex = kNothing;
}

void ColorPicker::dialogTouchesBeganWithEvent(const pf::TouchSet& touches, pf::Event*)
{
    dialogTouched(touches, false);
}

void ColorPicker::dialogTouchesMovedWithEvent(const pf::TouchSet& touches, pf::Event*)
{
    dialogTouched(touches, false);
}

void ColorPicker::dialogTouchesEndedWithEvent(const pf::TouchSet& touches, pf::Event*)
{
    dialogTouched(touches, true);
}

void ColorPicker::dialogDrawRectWithContext(const pg::Rect&, pg::Context& c)
{
    for (int i = 0; i < picksNumber(); ++i)
    {
        const pg::Rect s = swatchRect(i);
        c.beginPath();
        // The 41-point square leaves one point free on each side of the 43-point cell.
        GuiUtilities::CGContextDrawSmoothedRectPath(c, pg::Rect{s.x + 1, s.y + 1, 41, 41}, 6);
        c.setFillColor(m_colorTable[size_t(i)].rgba());
        c.fillPath();
        // The gloss starts half a point outside the cell, so the clip trims it. Save and restore
        // undo both the shift and the clip, which would otherwise carry over to the next swatch.
        c.save();
        c.translateCTM(s.x, s.y);
        c.clipToRect(pg::Rect{0, 0, double(kSwatch), double(kSwatch)});
        GuiUtilities::CGContextDrawSystemGloss(c, pg::Rect{-0.5, -0.5, 42.5, 42.5}, 8, 0.5f, 0.1f);
        c.restore();
    }
    const pg::Rect bar = automaticBarRect();
    if (!m_autoColorLabel.empty())
    {
        const pf::Font font = pf::Font::systemFontOfSize(17);
        // The measured height centres the single line: a height of 21 puts it (43 - 21) / 2 = 11
        // points below the bar's top.
        const double th = pf::TextDrawing::measure(m_autoColorLabel, font, bar.w, pf::LineBreakMode::WordWrap, 1).h;
        pf::TextDrawing::draw(c, m_autoColorLabel, pg::Rect{bar.x, bar.y + (kSwatch - th) / 2, bar.w, th}, font,
                              pf::Color{1, 1, 1, 1}, pf::LineBreakMode::WordWrap, pf::TextAlignment::Center, 1);
    }
    c.save();
    c.translateCTM(bar.x, bar.y);
    c.clipToRect(pg::Rect{0, 0, bar.w, bar.h});
    GuiUtilities::CGContextDrawSystemGloss(c, pg::Rect{0, 0, bar.w, bar.h}, 8, 0.5f, 0.1f);
    c.restore();
}
