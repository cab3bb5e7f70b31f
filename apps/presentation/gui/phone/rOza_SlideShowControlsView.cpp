/*
 * Builds, lays out and paints the phone's show panel. The panel starts at its portrait size, and
 * its pictures are loaded once on creation. Later, landscape() asks the show for its orientation
 * at each layout and each drawing, so no copy of it is kept here. That answer selects the button
 * positions, the background picture and whether title and hint are drawn, while
 * getFrameForOrientation goes by its argument alone.
 */
#include "apps/presentation/gui/phone/rOza_SlideShowControlsView.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/gui/slideshow/SlideShowViewController.h"
#include "platform/graphics/PgContext.h"
#include "platform/controls/PfButton.h"

pf::Ref<rOza_SlideShowControlsView> rOza_SlideShowControlsView::create()
{
    pf::Ref<rOza_SlideShowControlsView> panel =
        pf::View::create<rOza_SlideShowControlsView>(pg::Rect{0, 0, ControlsPanelWidth, ControlsPanelHeight});
    panel->setUpPanel();
    // Without the bundle both pictures stay null, and drawPanelBackground then paints nothing.
    if (gPrezmoViewerBundle)
    {
        panel->m_portraitBackground =
            UIImageExtensions::imageNamed("SlideShow_Control_Background_Portrait.png", gPrezmoViewerBundle);
        panel->m_landscapeBackground =
            UIImageExtensions::imageNamed("SlideShow_Control_Background_Landscape.png", gPrezmoViewerBundle);
    }
    return panel;
}

bool rOza_SlideShowControlsView::landscape() const
{
    SlideShowViewController* show = slideShowViewController();
    // A panel with no show yet counts as portrait.
    return show && show->isLandscapeOrientation();
}

pg::Rect rOza_SlideShowControlsView::getFrameForOrientation(bool landscapeFrame) const
{
    return landscapeFrame ? pg::Rect{0, 0, kLandscapeWidth, kLandscapeHeight}
                          : pg::Rect{0, 0, ControlsPanelWidth, ControlsPanelHeight};
}

void rOza_SlideShowControlsView::drawPanelBackground(pg::Context& c, const pg::Rect& b)
{
    // Landscape returns even when its picture is missing, so the portrait one is never stretched
    // over the column.
    if (landscape())
    {
        if (m_landscapeBackground)
            m_landscapeBackground->drawInRect(c, b);
        return;
    }
    if (!m_portraitBackground || !m_portraitBackground->bitmap())
        return;
    // The bitmap is drawn as it lies, first row at the larger y: turning the
    // context over brings it upright.
    c.save();
    // The scale has to come before the translation: together they map y to b.h - y, so with a
    // height of 140, 0 goes to 140 and 140 to 0. In the other order the picture would land above
    // the panel. The restore keeps later drawing upright.
    c.scaleCTM(1, -1);
    c.translateCTM(0, -b.h);
    c.drawImage(b, m_portraitBackground->bitmap().get());
    c.restore();
}

pf::Font rOza_SlideShowControlsView::counterFont() const
{
    return pf::Font::systemFontOfSize(SlideNumFontSize);
}

bool rOza_SlideShowControlsView::drawsTitleAndHint() const
{
    return !landscape();
}

void rOza_SlideShowControlsView::layoutSubviews()
{
    const pg::Rect b = bounds();
    const double midX = b.x + b.w / 2, midY = b.y + b.h / 2;
    const double right = b.x + b.w, bottom = b.y + b.h;
    auto place = [this](pf::Button* button, pg::Point p) {
        if (button)
            button->setCenter(intPoint(p));
    };
    // In a column 300 high starting at 0 the centres lie at 30, 100, 200 and 270.
    if (landscape())
    {
        // A column down the middle: film and previous at the top, next and
        // close at the bottom.
        place(prevButton(), pg::Point{midX, b.y + 100});
        place(nextButton(), pg::Point{midX, bottom - 100});
        place(filmButton(), pg::Point{midX, b.y + 30});
        place(closeButton(), pg::Point{midX, bottom - 30});
        return;
    }
    // The offsets count from the nearer side edge, so the buttons keep to the sides if the panel
    // gets wider.
    place(prevButton(), pg::Point{b.x + PrevButtonLeft, midY});
    place(nextButton(), pg::Point{right - NextButtonRight, midY});
    place(filmButton(), pg::Point{b.x + FilmstripButtonLeft, b.y + FilmstripButtonTop});
    place(closeButton(), pg::Point{right - CloseButtonRight, b.y + CloseButtonTop});
}
