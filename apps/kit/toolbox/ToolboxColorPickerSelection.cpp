/*
 * Draws and animates the highlight that slides between the cells of a colour grid: a frame on top,
 * the chosen colour's swatch below it, and swatches of earlier colours at the bottom. A placement
 * on a hidden frame is immediate; on a visible one the old colour moves to a new pooled layer and
 * three slides start together. Layers and animations refer to SelectionLayer objects by serial
 * number, which drawing and the stop callback look up. createWithLayer has to come first, since
 * sizing, showing and placing use its two layers without a null test.
 */
#include "apps/kit/toolbox/ToolboxColorPickerSelection.h"

#include <algorithm>
#include <cmath>

#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfWindow.h"

const char* const SelectionLayerInstanceKey = "SelectionLayerInstanceKey";
const char* const PreviousSelectionLayerKey = "PreviousSelectionLayerKey";

namespace {

const double kSlideDuration = 0.2;

// Counts up from 1, so 0 is never given out. The counter has no lock, so layers are to be made on
// one thread.
uint64_t nextSerial()
{
    static uint64_t serial = 0;
    return ++serial;
}

// Hears the frame's slide stop for the selection object without keeping it
// alive (an animation keeps its delegate).
class SelectionAnimationDelegate : public pf::AnimationDelegate
{
public:
    explicit SelectionAnimationDelegate(pf::Weak<pf::Object> s) : selection(std::move(s)) {}
    void animationDidStopFinished(pf::Animation& animation, bool finished) override
    {
        // The lock gives null once the selection object is being destroyed, so a late stop does
        // nothing.
        if (pf::Ref<pf::Object> s = selection.lock())
            static_cast<ToolboxColorPickerSelection&>(*s).animationDidStopFinished(animation, finished);
    }
    pf::Weak<pf::Object> selection;
};

pf::Ref<pf::Animation> positionAnimation(pg::Point from, pg::Point to)
{
    pf::Ref<pf::BasicAnimation> a = pf::BasicAnimation::withKeyPath("position");
    a->setFromValue(pf::AnimationValue::of(from));
    a->setToValue(pf::AnimationValue::of(to));
    return a;
}

// A group of 0.2 s, ease-out: its animations run its duration at its pace.
pf::Ref<pf::AnimationGroup> slideGroup(std::vector<pf::Ref<pf::Animation>> animations)
{
    pf::Ref<pf::AnimationGroup> g = pf::AnimationGroup::create();
    g->setAnimations(std::move(animations));
    g->setDuration(kSlideDuration);
    g->setTimingFunction(pf::TimingFunction::named(pf::TimingFunction::Name::EaseOut));
    return g;
}

} // namespace

SelectionLayer::SelectionLayer(pf::LayerDelegate* delegate) : m_layer(pf::Layer::create()), m_serial(nextSerial())
{
    m_layer->setDelegate(delegate);
    m_layer->setValueForKey(SelectionLayerInstanceKey, pf::Value(int64_t(m_serial)));
}

SelectionLayer::~SelectionLayer()
{
    // The parent may still hold the layer when this object goes, so the raw delegate pointer is
    // cleared before the layer is taken out.
    m_layer->setDelegate(nullptr);
    m_layer->removeFromSuperlayer();
}

void SelectionLayer::reset()
{
    // Without delegate and serial the layer can neither call back nor be matched to its owner. It
    // stays in its parent: taking it out is left to the caller or the destructor.
    m_layer->setDelegate(nullptr);
    m_layer->setValueForKey(SelectionLayerInstanceKey, pf::Value());
    m_layer->removeAllAnimations();
}

pf::Ref<ToolboxColorPickerSelection> ToolboxColorPickerSelection::createWithLayer(pf::Layer& parent)
{
    pf::Ref<ToolboxColorPickerSelection> s = pf::make<ToolboxColorPickerSelection>();
    // Made here and not in the constructor, because the weak reference needs an object that is
    // already shared.
    s->m_animationDelegate = std::make_shared<SelectionAnimationDelegate>(s);
    s->m_frameImage = UIImageExtensions::imageNamed("Color_Picker_Activated_Cell.png", gSharedResBundle);
    s->m_maskImage = UIImageExtensions::imageNamed("Color_Picker_Activated_Cell_Mask.png", gSharedResBundle);
    // A missing frame image gives 0 x 0 bounds; setSize can still set them later.
    const pf::Size size = s->m_frameImage ? s->m_frameImage->size() : pf::Size{0, 0};
    const double scale = pf::Screen::main().scale();
    s->m_selectionLayer = pf::make<SelectionLayer>(s.get());
    s->m_backgroundLayer = pf::make<SelectionLayer>(s.get());
    for (const pf::Ref<SelectionLayer>& l : {s->m_selectionLayer, s->m_backgroundLayer})
    {
        l->layer()->setBounds(pg::Rect{0, 0, size.w, size.h});
        // Hidden also means that nothing is placed yet: setPositionAndColor tests it to choose
        // between placing and sliding.
        l->layer()->setHidden(true);
        l->layer()->setContentsScale(scale);
    }
    parent.addSublayer(s->m_selectionLayer->layer());
    // The frame has to be in the parent already, as it is the reference for inserting the swatch
    // below it.
    parent.insertSublayerBelow(s->m_backgroundLayer->layer(), s->m_selectionLayer->layer().get());
    return s;
}

