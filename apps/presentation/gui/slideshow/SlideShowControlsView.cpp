#include "apps/presentation/gui/slideshow/SlideShowControlsView.h"

#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/gui/slideshow/SlideShowText.h"
#include "apps/presentation/gui/slideshow/SlideShowViewController.h"
#include "platform/controls/PfButton.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgPath.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"

#include <algorithm>
#include <cmath>

namespace {

pf::ImageRef controlsImage(const char* name)
{
    return gPrezmoViewerBundle ? UIImageExtensions::imageNamed(name, gPrezmoViewerBundle) : nullptr;
}

// The graphics state saved for the panel's drawing and put back on every
// way out.
struct PanelState
{
    explicit PanelState(pg::Context& c) : c(c) { c.save(); }
    ~PanelState() { c.restore(); }
    pg::Context& c;
};

} // namespace

SlideShowControlsView::~SlideShowControlsView()
{
    for (pf::Ref<pf::Button>* b : {&m_prevButton, &m_nextButton, &m_filmButton, &m_closeButton})
        if (*b)
        {
            (*b)->removeTarget(nullptr, std::string(), ~0u);
            (*b)->removeFromSuperview();
        }
}

pf::Ref<pf::Button> SlideShowControlsView::makeButton(const char* normal, const char* pressed,
                                                     void (SlideShowControlsView::*action)())
{
    pf::Ref<pf::Button> button = pf::Button::buttonWithType(pf::Button::Type::Custom);
    const pf::ImageRef image = controlsImage(normal);
    button->setImage(image, pf::ControlStateNormal);
    button->setImage(controlsImage(pressed), pf::ControlStateHighlighted);
    button->setShowsTouchWhenHighlighted(true);
    const pf::Size s = image ? image->size() : pf::Size{44, 44};
    button->setFrame(pg::Rect{0, 0, s.w, s.h});
    button->addTarget(
        shared_from_this(), normal,
        [action](pf::Object& target, pf::Control&, pf::Event*) { (static_cast<SlideShowControlsView&>(target).*action)(); },
        pf::ControlEventTouchUpInside);
    addSubview(button);
    return button;
}

pf::Ref<SlideShowControlsView> SlideShowControlsView::initWithFrame(const pg::Rect& frame)
{
    pf::Ref<SlideShowControlsView> panel =
        pf::View::create<SlideShowControlsView>(pg::Rect{frame.x, frame.y, ControlsPanelWidth, ControlsPanelHeight});
    panel->setUpPanel();
    return panel;
}

void SlideShowControlsView::setUpPanel()
{
    setBackgroundColor(pf::Color::clear());
    m_smallLaserImage = controlsImage("SmallLaser.png");
    m_prevButton = makeButton("Prev.png", "Prev-Pressed.png", &SlideShowControlsView::prevButtonPressed);
    m_nextButton = makeButton("Next.png", "Next-Pressed.png", &SlideShowControlsView::nextButtonPressed);
    m_filmButton = makeButton("Film.png", "Film-Pressed.png", &SlideShowControlsView::filmButtonPressed);
    m_closeButton = makeButton("Close.png", "Close-Pressed.png", &SlideShowControlsView::closeButtonPressed);
    setNeedsLayout();
}

pg::Point SlideShowControlsView::intPoint(pg::Point p) const
{
    const pg::Point w = convertPointToView(p, nullptr);
    return convertPointFromView(pg::Point{std::trunc(w.x) + 0.5, std::trunc(w.y) + 0.5}, nullptr);
}

void SlideShowControlsView::layoutSubviews()
{
    const pg::Rect b = bounds();
    const double middle = b.y + b.h / 2;
    if (m_prevButton)
        m_prevButton->setCenter(intPoint(pg::Point{PrevButtonLeft, middle}));
    if (m_nextButton)
        m_nextButton->setCenter(intPoint(pg::Point{b.x + b.w - NextButtonRight, middle}));
    if (m_filmButton)
        m_filmButton->setCenter(intPoint(pg::Point{FilmstripButtonLeft, FilmstripButtonTop}));
    if (m_closeButton)
        m_closeButton->setCenter(intPoint(pg::Point{b.x + b.w - CloseButtonRight, CloseButtonTop}));
}

pg::Rect SlideShowControlsView::getFrameForOrientation(bool) const
{
    return frame();
}

void SlideShowControlsView::selectedSlideDidChange()
{
    if (m_slideShowViewController)
    {
        // Hidden slides are passed by, so the ends are the first and last
        // slides shown.
        if (m_prevButton)
            m_prevButton->setEnabled(m_slideShowViewController->hasShownSlide(-1));
        if (m_nextButton)
            m_nextButton->setEnabled(m_slideShowViewController->hasShownSlide(1));
    }
    setNeedsDisplay();
}

