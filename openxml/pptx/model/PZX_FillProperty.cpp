/*
 * Implements copying, overlaying and defaults for the fill model. Copy constructors and
 * assignments are written out because members are held by shared_ptr: the generated ones would
 * share the pointed-to objects, so each pointer goes through Deep instead. Overlaying starts at a
 * TryMerge, which finds the kind both sides have in common and then runs that kind's Merge; fills
 * that contain a shade or a fill mode repeat the same step for it. Setters differ from copies, as
 * they keep the very object the caller passes.
 */
#include "openxml/pptx/model/PZX_FillProperty.h"

#include <algorithm>

#include "openxml/pptx/model/PZX_Blip.h"
#include "openxml/pptx/model/PZ_UtilsMergeHelper.h"
#include "openxml/pptx/model/PZ_UtilsVisitorCast.h"

namespace ORX {
namespace PZX_Engine {

using PZ_Utils::CopyHelper;
using PZ_Utils::MergeHelper;

namespace {

// A new PZX_RgbColorHex has val 0. Each call makes its own object, because a colour can be changed
// through its pointer and a shared black would then change for every owner.
boost::shared_ptr<PZX_ColorSpec> Black() { return boost::shared_ptr<PZX_ColorSpec>(new PZX_RgbColorHex); }

// The single route by which copies in this file duplicate what a shared_ptr points to. A pointer
// member added to one of these classes must be passed through it in both the copy constructor and
// the assignment.
template <class T>
boost::shared_ptr<T> Deep(const boost::shared_ptr<T>& p)
{
    return CopyHelper::DeepVal(p);
}

} // namespace

// The pointer returned is the fill's own, not a clone, so changing the colour through it changes
// the fill.
boost::shared_ptr<PZX_ColorSpec> PZX_FillProperty::GetColor(const PZX_FillProperty& fill)
{
    // The visitor-based cast gives an empty result when the fill is of another kind, which the
    // next line turns into an empty pointer.
    PZ_Utils::OptionalConst<const PZX_SolidFillProperty> solid = PZ_Utils::VisitorCast<PZX_SolidFillProperty>(fill);
    return solid ? solid->GetColorSpec() : boost::shared_ptr<PZX_ColorSpec>();
}

bool PZX_FillProperty::TryMerge(const PZX_FillProperty& src)
{
    // The || chain stops at the first kind that merges, so at most one Merge runs. A new fill kind
    // must be added here, or two fills of that kind will answer false and stay unmerged.
    return MergeHelper::TryMerge<PZX_BlipFillProperty>(*this, src) ||
           MergeHelper::TryMerge<PZX_GradientFillProperty>(*this, src) ||
           MergeHelper::TryMerge<PZX_NoFillProperty>(*this, src) ||
           MergeHelper::TryMerge<PZX_PatternFillProperty>(*this, src) ||
           MergeHelper::TryMerge<PZX_GroupFillProperty>(*this, src) ||
           MergeHelper::TryMerge<PZX_SolidFillProperty>(*this, src);
}

void PZX_LineFillProperty::Clone(std::unique_ptr<PZX_FillProperty>& out) const
{
    // The type of the local pointer selects the other Clone overload, the one PZX_LineFillKind
    // implements; passing out itself would call this function again without end. release then
    // hands the object over, so it has one owner throughout.
    std::unique_ptr<PZX_LineFillProperty> copy;
    Clone(copy);
    out.reset(copy.release());
}

PZX_SolidFillProperty::PZX_SolidFillProperty(const PZX_SolidFillProperty& other)
    : PZX_LineFillKind<PZX_SolidFillProperty>(other), m_color(Deep(other.m_color))
{
}

PZX_SolidFillProperty& PZX_SolidFillProperty::operator=(const PZX_SolidFillProperty& other)
{
    // Deep reads the old colour before the member is replaced, so assigning a fill to itself keeps
    // its value without a test for it.
    m_color = Deep(other.m_color);
    return *this;
}

// Keeps the caller's object rather than a clone. Two fills given the same pointer therefore share
// one colour until one of them is copied, merged into or set again.
void PZX_SolidFillProperty::SetColorSpec(const boost::shared_ptr<PZX_ColorSpec>& color)
{
    if (color)
        m_color = color;
    else
        AssignDefault();
}

void PZX_SolidFillProperty::AssignDefault() { m_color = Black(); }

// Needs no test for an unset colour: the constructor and SetColorSpec both see to it that a solid
// fill has one, so the source's colour wins outright, transforms included.
void PZX_SolidFillProperty::Merge(const PZX_SolidFillProperty& src) { m_color = Deep(src.m_color); }

// A stop has a colour from the start, so readers of GetColorSpec don't meet an empty pointer on a
// new stop.
PZX_GradientStop::PZX_GradientStop() : m_color(Black()) {}

PZX_GradientStop::PZX_GradientStop(const PZX_GradientStop& other)
    : PZX_Base(other), pos(other.pos), m_color(Deep(other.m_color))
{
}

PZX_GradientStop& PZX_GradientStop::operator=(const PZX_GradientStop& other)
{
    pos = other.pos;
    m_color = Deep(other.m_color);
    return *this;
}

void PZX_GradientStop::SetColorSpec(const boost::shared_ptr<PZX_ColorSpec>& color)
{
    // As with a solid fill, the passed object is shared with the caller and not cloned.
    m_color = color ? color : Black();
}

bool PZX_ShadeProperties::TryMerge(const PZX_ShadeProperties& src)
{
    // A linear and a path shade have no fields in common, so a mixed pair matches neither line and
    // gives false.
    return MergeHelper::TryMerge<PZX_LineShadeProperties>(*this, src) ||
           MergeHelper::TryMerge<PZX_PathShadeProperties>(*this, src);
}

// Fields are overlaid one by one. An object with ang 10 and scaled true, merged with a source that
// sets only ang 20, ends with ang 20 and scaled still true.
void PZX_LineShadeProperties::Merge(const PZX_LineShadeProperties& src)
{
    MergeHelper::MergeVal(ang, src.ang, true);
    MergeHelper::MergeVal(scaled, src.scaled, true);
}

PZX_PathShadeProperties::PZX_PathShadeProperties(const PZX_PathShadeProperties& other)
    : PZX_Kind(other), path(other.path), fillToRect(Deep(other.fillToRect))
{
}

// path is a plain optional and is copied by value; only the rectangle is behind a pointer and
// needs Deep.
PZX_PathShadeProperties& PZX_PathShadeProperties::operator=(const PZX_PathShadeProperties& other)
{
    path = other.path;
    fillToRect = Deep(other.fillToRect);
    return *this;
}

void PZX_PathShadeProperties::Merge(const PZX_PathShadeProperties& src)
{
    MergeHelper::MergeVal(path, src.path, true);
    MergeHelper::MergeVal(fillToRect, src.fillToRect, true);
}

bool PZX_FillModePropertyBase::TryMerge(const PZX_FillModePropertyBase& src)
{
    // Kinds are compared as for fills: stretch merges with stretch and tile with tile, otherwise
    // the answer is false.
    return MergeHelper::TryMerge<PZX_StretchFillModeProperty>(*this, src) ||
           MergeHelper::TryMerge<PZX_TileFillModeProperty>(*this, src);
}

// All six members are independent, so a source that sets only flip leaves the alignment, scales
// and offsets of this object alone.
void PZX_TileFillModeProperty::Merge(const PZX_TileFillModeProperty& src)
{
    MergeHelper::MergeVal(algn, src.algn, true);
    MergeHelper::MergeVal(flip, src.flip, true);
    MergeHelper::MergeVal(sx, src.sx, true);
    MergeHelper::MergeVal(sy, src.sy, true);
    MergeHelper::MergeVal(tx, src.tx, true);
    MergeHelper::MergeVal(ty, src.ty, true);
}

PZX_StretchFillModeProperty::PZX_StretchFillModeProperty(const PZX_StretchFillModeProperty& other)
    : PZX_Kind(other), fillRect(Deep(other.fillRect))
{
}

PZX_StretchFillModeProperty& PZX_StretchFillModeProperty::operator=(const PZX_StretchFillModeProperty& other)
{
    fillRect = Deep(other.fillRect);
    return *this;
}

void PZX_StretchFillModeProperty::Merge(const PZX_StretchFillModeProperty& src)
{
    // The rectangle is passed to MergeVal as one value; PZX_RelativeRect has no Merge of its own.
    MergeHelper::MergeVal(fillRect, src.fillRect, true);
}

PZX_GradientFillProperty::PZX_GradientFillProperty(const PZX_GradientFillProperty& other)
    : PZX_LineFillKind<PZX_GradientFillProperty>(other),
      flip(other.flip),
      rotWithShape(other.rotWithShape),
      tileRect(Deep(other.tileRect)),
      shade(Deep(other.shade))
{
    // The collection holds its stops by shared_ptr, so copying the container alone would leave
    // both gradients pointing at the same stops.
    CopyHelper::DeepValCopy(gsLst, other.gsLst);
}

PZX_GradientFillProperty& PZX_GradientFillProperty::operator=(const PZX_GradientFillProperty& other)
{
    // Needed here and not in the other assignments: DeepValCopy writes into gsLst while reading
    // other.gsLst, and on self assignment these are one container.
    if (this == &other)
        return *this;
    flip = other.flip;
    rotWithShape = other.rotWithShape;
    tileRect = Deep(other.tileRect);
    CopyHelper::DeepValCopy(gsLst, other.gsLst);
    shade = Deep(other.shade);
    return *this;
}

// Reorders the pointers and leaves the stop objects where they are. Stops at 50000 (A), 0 (B) and
// 50000 (C) become B, A, C. The comparison dereferences each entry, so the list must hold no empty
// pointer. Merge and copying don't sort, so call this when sorted stops are needed.
void PZX_GradientFillProperty::SortGradientStops()
{
    std::stable_sort(gsLst.GetContainer().begin(), gsLst.GetContainer().end(), GradientStopLess());
}

boost::shared_ptr<PZX_ShadeProperties> PZX_GradientFillProperty::GetDefaultShadeProperties()
{
    boost::shared_ptr<PZX_LineShadeProperties> shade(new PZX_LineShadeProperties);
    // Both fields are set explicitly, because a new PZX_LineShadeProperties leaves them unset,
    // which means "not given" and not 0 or false.
    shade->ang = PZ_Utils::PositiveFixedAngle(0u);
    shade->scaled = false;
    return shade;
}

void PZX_GradientFillProperty::Merge(const PZX_GradientFillProperty& src)
{
    MergeHelper::MergeVal(rotWithShape, src.rotWithShape, true);
    MergeHelper::MergeVal(flip, src.flip, true);
    MergeHelper::MergeVal(tileRect, src.tileRect, true);
    MergeHelper::MergeVal(gsLst, src.gsLst, true);
    // The shade goes through MergeBase, unlike the members above, because it is a pointer to an
    // abstract base and the two gradients may hold different shade kinds.
    MergeHelper::MergeBase(shade, src.shade);
}

// Stores the pointers as passed, without cloning and without a default: an empty colour stays
// empty here, where a solid fill would turn it into black.
PZX_PatternFillProperty::PZX_PatternFillProperty(const PZ_Utils::OptionalImpl<Type>& preset,
                                                 const boost::shared_ptr<PZX_ColorSpec>& fg,
                                                 const boost::shared_ptr<PZX_ColorSpec>& bg)
    : prst(preset), fgClr(fg), bgClr(bg)
{
}

PZX_PatternFillProperty::PZX_PatternFillProperty(const PZX_PatternFillProperty& other)
    : PZX_LineFillKind<PZX_PatternFillProperty>(other),
      prst(other.prst),
      fgClr(Deep(other.fgClr)),
      bgClr(Deep(other.bgClr))
{
}

PZX_PatternFillProperty& PZX_PatternFillProperty::operator=(const PZX_PatternFillProperty& other)
{
    prst = other.prst;
    fgClr = Deep(other.fgClr);
    bgClr = Deep(other.bgClr);
    return *this;
}

// The preset and the two colours are overlaid separately, so a source can change the pattern and
// leave this object's colours in place.
void PZX_PatternFillProperty::Merge(const PZX_PatternFillProperty& src)
{
    MergeHelper::MergeVal(prst, src.prst, true);
    MergeHelper::MergeVal(fgClr, src.fgClr, true);
    MergeHelper::MergeVal(bgClr, src.bgClr, true);
}

// The three pointers, to the picture, the source rectangle and the fill mode, are each duplicated,
// so changing the picture settings of a copy doesn't reach the original.
PZX_BlipFillProperty::PZX_BlipFillProperty(const PZX_BlipFillProperty& other)
    : PZX_FillKind<PZX_BlipFillProperty, PZX_FillProperty>(other),
      dpi(other.dpi),
      rotWithShape(other.rotWithShape),
      blip(Deep(other.blip)),
      srcRect(Deep(other.srcRect)),
      fillMode(Deep(other.fillMode))
{
}

PZX_BlipFillProperty& PZX_BlipFillProperty::operator=(const PZX_BlipFillProperty& other)
{
    dpi = other.dpi;
    rotWithShape = other.rotWithShape;
    blip = Deep(other.blip);
    srcRect = Deep(other.srcRect);
    fillMode = Deep(other.fillMode);
    return *this;
}

void PZX_BlipFillProperty::Merge(const PZX_BlipFillProperty& src)
{
    MergeHelper::MergeVal(dpi, src.dpi, true);
    MergeHelper::MergeVal(rotWithShape, src.rotWithShape, true);
    MergeHelper::MergeVal(blip, src.blip, true);
    MergeHelper::MergeVal(srcRect, src.srcRect, true);
    // A fill mode is either stretch or tile behind a base pointer, hence MergeBase, as for a
    // gradient's shade.
    MergeHelper::MergeBase(fillMode, src.fillMode);
}

PZX_ColorChangeEffect::PZX_ColorChangeEffect(const PZX_ColorChangeEffect& other)
    : PZX_Base(other), useA(other.useA), clrFrom(Deep(other.clrFrom)), clrTo(Deep(other.clrTo))
{
}

// Both colours are cloned, so later edits to the source effect don't show up here.
PZX_ColorChangeEffect& PZX_ColorChangeEffect::operator=(const PZX_ColorChangeEffect& other)
{
    useA = other.useA;
    clrFrom = Deep(other.clrFrom);
    clrTo = Deep(other.clrTo);
    return *this;
}

PZX_DuotoneEffect::PZX_DuotoneEffect(const PZX_DuotoneEffect& other)
    : PZX_Base(other), clr1(Deep(other.clr1)), clr2(Deep(other.clr2))
{
}

// Each side of the duotone gets its own clone, which matters when a phClr colour is replaced in
// one fill only.
PZX_DuotoneEffect& PZX_DuotoneEffect::operator=(const PZX_DuotoneEffect& other)
{
    clr1 = Deep(other.clr1);
    clr2 = Deep(other.clr2);
    return *this;
}

} // namespace PZX_Engine
} // namespace ORX