ToolboxColorPickerSelection::~ToolboxColorPickerSelection()
{
    // The layers hold a raw pointer to this object, so it is cleared while both exist. Stops set
    // off here find the weak reference expired and so cannot erase from m_pool during the loop.
    for (const pf::Ref<SelectionLayer>& l : m_pool)
        l->reset();
    m_pool.clear();
    for (const pf::Ref<SelectionLayer>& l : {m_selectionLayer, m_backgroundLayer})
        if (l)
            l->reset();
}

void ToolboxColorPickerSelection::loadImages(pf::Size size)
{
    // Stretched from the named image each time, not from the last result, so repeated size changes
    // do not add up their distortion.
    m_frameImage = UIImageExtensions::stretchImageToSize(
        UIImageExtensions::imageNamed("Color_Picker_Activated_Cell.png", gSharedResBundle), size);
    m_maskImage = UIImageExtensions::stretchImageToSize(
        UIImageExtensions::imageNamed("Color_Picker_Activated_Cell_Mask.png", gSharedResBundle), size);
}

void ToolboxColorPickerSelection::setSize(pf::Size size)
{
    // For example, 45.7 x 30.2 becomes 45 x 30. The frame's position is read before the bounds
    // change and then given to both layers, which keeps them aligned.
    const double w = std::trunc(size.w), h = std::trunc(size.h);
    const pg::Point at = m_selectionLayer->layer()->position();
    for (const pf::Ref<SelectionLayer>& l : {m_selectionLayer, m_backgroundLayer})
    {
        l->layer()->setBounds(pg::Rect{0, 0, w, h});
        l->layer()->setPosition(at);
    }
    // A side under one point truncates to 0; the former images are then kept.
    if (w > 0 && h > 0)
        loadImages(pf::Size{w, h});
    m_selectionLayer->layer()->setNeedsDisplay();
    m_backgroundLayer->layer()->setNeedsDisplay();
}

void ToolboxColorPickerSelection::showSelection(bool show)
{
    m_selectionLayer->layer()->setHidden(!show);
    m_backgroundLayer->layer()->setHidden(!show);
    if (show)
        return;
    for (const pf::Ref<SelectionLayer>& l : m_pool)
    {
        // Without its serial a pooled layer is not found by selectionLayerOf, so drawLayer
        // declines it. Its own slide has no delegate, so stopping it cannot change m_pool inside
        // this loop.
        l->layer()->setValueForKey(SelectionLayerInstanceKey, pf::Value());
        l->layer()->removeAllAnimations();
        // A swatch still sliding out would otherwise stay on screen, at the
        // end of its slide, with the colour chosen before.
        l->layer()->setHidden(true);
    }
    pf::Layer& frame = *m_selectionLayer->layer();
    // The serial is cleared before the slide is stopped, so that animationDidStopFinished returns
    // at its null test instead of looking for a pooled swatch.
    if (pf::Ref<pf::Animation> slide = frame.animationForKey("pos1Animation"))
        if (!slide->valueForKey(PreviousSelectionLayerKey).isNull())
            slide->setValueForKey(PreviousSelectionLayerKey, pf::Value());
    frame.removeAllAnimations();
}

