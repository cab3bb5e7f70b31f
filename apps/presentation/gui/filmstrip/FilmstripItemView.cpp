#include "apps/presentation/gui/filmstrip/FilmstripItemView.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/images/ZVBitmapContext.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemDataCache.h"
#include "apps/presentation/gui/filmstrip/FilmstripItemDataView.h"
#include "apps/presentation/gui/filmstrip/FilmstripProtocol.h"
#include "apps/presentation/gui/filmstrip/FilmstripScrollView.h"
#include "platform/controls/PfButton.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>

const float FilmstripDeleteButtonOffset = 3.0f;
const int FilmstripSlideNum = 10;
const float FilmstripVerSlideNumOffset = 2.0f;
const float FilmstripHorSlideNumOffset = 7.0f;
const float DefaultDragBoxAlpha = 0.8f;
const float DefaultDragSnapshotAlpha = 0.3f;

namespace {

bool g_itemDeletingInProgress = false;

bool touchAmong(const pf::Touch* touch, const pf::TouchSet& touches)
{
    if (!touch)
        return false;
    for (const pf::Ref<pf::Touch>& t : touches)
        if (t.get() == touch)
            return true;
    return false;
}

std::u16string slideNumText(int index)
{
    const std::string n = std::to_string(index + 1);
    return std::u16string(n.begin(), n.end());
}

pf::Font slideNumFont()
{
    return pf::Font::fontWithName("Helvetica", FilmstripSlideNum);
}

} // namespace

FilmstripItemView::~FilmstripItemView() = default;

bool FilmstripItemView::isItemDeletingInProgress()
{
    return g_itemDeletingInProgress;
}

void FilmstripItemView::setItemDeletingInProgress(bool inProgress)
{
    g_itemDeletingInProgress = inProgress;
}

pf::Color FilmstripItemView::getSelectedItemColor()
{
    return pf::Color{0, 0, 1, 1};
}

pf::Color FilmstripItemView::getNotSelectedItemColor()
{
    return pf::Color::clear();
}

void FilmstripItemView::initWithFrame(const pg::Rect& frame, int itemIndex, const pf::Weak<FilmstripProtocol>& delegate)
{
    setFrame(frame);
    m_filmstripDelegate = delegate;
    m_itemIndex = itemIndex;
    setOpaque(false);
    m_canBeDeleted = false;
    if (!delegate.expired())
    {
        m_itemDataView = pf::make<FilmstripItemDataView>();
        m_itemDataView->setBackgroundColor(pf::Color::clear());
        m_itemDataView->setOpaque(false);
        addSubview(m_itemDataView);
        m_deleteButton = createDeleteButton();
        if (m_deleteButton)
            addSubview(m_deleteButton);
    }
    setDefaultState();
}

FilmstripScrollView* FilmstripItemView::filmstripScrollView() const
{
    return m_filmstripScrollView.lock().get();
}

void FilmstripItemView::setItemTouchDelegate(const pf::Ref<pf::Object>& delegate)
{
    m_itemTouchDelegate = std::dynamic_pointer_cast<FilmstripItemProtocol>(delegate);
    m_draggableTouchDelegate = std::dynamic_pointer_cast<DraggableFilmstripItemProtocol>(delegate);
}

bool FilmstripItemView::vertical() const
{
    FilmstripScrollView* strip = filmstripScrollView();
    return strip && strip->isVerticalOrientation();
}

void FilmstripItemView::setDefaultState()
{
    m_itemHasChanged = true;
    m_itemHasSelected = false;
    m_canBeDeleted = false;
    m_itemIsHidden = false;
    if (m_itemDataView)
        m_itemDataView->setDimmed(false);
    m_dragTouch.reset();
    setAlpha(1.0);
    if (m_deleteButton)
        m_deleteButton->setAlpha(0);
    setBackgroundColor(pf::Color::clear());
    setNeedsDisplay();
}

