/*
 * Passes each press on the page to a model that it points to but does not own. A colour change
 * makes a round trip: the handler tells the model, then refreshFill() asks it for the cell's
 * colour again, so the segment shows what the model kept and not what was pressed. The colour grid
 * is opened through the toolbox and comes back through colorPickerSetColor(). The number-format
 * caption is drawn into an image fitted to the button's width, so the frames have to be set before
 * it.
 */
#include "apps/spreadsheet/panels/ToolboxCellPage.h"

#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/kit/toolbox/ToolboxColorControl.h"
#include "apps/kit/toolbox/ToolboxPageResources.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfWindow.h"

#include <cmath>
#include <cstring>

// The page starts with an empty rectangle, and its controls get their frames in layoutSubviews().
// Each control is given the page itself as target, so the static_cast in its handler goes back to
// the type that was registered.
pf::Ref<ToolboxCellPage> ToolboxCellPage::create(ToolboxCellProtocol* model)
{
    pf::Ref<ToolboxCellPage> v = pf::View::create<ToolboxCellPage>(pg::Rect{});
    v->setIdentifier("cell page");
    v->m_model = model;

    v->m_fill = ToolboxColorControl::create({toolboxres::image("Shape_Fill_Icon_Mask.png")},
                                            {toolboxres::image("Shape_Fill_Icon.png")});
    v->m_fill->setIdentifier("fill colour");
    v->m_fill->addTarget(v, "setCellColor:",
                         [](pf::Object& t, pf::Control&, pf::Event*) {
                             static_cast<ToolboxCellPage&>(t).setCellColorPressed();
                         },
                         pf::ControlEventValueChanged);
    v->addSubview(v->m_fill);

    v->m_noFill = pf::make<pf::SegmentedControl>();
    v->m_noFill->insertSegmentWithImage(GuiUtilities::GetImageForString(toolboxres::text(u"No Fill")), 0);
    v->m_noFill->setMomentary(true);
    v->m_noFill->setIdentifier("no fill");
    v->m_noFill->addTarget(v, "setCellTransparentColor:",
                           [](pf::Object& t, pf::Control&, pf::Event*) {
                               static_cast<ToolboxCellPage&>(t).setCellTransparentColor();
                           },
                           pf::ControlEventValueChanged);
    v->addSubview(v->m_noFill);

    v->m_numberFormatButton = pf::Button::buttonWithType(pf::Button::Type::Custom);
    v->m_numberFormatButton->setIdentifier("number format");
    v->m_numberFormatButton->setBackgroundImage(toolboxres::stretchable("Gray_Rounded_Rectangle_Btn.png", 22, 0),
                                                pf::ControlStateNormal);
    v->m_numberFormatButton->setBackgroundImage(
        toolboxres::stretchable("Gray_Rounded_Rectangle_Btn_Pressed.png", 22, 0), pf::ControlStateHighlighted);
    v->m_numberFormatButton->addTarget(v, "buttonNumberFormatPressed:",
                                       [](pf::Object& t, pf::Control&, pf::Event*) {
                                           static_cast<ToolboxCellPage&>(t).buttonNumberFormatPressed();
                                       },
                                       pf::ControlEventTouchUpInside);
    v->addSubview(v->m_numberFormatButton);
    return v;
}

ToolboxCellPage::~ToolboxCellPage()
{
    // A colour grid that outlives the page forgets it.
    if (pf::Ref<ToolboxColorPicker> p = colorPicker())
        p->setColorPickerDelegate(nullptr);
    if (m_fill)
        m_fill->removeFromSuperview();
    if (m_noFill)
        m_noFill->removeFromSuperview();
}

pf::Ref<ToolboxColorPicker> ToolboxCellPage::colorPicker() const
{
    // The page holds the grid weakly and does not keep a closed one alive. The result is null
    // before the first press and after the grid has been destroyed.
    return std::dynamic_pointer_cast<ToolboxColorPicker>(m_picker.lock());
}

std::u16string ToolboxCellPage::title()
{
    return toolboxres::text(u"Cell");
}

bool ToolboxCellPage::responds(const char* selector) const
{
    // Only these two names give true; any other selector, a misspelt one included, is reported as
    // not supported.
    return std::strcmp(selector, "fullSize") == 0 || std::strcmp(selector, "documentSelectionChanged") == 0;
}

void ToolboxCellPage::layoutSubviews()
{
    pf::View::layoutSubviews();
    const pg::Rect b = bounds();
    m_fill->setFrame(pg::Rect{0, 0, 73, 44});
    // With a width of 320 this segment runs from 168 to 320, clear of the fill segment, which ends
    // at 73. The two need 73 + 152 = 225 to fit side by side.
    m_noFill->setFrame(pg::Rect{b.w - 152, 0, 152, 44});
    m_numberFormatButton->setFrame(pg::Rect{0, 44 + 15, b.w, 44});
    // Has to follow the button's setFrame(), because the image is fitted to the width the button
    // has at this moment.
    updateTitleNumberFormatButton();
}

void ToolboxCellPage::documentSelectionChanged()
{
    // Holds the page until the end of the method, even if a call into the model drops the last
    // other reference to it.
    pf::Ref<pf::Object> keep = shared_from_this();
    refreshFill();
    updateTitleNumberFormatButton();
}