bool SlideShowControlsView::isTapAllowed(pg::Point p) const
{
    if (!m_prevButton)
        return true;
    const pg::Rect f = m_prevButton->frame();
    const pg::Rect grown{f.x - f.w / 2, f.y - f.h / 2, f.w * 2, f.h * 2};
    return !(p.x >= grown.x && p.x < grown.x + grown.w && p.y >= grown.y && p.y < grown.y + grown.h);
}

void SlideShowControlsView::prevButtonPressed()
{
    if (!m_slideShowViewController)
        return;
    m_slideShowViewController->showFilmstripAnimated(false, true);
    m_slideShowViewController->selectPrevSlide();
}

void SlideShowControlsView::nextButtonPressed()
{
    if (!m_slideShowViewController)
        return;
    m_slideShowViewController->showFilmstripAnimated(false, true);
    m_slideShowViewController->selectNextSlide();
}

void SlideShowControlsView::filmButtonPressed()
{
    if (m_slideShowViewController)
        m_slideShowViewController->showFilmstripAnimated(!m_slideShowViewController->filmstripVisible(), true);
}

void SlideShowControlsView::closeButtonPressed()
{
    if (m_slideShowViewController)
        m_slideShowViewController->stopSlideShow();
}

void SlideShowControlsView::drawPanelBackground(pg::Context& c, const pg::Rect& b)
{
    c.drawLinearGradient(pg::Gradient(pg::Rgba{0.52, 0.52, 0.52, 0.85}, pg::Rgba{0.27, 0.27, 0.27, 0.85}),
                         pg::Point{b.x, b.y}, pg::Point{b.x, b.y + b.h}, true, true);
}

pf::Font SlideShowControlsView::counterFont() const
{
    return pf::Font::boldSystemFontOfSize(SlideNumFontSize);
}

std::u16string SlideShowControlsView::laserHintText()
{
    return slide_show_text::localized(u"Touch and hold slide to show laser pointer");
}

void SlideShowControlsView::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    {
        PanelState state(*c);
        GuiUtilities::CGContextAddRoundedRect(*c, b, 2 * CornerRadius, 2 * CornerRadius);
        c->clip();
        drawPanelBackground(*c, b);
        const pf::Color white{1, 1, 1, 1};
        c->setShadow(pg::Point{0, -1}, 1.0, pg::Rgba{0, 0, 0, 1.0 / 3});
        const bool titleAndHint = drawsTitleAndHint();
        if (titleAndHint)
            pf::TextDrawing::draw(*c, slide_show_text::localized(u"Video Out"),
                                  pg::Rect{0, TitleTextTop, b.w, TitleTextHeight},
                                  pf::Font::boldSystemFontOfSize(TitleFontSize), white,
                                  pf::LineBreakMode::TruncateMiddle, pf::TextAlignment::Center, 1);
        if (m_slideShowViewController)
        {
            const std::u16string counter = slide_show_text::localized(
                u"%d of %d", {m_slideShowViewController->selectedSlide() + 1, m_slideShowViewController->slidesCount()});
            const pf::Font font = counterFont();
            const pf::Size s = pf::TextDrawing::measure(counter, font, b.w, pf::LineBreakMode::TruncateMiddle, 1);
            pf::TextDrawing::draw(*c, counter, pg::Rect{0, (b.h - s.h) / 2, b.w, s.h}, font, white,
                                  pf::LineBreakMode::TruncateMiddle, pf::TextAlignment::Center, 1);
        }
        // The hint wraps in what the small laser picture and the margins
        // leave; it rises as it grows, but never into the previous button.
        if (!titleAndHint)
            return;
        const pf::Font hintFont = pf::Font::systemFontOfSize(LaserLabelFontSize);
        const double imageW = m_smallLaserImage ? m_smallLaserImage->size().w : 0;
        const double imageH = m_smallLaserImage ? m_smallLaserImage->size().h : 0;
        const std::u16string hint = laserHintText();
        const pf::Size t = pf::TextDrawing::measure(hint, hintFont, std::max(1.0, b.w - 2 * LaserImageMinLeft - imageW),
                                                    pf::LineBreakMode::WordWrap);
        double y = b.h - t.h - LaserLabelBottom;
        if (m_prevButton)
        {
            const pg::Rect p = m_prevButton->frame();
            y = std::max(y, p.y + p.h + 2);
        }
        const double left = (b.w - t.w - imageW) / 2;
        if (m_smallLaserImage)
            m_smallLaserImage->drawInRect(*c, pg::Rect{left, y + t.h / 2 - imageH / 2, imageW, imageH});
        m_hintRect = pg::Rect{left + imageW, y, t.w, t.h};
        pf::TextDrawing::draw(*c, hint, m_hintRect, hintFont, white, pf::LineBreakMode::WordWrap,
                              pf::TextAlignment::Left);
    }
    if (!strokesPanelOutline())
        return;
    PanelState outline(*c);
    c->setStrokeColor(pg::Rgba{0, 0, 0, 0.4});
    c->strokeRect(b);
}