pf::Ref<pf::Button> FilmstripItemView::createDeleteButton()
{
    pf::Ref<pf::Button> button = pf::Button::buttonWithType(pf::Button::Type::Custom);
    const pf::ImageRef image =
        gPrezmoViewerBundle ? UIImageExtensions::imageNamed("DeleteX.png", gPrezmoViewerBundle) : nullptr;
    const pf::Size size = image ? image->size() : pf::Size{0, 0};
    button->setFrame(pg::Rect{0, 0, size.w, size.h});
    if (image)
        button->setBackgroundImage(image, pf::ControlStateNormal);
    button->setAlpha(0);
    button->addTarget(shared_from_this(), "deleteButtonPressed:",
                      [](pf::Object& target, pf::Control&, pf::Event*) {
                          static_cast<FilmstripItemView&>(target).deleteButtonPressed();
                      },
                      pf::ControlEventTouchUpInside);
    button->setAutoresizingMask(pf::FlexibleLeftMargin);
    return button;
}

void FilmstripItemView::setCanBeDeleted(bool canBeDeleted)
{
    m_canBeDeleted = canBeDeleted;
    if (!m_deleteButton)
        return;
    pf::View::beginAnimations("toggleDeletingAnimation", nullptr);
    pf::View::setAnimationDuration(0.2);
    m_deleteButton->setAlpha(canBeDeleted ? 1.0 : 0);
    pf::View::commitAnimations();
}

int FilmstripItemView::getItemID() const
{
    return m_itemDataView ? m_itemDataView->itemID() : -1;
}

void FilmstripItemView::updateItem(FilmstripItemDataCache& cache)
{
    pf::Ref<FilmstripProtocol> d = filmstripDelegate();
    if (!d)
        return;
    const int id = d->getSlideIdByIndex(m_itemIndex);
    if ((m_itemHasChanged || !m_itemDataView || id != m_itemDataView->itemID()) && m_itemDataView)
    {
        m_itemDataView->updateItemAndItemID(cache, id);
        m_itemHasChanged = false;
        setNeedsDisplay();
    }
    FilmstripScrollView* strip = filmstripScrollView();
    const bool readOnly = strip && strip->readOnlyMode();
    const bool selected = d->isItemSelected(m_itemIndex);
    if (selected != m_itemHasSelected)
    {
        m_itemHasSelected = selected;
        if (!readOnly)
            setCanBeDeleted(selected);
        setNeedsDisplay();
    }
    if (m_itemHasSelected && m_canBeDeleted != !readOnly)
        setCanBeDeleted(!readOnly);
    const bool hidden = d->isSlideHidden(m_itemIndex);
    if (hidden != m_itemIsHidden)
    {
        m_itemIsHidden = hidden;
        if (m_itemDataView)
            m_itemDataView->setDimmed(hidden);
        setNeedsDisplay();
    }
}

// -- Geometry and drawing -------------------------------------------------------------------

void FilmstripItemView::layoutSubviews()
{
    pf::View::layoutSubviews();
    layoutItemDataView();
    layoutDeleteButton();
}

void FilmstripItemView::layoutItemDataView()
{
    FilmstripScrollView* strip = filmstripScrollView();
    if (!m_itemDataView || !strip)
        return;
    const pf::Size p = strip->calcPreviewDataSize();
    if (vertical())
        m_itemDataView->setFrame(pg::Rect{FilmstripVerLeftItemBorder, FilmstripVerTopItemBorder, p.w, p.h});
    else
        m_itemDataView->setFrame(pg::Rect{FilmstripHorLeftItemBorder, FilmstripHorTopItemBorder, p.w, p.h});
}

void FilmstripItemView::layoutDeleteButton()
{
    if (!m_deleteButton)
        return;
    const pg::Rect f = m_deleteButton->frame();
    const pg::Rect b = bounds();
    if (vertical())
        m_deleteButton->setFrame(pg::Rect{(FilmstripVerLeftItemBorder - f.w) / 2,
                                          b.h - f.h - FilmstripDeleteButtonOffset, f.w, f.h});
    else
        m_deleteButton->setFrame(pg::Rect{b.w - f.w - FilmstripDeleteButtonOffset,
                                          b.h - f.h - FilmstripDeleteButtonOffset, f.w, f.h});
}