void ToolboxCellPage::refreshFill()
{
    // Without a model, or for a cell without a fill, this is nullopt, which replaces an earlier
    // colour like any other value.
    m_shownFill = colorPickerCurrentColor();
    m_fill->setColorForSegmentAtIndex(m_shownFill, 0);
}

std::optional<pf::Color> ToolboxCellPage::colorPickerCurrentColor()
{
    return m_model ? m_model->cellColor() : std::nullopt;
}

void ToolboxCellPage::colorPickerSetColor(const pf::Color& colour)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (m_model)
        m_model->setCellColor(colour);
    refreshFill();
}

void ToolboxCellPage::setCellColorPressed()
{
    // Without a toolbox there is nowhere to show a grid, so none is made.
    if (!m_toolbox)
        return;
    pf::Ref<pf::Object> keep = shared_from_this();
    // Mode 2 is used when there is no model or the model does not name the selector; it equals the
    // default of cellColorMode().
    const int mode = m_model && m_model->responds("cellColorMode") ? m_model->cellColorMode() : 2;
    pf::Ref<ToolboxColorPicker> picker = ToolboxColorPicker::create(this, mode);
    picker->setTitle(toolboxres::text(u"Cell Color"));
    // The member is only a weak reference, so the local one has to keep the grid alive until the
    // toolbox has been given it.
    m_picker = picker;
    m_toolbox->displayFullSizeItem(picker);
}

void ToolboxCellPage::setCellTransparentColor()
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (m_model)
        m_model->setCellTransparent();
    refreshFill();
}

void ToolboxCellPage::buttonNumberFormatPressed()
{
    if (m_model)
        m_model->showNumberFormatDialog();
}

std::u16string ToolboxCellPage::numberFormatButtonName()
{
    return toolboxres::text(u"Number Format:");
}

void ToolboxCellPage::updateTitleNumberFormatButton()
{
    if (!m_model)
        return;
    // A button that has no width yet gives 0 - 10 = -10, for which no image is made.
    pf::ImageRef image = getImageForCaption(numberFormatButtonName(), m_model->numberFormat(), kButtonFontSize,
                                            kButtonFontSize, m_numberFormatButton->frame().w - 10);
    // On null the button keeps the image it had.
    if (image)
        m_numberFormatButton->setImage(image, pf::ControlStateNormal);
}

pf::ImageRef ToolboxCellPage::getImageForCaption(const std::u16string& caption, const std::u16string& text,
                                                 double captionFontSize, double textFontSize, double maxWidth,
                                                 pf::Size* fitted)
{
    // Written as a negation so that NaN is turned away too. On this path fitted is left unwritten.
    if (!(maxWidth > 0))
        return nullptr;
    pf::Font captionFont = pf::Font::systemFontOfSize(captionFontSize);
    pf::Font textFont = pf::Font::boldSystemFontOfSize(textFontSize);
    pf::Size c{}, t{};
    double width = 0, measuredCaption = captionFontSize, measuredText = textFontSize;
    for (;;)
    {
        // The sizes of this pass are saved because the caption can be lowered just before the text
        // size stops the loop. From caption 16 and text 10, the pass at 8 and 2 lowers the caption
        // to 7 and then stops; 8 and 2 are what was measured, and so what is drawn and reported.
        measuredCaption = captionFontSize;
        measuredText = textFontSize;
        captionFont = pf::Font::systemFontOfSize(captionFontSize);
        textFont = pf::Font::boldSystemFontOfSize(textFontSize);
        c = pf::TextDrawing::measure(caption, captionFont, INFINITY, pf::LineBreakMode::WordWrap);
        t = pf::TextDrawing::measure(text, textFont, INFINITY, pf::LineBreakMode::WordWrap);
        width = c.w + kCaptionGap + t.w;
        // A width equal to the limit still goes round again: 200 + 3 + 107 = 310 does not pass for
        // a maxWidth of 310.
        if (width < maxWidth)
            break;
        // One point smaller each, until a size would reach 1.
        if (captionFontSize - 1 <= 1)
            break;
        captionFontSize -= 1;
        if (textFontSize - 1 <= 1)
            break;
        textFontSize -= 1;
    }
    if (fitted)
        *fitted = pf::Size{measuredCaption, measuredText};
    // begin() stands last, so a context is opened only for a real size and this return leaves none
    // open. If the loop stopped at its smallest sizes, the width can still be maxWidth or more,
    // and the image is made that wide.
    if (!(width > 0) || !(c.h > 0) || !pf::ImageContext::begin(pf::Size{width, c.h}, false, pf::Screen::main().scale()))
        return nullptr;
    if (pg::Context* ctx = pg::currentContext())
    {
        const pf::Color black{0, 0, 0, 1};
        pf::TextDrawing::draw(*ctx, caption, pg::Rect{0, 0, c.w, c.h}, captionFont, black,
                              pf::LineBreakMode::WordWrap, pf::TextAlignment::Left);
        pf::TextDrawing::draw(*ctx, text, pg::Rect{c.w + kCaptionGap, 0, t.w, t.h}, textFont, black,
                              pf::LineBreakMode::WordWrap, pf::TextAlignment::Left);
    }
    // The image has to be taken before end() closes the context. Both calls are reached even when
    // there was no context to draw in, which keeps begin() and end() paired.
    pf::ImageRef image = pf::ImageContext::imageFromCurrentContext();
    pf::ImageContext::end();
    return image;
}
