/*
 * Puts the item of one command on a bar, spaces it along the bar's longer side and paints the
 * background and the glow behind it. The item reports its state changes to the bar, which only
 * asks for a redraw; the painting then reads the state from the item itself. Layout and painting
 * both work from the bar's own bounds, so the same code serves a horizontal and a vertical bar.
 * Without the command the bar stays empty but still lays out and paints.
 */
#include "apps/presentation/gui/filmstrip/FilmstripToolbar.h"

#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "platform/graphics/PgContext.h"

#include <algorithm>
#include <cmath>

FilmstripToolbar::~FilmstripToolbar()
{
    // The observer is cleared first, so that nothing the next two calls set off can reach a bar
    // already being destroyed.
    for (const pf::Ref<ToolbarItem>& item : m_items)
    {
        item->setObserver(nullptr);
        item->detach();
        item->removeFromSuperview();
    }
    m_items.clear();
}

// Call it once: a second call would append another item, as nothing here empties m_items.
void FilmstripToolbar::initWithFrame(const pg::Rect& frame)
{
    setFrame(frame);
    pf::Ref<CommandList> list = CommandList::sharedCommandList();
    pf::Ref<CommandController> command = list ? list->getCommandByCommandId(kNewSlideCommand) : nullptr;
    if (!command)
        return;
    pf::Ref<ToolbarItem> item = ToolbarItem::create(command, ToolbarItem::kStyleIcon);
    item->setObserver(this);
    m_items.push_back(item);
    addSubview(item);
}

// Fires the command directly, looked up afresh, so it works even when the bar holds no item; with
// no list or no command it does nothing.
void FilmstripToolbar::onNewSlide()
{
    pf::Ref<CommandList> list = CommandList::sharedCommandList();
    if (pf::Ref<CommandController> command = list ? list->getCommandByCommandId(kNewSlideCommand) : nullptr)
        command->fireWithSender(this);
}

void FilmstripToolbar::itemChanged(ToolbarItem&)
{
    // The glow is drawn by the bar and not by the item, so the bar itself has to be redrawn.
    setNeedsDisplay();
}

void FilmstripToolbar::layoutSubviews()
{
    pf::View::layoutSubviews();
    const pg::Rect b = bounds();
    // A square bar counts as vertical, here as in drawBackgroundInContext.
    const bool horizontal = b.w > b.h;
    const double L = std::max(b.w, b.h), S = std::min(b.w, b.h);
    double total = 0;
    for (const pf::Ref<ToolbarItem>& item : m_items)
    {
        const pg::Rect f = item->frame();
        total += horizontal ? f.w : f.h;
    }
    // The free length is shared among the gaps, one more than there are items, which also keeps
    // the divisor above zero for an empty bar. One item of 40 on a length of 100 gets gaps of 30;
    // on a length of 60 the share would be 10, so kMinSpacing gives 20 and the item ends at 80,
    // past the bar's end.
    const double spacing = std::max(kMinSpacing, (L - total) / double(m_items.size() + 1));
    double pos = spacing;
    for (const pf::Ref<ToolbarItem>& item : m_items)
    {
        const pg::Rect f = item->frame();
        if (horizontal)
            item->setFrame(pg::Rect{pos, (S - f.h) / 2, f.w, f.h});
        else
            item->setFrame(pg::Rect{(S - f.w) / 2, pos, f.w, f.h});
        pos += spacing + (horizontal ? f.w : f.h);
    }
}

void FilmstripToolbar::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    c->save();
    drawBackgroundInContext(*c, b);
    drawSelectionInContext(*c, b);
    c->restore();
}

void FilmstripToolbar::drawBackgroundInContext(pg::Context& c, const pg::Rect& r)
{
    const pg::Gradient g(pg::Rgba{0.22, 0.22, 0.22, 1}, pg::Rgba{0.118, 0.118, 0.118, 1});
    const double maxX = r.x + r.w, maxY = r.y + r.h;
    c.setLineWidth(1);
    if (r.w > r.h)
    {
        c.drawLinearGradient(g, pg::Point{0, 0}, pg::Point{0, r.h}, false, true);
        c.setStrokeColor(pg::Rgba{0.294, 0.294, 0.294, 1});
        c.beginPath();
        c.moveTo(0, 1);
        c.lineTo(maxX, 1);
        c.strokePath();
        c.setStrokeColor(pg::Rgba{0, 0, 0, 1});
        c.beginPath();
        c.moveTo(0, 0);
        c.lineTo(maxX, 0);
        c.strokePath();
    }
    else
    {
        c.drawLinearGradient(g, pg::Point{0, 0}, pg::Point{r.h, 0}, false, true);
        c.setStrokeColor(pg::Rgba{0.294, 0.294, 0.294, 1});
        c.beginPath();
        c.moveTo(1, 0);
        c.lineTo(1, maxY);
        c.strokePath();
        c.setStrokeColor(pg::Rgba{0, 0, 0, 1});
        c.beginPath();
        c.moveTo(0, 0);
        c.lineTo(0, maxY);
        c.strokePath();
    }
}

void FilmstripToolbar::drawSelectionInContext(pg::Context& c, const pg::Rect&)
{
    for (const pf::Ref<ToolbarItem>& item : m_items)
    {
        if (!item->itemSelected())
            continue;
        const pg::Rect f = item->frame();
        const pg::Point centre{std::trunc(f.x + f.w / 2), std::trunc(f.y + f.h / 2)};
        // The glow reaches well beyond the item: a width of 30 gives 24 * 1.7 = 40.8 around its
        // centre.
        const double radius = std::trunc(f.w * 0.8) * 1.7;
        const pg::Gradient g(std::vector<pg::Gradient::Stop>{{0.15, pg::Rgba{0.99, 0.99, 0.99, 1}},
                                                             {1.0, pg::Rgba{0.42, 0.52, 0.65, 0}}});
        // Its last colour is clear: what lies beyond the circle shows nothing.
        c.drawRadialGradient(g, centre, 0, centre, radius);
        // One glow at most: the first selected item gets it.
        break;
    }
}