void FilmstripItemView::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    c->save();
    if (m_itemHasSelected)
        drawSelection(*c, bounds());
    drawSlideNum(*c);
    c->restore();
}

void FilmstripItemView::drawSelection(pg::Context& c, const pg::Rect& rect)
{
    c.save();
    c.beginPath();
    GuiUtilities::CGContextAddRoundedRect(c, rect, 8, 8);
    c.clip();
    const pg::Gradient g(pg::Rgba{0.98, 0.655, 0.239, 1}, pg::Rgba{0.996, 0.522, 0.0, 1});
    c.drawLinearGradient(g, pg::Point{rect.x, rect.y}, pg::Point{rect.x, rect.y + rect.h}, false, true);
    c.restore();
}

pg::Point FilmstripItemView::slideNumPoint(pf::Size s) const
{
    const pg::Rect t = m_itemDataView ? m_itemDataView->frame() : pg::Rect{};
    if (vertical())
        return pg::Point{t.x - s.w - FilmstripVerSlideNumOffset, t.y};
    return pg::Point{t.x + FilmstripHorSlideNumOffset, t.y + t.h + (FilmstripHorBottomItemBorder - s.h) / 2};
}

void FilmstripItemView::drawSlideNum(pg::Context& c)
{
    const std::u16string text = slideNumText(m_itemIndex);
    const pf::Font font = slideNumFont();
    if (font.isNull())
        return;
    const pf::Size s = pf::TextDrawing::measure(text, font, 1e6, pf::LineBreakMode::Clip, 1);
    const pg::Point p = slideNumPoint(s);
    pf::TextDrawing::draw(c, text, pg::Rect{p.x, p.y, s.w + 1, s.h}, font, pf::Color::white(1),
                          pf::LineBreakMode::Clip, pf::TextAlignment::Left, 1);
    if (!m_itemIsHidden)
        return;
    // A hidden slide's number in a box, struck through from corner to
    // corner, on whole pixels plus a half so that the lines stay sharp;
    // the box stays inside the item.
    const pg::Rect b = bounds();
    const double x0 = std::max(std::floor(p.x - 2), std::ceil(b.x)) + 0.5;
    const double y0 = std::max(std::floor(p.y - 1), std::ceil(b.y)) + 0.5;
    const double x1 = std::min(std::ceil(p.x + s.w + 2), std::floor(b.x + b.w)) - 0.5;
    const double y1 = std::min(std::ceil(p.y + s.h + 1), std::floor(b.y + b.h)) - 0.5;
    c.save();
    c.setStrokeColor(pg::Rgba{1, 1, 1, 1});
    c.setLineWidth(1);
    c.beginPath();
    c.addRect(pg::Rect{x0, y0, x1 - x0, y1 - y0});
    c.moveTo(x0, y1);
    c.lineTo(x1, y0);
    c.strokePath();
    c.restore();
}

pf::ImageRef FilmstripItemView::snapshotForDragging()
{
    const pf::ImageRef shot = UIViewExtensions::captureToImage(*this);
    if (!shot || !shot->bitmap())
        return nullptr;
    const uint32_t w = uint32_t(shot->bitmap()->width()), h = uint32_t(shot->bitmap()->height());
    ZVBitmapContext record;
    if (ZVBitmapContextConstruct(&record, w + 4, h + 4, false) != 0 || !record.context)
        return nullptr;
    pg::Context& c = *record.context;
    c.setFillColor(pg::Rgba{1, 1, 1, DefaultDragBoxAlpha});
    c.setStrokeColor(pg::Rgba{1.0, 0.5, 0.0, 0.8});
    c.beginPath();
    c.addRect(pg::Rect{2.5, 2.5, double(w), double(h)});
    c.drawPath(pg::DrawMode::FillStroke);
    c.setAlpha(DefaultDragSnapshotAlpha);
    c.drawImage(pg::Rect{2, 2, double(w), double(h)}, shot->bitmap().get());
    pf::ImageRef image = ZVBitmapContextCreateUIImageWithScale(&record, UIImageExtensions::compatibleScale(shot));
    ZVBitmapContextDestruct(&record);
    return image;
}