void ToolboxColorPickerSelection::setPositionAndColor(pg::Point point, const pf::Color& colour)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    pf::Layer& frame = *m_selectionLayer->layer();
    pf::Layer& swatch = *m_backgroundLayer->layer();
    if (frame.isHidden())
    {
        frame.setPosition(point);
        swatch.setPosition(point);
        m_backgroundLayer->setColor(colour);
        frame.setNeedsDisplay();
        swatch.setNeedsDisplay();
        showSelection(true);
        return;
    }
    // This loop only hides. Stopping the frame's slide can erase from m_pool, so that has to wait
    // until the loop is over.
    for (const pf::Ref<SelectionLayer>& l : m_pool)
        l->layer()->setHidden(true);
    // Stopping the frame's slide discards the swatch it carries.
    frame.removeAllAnimations();
    swatch.removeAllAnimations();
    // This is the end point of the last placement, not the point reached on screen. If a slide
    // from x 20 to 60 is interrupted by a move to 100, the new one starts at 60.
    const pg::Point from = frame.position();
    pf::Ref<SelectionLayer> previous = pf::make<SelectionLayer>(this);
    // The old colour has to be copied before the background layer takes the new one below.
    previous->setColor(m_backgroundLayer->color());
    previous->layer()->setBounds(frame.bounds());
    previous->layer()->setPosition(from);
    previous->layer()->setContentsScale(frame.contentsScale());
    m_pool.push_back(previous);
    if (pf::Layer* parent = swatch.superlayer())
        parent->insertSublayerBelow(previous->layer(), &swatch);
    m_backgroundLayer->setColor(colour);

    pf::Ref<pf::AnimationGroup> group1 = slideGroup({positionAnimation(from, point)});
    group1->setDelegate(m_animationDelegate);
    // Only the frame's group has the delegate and the serial, so one stop discards one swatch.
    group1->setValueForKey(PreviousSelectionLayerKey, pf::Value(int64_t(previous->serial())));
    pf::Ref<pf::BasicAnimation> fade = pf::BasicAnimation::withKeyPath("opacity");
    fade->setFromValue(pf::AnimationValue::of(0.0));
    fade->setToValue(pf::AnimationValue::of(1.0));
    pf::Ref<pf::AnimationGroup> group2 = slideGroup({positionAnimation(from, point), fade});
    pf::Ref<pf::AnimationGroup> group3 = slideGroup({positionAnimation(from, point)});
    frame.addAnimation(group1, "pos1Animation");
    swatch.addAnimation(group2, "pos3Animation");
    previous->layer()->addAnimation(group3, "pos2Animation");

    // The layers take their final values now, so they stay at the target when the animations end.
    // actionForLayer keeps these changes from starting animations of their own.
    frame.setPosition(point);
    swatch.setPosition(point);
    previous->layer()->setPosition(point);
    swatch.setOpacity(1);
    frame.setNeedsDisplay();
    swatch.setNeedsDisplay();
    previous->layer()->setNeedsDisplay();
}

// Whether the slide finished is ignored: an interrupted slide has to give up its swatch too.
void ToolboxColorPickerSelection::animationDidStopFinished(pf::Animation& animation, bool)
{
    const pf::Value v = animation.valueForKey(PreviousSelectionLayerKey);
    if (v.isNull())
        return;
    const uint64_t serial = uint64_t(v.toInt());
    auto it = std::find_if(m_pool.begin(), m_pool.end(),
                           [serial](const pf::Ref<SelectionLayer>& l) { return l->serial() == serial; });
    if (it == m_pool.end())
        return;
    // This reference keeps the swatch alive after the erase, until its layer is reset and removed.
    pf::Ref<SelectionLayer> gone = *it;
    m_pool.erase(it);
    gone->reset();
    gone->layer()->removeFromSuperlayer();
}

SelectionLayer* ToolboxColorPickerSelection::selectionLayerOf(const pf::Layer& layer) const
{
    const pf::Value v = layer.valueForKey(SelectionLayerInstanceKey);
    if (v.isNull())
        return nullptr;
    // The two lasting layers are tried first, then the pool. A serial whose owner has left the
    // pool gives null.
    const uint64_t serial = uint64_t(v.toInt());
    for (const pf::Ref<SelectionLayer>& l : {m_selectionLayer, m_backgroundLayer})
        if (l && l->serial() == serial)
            return l.get();
    for (const pf::Ref<SelectionLayer>& l : m_pool)
        if (l->serial() == serial)
            return l.get();
    return nullptr;
}

bool ToolboxColorPickerSelection::drawLayer(pf::Layer& layer, pg::Context& c)
{
    SelectionLayer* owner = selectionLayerOf(layer);
    if (!owner)
        return false;
    const pg::Rect b = layer.bounds();
    if (owner == m_selectionLayer.get())
    {
        if (!m_frameImage)
            return false;
        m_frameImage->drawInRect(c, b);
        return true;
    }
    if (!m_maskImage || !m_maskImage->bitmap())
        return false;
    // The save and restore keep the flip and the mask clip from reaching later drawing. With
    // bounds 40 x 30 at the origin, y 0 maps to 30 and y 30 to 0. The fill then colours only what
    // the mask lets through.
    c.save();
    // The mask upright in this context, whose y points down.
    c.translateCTM(b.x, b.y + b.h);
    c.scaleCTM(1, -1);
    c.clipToMask(pg::Rect{0, 0, b.w, b.h}, m_maskImage->bitmap().get());
    c.setFillColor(owner->color().rgba());
    c.fillRect(pg::Rect{0, 0, b.w, b.h});
    c.restore();
    return true;
}

bool ToolboxColorPickerSelection::actionForLayer(pf::Layer&, const std::string&, pf::Ref<pf::Animation>& action)
{
    // True with a null action means that the question is answered and there is nothing to run.
    action = nullptr;
    return true;
}
