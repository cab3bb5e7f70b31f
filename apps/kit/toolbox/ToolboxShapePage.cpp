/*
 * Builds a page from a fill colour control and a No Fill control and passes the colours chosen
 * there to the owner. A new colour, transparent or not, goes through colorPickerSetColor, which
 * tells the owner first and then repaints the fill control. The toolbox given by setDelegate
 * decides whether the controls are enabled and shows the picker, so without it a refresh disables
 * both controls and a press on the fill control does nothing.
 */
#include "apps/kit/toolbox/ToolboxShapePage.h"

#include <cstring>

#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/toolbox/ToolboxColorControl.h"
#include "platform/controls/PfBars.h"

pf::Ref<ToolboxShapePage> ToolboxShapePage::create(ToolboxShapeProtocol* owner)
{
    pf::Ref<ToolboxShapePage> v = pf::View::create<ToolboxShapePage>(pg::Rect{});
    v->setIdentifier("shape page");
    v->m_owner = owner;
    v->m_fillControl = ToolboxColorControl::create({UIImageExtensions::imageNamed("Shape_Fill_Icon_Mask.png", gSharedResBundle)},
                                                   {UIImageExtensions::imageNamed("Shape_Fill_Icon.png", gSharedResBundle)});
    v->m_fillControl->setIdentifier("fill");
    // The handler receives the page as its target argument and captures nothing, so the closure
    // itself holds no reference to the page.
    v->m_fillControl->addTarget(v, "setShapeColor",
                                [](pf::Object& t, pf::Control&, pf::Event*) {
                                    static_cast<ToolboxShapePage&>(t).setShapeColorPressed();
                                },
                                pf::ControlEventValueChanged);
    v->addSubview(v->m_fillControl);
    v->m_noFillButton = pf::make<pf::SegmentedControl>();
    v->m_noFillButton->insertSegmentWithImage(GuiUtilities::GetImageForString(ZVSharedLocalizedString(u"No Fill")), 0);
    v->m_noFillButton->setMomentary(true);
    v->m_noFillButton->setIdentifier("no fill");
    v->m_noFillButton->addTarget(v, "setShapeTransparentColor",
                                 [](pf::Object& t, pf::Control&, pf::Event*) {
                                     static_cast<ToolboxShapePage&>(t).setShapeTransparentColor();
                                 },
                                 pf::ControlEventValueChanged);
    v->addSubview(v->m_noFillButton);
    return v;
}

ToolboxShapePage::~ToolboxShapePage()
{
    // The picker may outlive the page: it forgets it.
    if (pf::Ref<ToolboxColorPicker> p = fillColorPicker())
        p->setColorPickerDelegate(nullptr);
}

pf::Ref<ToolboxColorPicker> ToolboxShapePage::fillColorPicker() const
{
    // The cast is sound because setShapeColorPressed stores nothing but a ToolboxColorPicker here;
    // an expired reference gives null.
    return std::static_pointer_cast<ToolboxColorPicker>(m_fillColorPicker.lock());
}

std::u16string ToolboxShapePage::title()
{
    return ZVSharedLocalizedString(u"Shape");
}

bool ToolboxShapePage::responds(const char* selector) const
{
    return std::strcmp(selector, "fullSize") == 0 || std::strcmp(selector, "documentSelectionChanged") == 0 ||
           std::strcmp(selector, "fullSizeItemHidden") == 0;
}

void ToolboxShapePage::layoutSubviews()
{
    const double w = frame().w;
    m_fillControl->setFrame(pg::Rect{0, 0, 73, 44});
    // Flush with the right edge: at width 320 it spans 168 to 320.
    m_noFillButton->setFrame(pg::Rect{w - 152, 0, 152, 44});
}

void ToolboxShapePage::documentSelectionChanged()
{
    // The calls to the toolbox and the owner may drop the last outside reference to the page; this
    // one keeps the members valid until the return.
    pf::Ref<pf::Object> keep = shared_from_this();
    const bool fillable = m_toolbox && m_toolbox->fillableSelectionAvailable();
    m_fillControl->setEnabled(fillable);
    m_noFillButton->setEnabled(fillable);
    m_fillControl->setAlpha(fillable ? 1 : 0.3);
    m_noFillButton->setAlpha(fillable ? 1 : 0.3);
    // The colour is read afresh from the owner. With nothing to fill, full-size mode is left only
    // if this page's own picker is alive, so an item opened elsewhere stays.
    if (fillable)
        m_fillControl->setColorForSegmentAtIndex(colorPickerCurrentColor(), 0);
    else if (fillColorPicker() && m_toolbox)
        m_toolbox->exitFullSizeMode(true);
}

void ToolboxShapePage::fullSizeItemHidden()
{
    // A picker that lives on after being hidden must not count as open in the next refresh.
    m_fillColorPicker.reset();
}

std::optional<pf::Color> ToolboxShapePage::colorPickerCurrentColor()
{
    return m_owner ? m_owner->shapeColor() : std::nullopt;
}

void ToolboxShapePage::colorPickerSetColor(const pf::Color& colour)
{
    if (!m_owner)
        return;
    pf::Ref<pf::Object> keep = shared_from_this();
    m_owner->setShapeColor(colour);
    m_fillControl->setColorForSegmentAtIndex(colour, 0);
}

void ToolboxShapePage::setShapeColorPressed()
{
    if (!m_toolbox)
        return;
    pf::Ref<pf::Object> keep = shared_from_this();
    pf::Ref<ToolboxColorPicker> picker = ToolboxColorPicker::create(this, 2);
    picker->setTitle(ZVSharedLocalizedString(u"Shape Color"));
    // Only a weak reference is kept: if the toolbox refuses the item and nothing else holds it,
    // the picker goes with the local variable and fillColorPicker() gives null again.
    m_fillColorPicker = picker;
    m_toolbox->displayFullSizeItem(picker);
}

void ToolboxShapePage::setShapeTransparentColor()
{
    colorPickerSetColor(pf::Color::white(0, 0));
}