// -- Touches --------------------------------------------------------------------------------

void FilmstripItemView::touchesBegan(const pf::TouchSet& touches, pf::Event* event)
{
    m_touchBeginTimestamp = event ? event->timestamp() : 0;
    pf::Ref<DraggableFilmstripItemProtocol> d = m_draggableTouchDelegate.lock();
    for (const pf::Ref<pf::Touch>& t : touches)
        if (t->view() == this && d)
        {
            if (d->draggableFilmstripItemShouldStartHoldingWithTouch(*this, *t))
                m_dragTouch = t;
            break;
        }
    pf::View::touchesBegan(touches, event);
}

void FilmstripItemView::touchesMoved(const pf::TouchSet& touches, pf::Event* event)
{
    const double now = event ? event->timestamp() : 0;
    if (now - m_touchBeginTimestamp > 0.001 && touchAmong(dragTouch(), touches))
        startDragging();
    pf::View::touchesMoved(touches, event);
}

void FilmstripItemView::touchesEnded(const pf::TouchSet& touches, pf::Event* event)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (touchAmong(dragTouch(), touches))
        cancelHold();
    if (!g_itemDeletingInProgress)
        if (pf::Ref<FilmstripItemProtocol> d = m_itemTouchDelegate.lock())
            d->filmstripItemSelectedWithTouch(*this, touches.empty() ? nullptr : touches.front().get());
    pf::View::touchesEnded(touches, event);
}

void FilmstripItemView::touchesCancelled(const pf::TouchSet& touches, pf::Event* event)
{
    if (touchAmong(dragTouch(), touches))
        cancelHold();
    pf::View::touchesCancelled(touches, event);
}

void FilmstripItemView::cancelHold()
{
    pf::Ref<pf::Touch> touch = m_dragTouch.lock();
    m_dragTouch.reset();
    if (pf::Ref<DraggableFilmstripItemProtocol> d = m_draggableTouchDelegate.lock())
        d->draggableFilmstripItemCancelledHoldingWithTouch(*this, touch.get());
}

void FilmstripItemView::startDragging()
{
    pf::Ref<pf::Object> keep = shared_from_this();
    pf::Ref<pf::Touch> touch = m_dragTouch.lock();
    m_dragTouch.reset();
    pf::Ref<DraggableFilmstripItemProtocol> d = m_draggableTouchDelegate.lock();
    if (!d || !touch)
        return;
    pf::Ref<FilmstripProtocol> screen = filmstripDelegate();
    if (screen && m_itemIndex != screen->selectedSlideIndex())
    {
        screen->selectSlide(m_itemIndex);
        setNeedsDisplay();
    }
    d->draggableFilmstripItemHoldedWithTouch(*this, *touch);
}

void FilmstripItemView::deleteButtonPressed()
{
    pf::Ref<FilmstripProtocol> screen = filmstripDelegate();
    pf::Ref<FilmstripItemProtocol> strip = m_itemTouchDelegate.lock();
    if (!screen || !strip || !screen->isItemSelected(m_itemIndex))
        return;
    auto* alertDelegate = dynamic_cast<pf::AlertViewDelegate*>(strip.get());
    if (!alertDelegate)
        return;
    setItemDeletingInProgress(true);
    pf::Weak<pf::AlertViewDelegate> delegate(pf::Ref<pf::AlertViewDelegate>(strip, alertDelegate));
    auto alert = pf::make<ZVAlertView>(std::u16string(), PrezmoLocalizedString(u"Are you sure you want to remove the slide?"),
                                       delegate, PrezmoLocalizedString(u"Cancel"),
                                       std::vector<std::u16string>{PrezmoLocalizedString(u"OK")});
    pf::Value::Dictionary info;
    info[u"ItemToDeleteIndex"] = pf::Value(m_itemIndex);
    alert->setUserInfo(pf::Value(std::move(info)));
    alert->show();
}

void FilmstripItemView::destroyItem()
{
    if (pf::Ref<FilmstripItemProtocol> d = m_itemTouchDelegate.lock())
        d->filmstripItemDeleteItem(*this, m_itemIndex);
}
