/*
 * Links a table style to the theme. A themeable line, fill or font is either a direct value or a
 * reference, and a reference turns its index into an entry of the format or font scheme, or into
 * nothing when the index fits none. The wrappers clone themselves through their base type, so an
 * owner can copy one without knowing which kind it holds. Borders and style parts sit in numbered
 * slots, and the setters and getters here tie names to those numbers.
 */
#include "openxml/pptx/model/PZX_TableStyle.h"

#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Theme.h"
#include "openxml/pptx/model/PZ_UtilsCopyHelper.h"

namespace ORX {
namespace PZX_Engine {

using PZ_Utils::CopyHelper;
using PZ_Utils::OptionalConst;

template <class T>
PZX_StyleReference<T>::PZX_StyleReference(const PZX_StyleReference& other) : PZX_Base(), idx(other.idx)
{
    CopyHelper::DeepValCopy(color, other.color);
}

template <class T>
PZX_StyleReference<T>& PZX_StyleReference<T>::operator=(const PZX_StyleReference& other)
{
    if (this != &other)
    {
        idx = other.idx;
        CopyHelper::DeepValCopy(color, other.color);
    }
    return *this;
}

// The template's member bodies stand in this source file, so other units link against these two
// instances; a reference with another index type needs its own line here.
template class PZX_StyleReference<unsigned int>;
template class PZX_StyleReference<ST_FontCollectionIndexVal::Type>;

// Splits one index over two lists, both counted from one: 1 to 999 is fillStyleLst, 1001 and up is
// bgFillStyleLst. So 3 gives fillStyleLst position 2 and 1002 gives bgFillStyleLst position 1,
// while 0 and 1000 name nothing. The result is the scheme's own object, so a caller that recolours
// it must clone it first, as FillOf does.
OptionalConst<const PZX_FillProperty> PZX_FillPropsStyleRef::GetFillProperty(const PZX_FormatScheme& scheme) const
{
    const PZ_Utils::StlCollectionWrapper<std::vector, PZX_FillProperty>* list;
    unsigned int position;
    if (idx >= 1 && idx <= 999)
    {
        list = &scheme.fillStyleLst;
        position = idx - 1;
    }
    else if (idx <= 1000)
        return {};
    else
    {
        list = &scheme.bgFillStyleLst;
        position = idx - 1001;
    }
    // The index is not tied to the list's length, so one past the end must yield nothing instead
    // of reaching Get.
    if (position >= list->GetCount())
        return {};
    return &list->Get(position);
}

// Counts from one, so idx 2 is Get(1). Zero is turned away before the subtraction, which would
// wrap around for an unsigned index.
OptionalConst<const PZX_LineProps> PZX_LinePropsStyleRef::GetLineProps(const PZX_FormatScheme& scheme) const
{
    if (idx == 0 || idx - 1 >= scheme.lnStyleLst.GetCount())
        return {};
    return &scheme.lnStyleLst.Get(idx - 1);
}

OptionalConst<const PZX_EffectProps> PZX_EffectPropsStyleRef::GetEffectProps(const PZX_FormatScheme& scheme) const
{
    // This list holds pointers, so an entry within range can still be empty; that test must come
    // after the range check.
    if (idx == 0 || idx - 1 >= scheme.effectStyleLst.size() || !scheme.effectStyleLst[idx - 1])
        return {};
    return scheme.effectStyleLst[idx - 1].get();
}

// A value other than major or minor yields nothing, which leaves FontOf's font unset for a weaker
// part to supply.
OptionalConst<const PZX_FontCollection> PZX_FontStyleRef::GetFontCollection(const PZX_FontScheme& scheme) const
{
    switch (idx)
    {
    case ST_FontCollectionIndexVal::major: return &scheme.majorFont;
    case ST_FontCollectionIndexVal::minor: return &scheme.minorFont;
    default: return {};
    }
}

PZX_ThemeableLineProperty::PZX_ThemeableLineProperty() : line(new PZX_LineProps) {}

PZX_ThemeableLineProperty::PZX_ThemeableLineProperty(const PZX_ThemeableLineProperty& other)
    : PZX_ThemeableLineStyle()
{
    CopyHelper::DeepValCopy(line, other.line);
}

// The copy is built before reset drops what out held, so out may even own this object.
void PZX_ThemeableLineProperty::Clone(std::unique_ptr<PZX_ThemeableLineStyle>& out) const
{
    out.reset(new PZX_ThemeableLineProperty(*this));
}

PZX_ThemeableLinePropsStyleRef::PZX_ThemeableLinePropsStyleRef() : ref(new PZX_LinePropsStyleRef) {}

PZX_ThemeableLinePropsStyleRef::PZX_ThemeableLinePropsStyleRef(const PZX_ThemeableLinePropsStyleRef& other)
    : PZX_ThemeableLineStyle()
{
    // Unlike the default constructor, this one does not start with a fresh reference: an empty ref
    // in the source stays empty in the copy, which is why visitors test it.
    if (other.ref)
        ref.reset(new PZX_LinePropsStyleRef(*other.ref));
}

void PZX_ThemeableLinePropsStyleRef::Clone(std::unique_ptr<PZX_ThemeableLineStyle>& out) const
{
    out.reset(new PZX_ThemeableLinePropsStyleRef(*this));
}

PZX_ThemeableFillProperty::PZX_ThemeableFillProperty(const PZX_ThemeableFillProperty& other)
    : PZX_ThemeableFillStyle()
{
    CopyHelper::DeepValCopy(fill, other.fill);
}

void PZX_ThemeableFillProperty::Clone(std::unique_ptr<PZX_ThemeableFillStyle>& out) const
{
    out.reset(new PZX_ThemeableFillProperty(*this));
}

PZX_ThemeableFillPropsStyleRef::PZX_ThemeableFillPropsStyleRef() : ref(new PZX_FillPropsStyleRef) {}

PZX_ThemeableFillPropsStyleRef::PZX_ThemeableFillPropsStyleRef(const PZX_ThemeableFillPropsStyleRef& other)
    : PZX_ThemeableFillStyle()
{
    if (other.ref)
        ref.reset(new PZX_FillPropsStyleRef(*other.ref));
}

void PZX_ThemeableFillPropsStyleRef::Clone(std::unique_ptr<PZX_ThemeableFillStyle>& out) const
{
    out.reset(new PZX_ThemeableFillPropsStyleRef(*this));
}

PZX_ThemeableFontCollection::PZX_ThemeableFontCollection() : font(new PZX_FontCollection) {}

PZX_ThemeableFontCollection::PZX_ThemeableFontCollection(const PZX_ThemeableFontCollection& other)
    : PZX_ThemeableFontStyle()
{
    if (other.font)
        font.reset(new PZX_FontCollection(*other.font));
}

void PZX_ThemeableFontCollection::Clone(std::unique_ptr<PZX_ThemeableFontStyle>& out) const
{
    out.reset(new PZX_ThemeableFontCollection(*this));
}

PZX_ThemeableFontRef::PZX_ThemeableFontRef() : ref(new PZX_FontStyleRef) {}

PZX_ThemeableFontRef::PZX_ThemeableFontRef(const PZX_ThemeableFontRef& other) : PZX_ThemeableFontStyle()
{
    if (other.ref)
        ref.reset(new PZX_FontStyleRef(*other.ref));
}

void PZX_ThemeableFontRef::Clone(std::unique_ptr<PZX_ThemeableFontStyle>& out) const
{
    out.reset(new PZX_ThemeableFontRef(*this));
}

// Readers fetch the sides by these same numbers, such as 3 for left and 6 for top, so renumbering
// one means changing the retriever's Merge as well.
void PZX_TableCellBorderStyle::SetBottom(const Side& v) { members.Put<0>(v); }
void PZX_TableCellBorderStyle::SetInsideH(const Side& v) { members.Put<1>(v); }
void PZX_TableCellBorderStyle::SetInsideV(const Side& v) { members.Put<2>(v); }
void PZX_TableCellBorderStyle::SetLeft(const Side& v) { members.Put<3>(v); }
void PZX_TableCellBorderStyle::SetRight(const Side& v) { members.Put<4>(v); }
void PZX_TableCellBorderStyle::SetTl2br(const Side& v) { members.Put<5>(v); }
void PZX_TableCellBorderStyle::SetTop(const Side& v) { members.Put<6>(v); }
void PZX_TableCellBorderStyle::SetTr2bl(const Side& v) { members.Put<7>(v); }

// PrvGet takes its number as a template argument, so the switch maps a run-time member to a
// compile-time slot. These numbers are the style's own: wholeTbl is 12 here but 0 in the
// retriever's StyleId.
const PZX_TablePartStyle* PZX_TableStyle::GetPart(OptionalMembers member) const
{
    const boost::shared_ptr<PZX_TablePartStyle>* part = nullptr;
    switch (member)
    {
    case OptionalMembers::band1H: part = members.PrvGet<0>(); break;
    case OptionalMembers::band2H: part = members.PrvGet<1>(); break;
    case OptionalMembers::band1V: part = members.PrvGet<2>(); break;
    case OptionalMembers::band2V: part = members.PrvGet<3>(); break;
    case OptionalMembers::lastCol: part = members.PrvGet<4>(); break;
    case OptionalMembers::firstCol: part = members.PrvGet<5>(); break;
    case OptionalMembers::lastRow: part = members.PrvGet<6>(); break;
    case OptionalMembers::firstRow: part = members.PrvGet<7>(); break;
    case OptionalMembers::seCell: part = members.PrvGet<8>(); break;
    case OptionalMembers::swCell: part = members.PrvGet<9>(); break;
    case OptionalMembers::neCell: part = members.PrvGet<10>(); break;
    case OptionalMembers::nwCell: part = members.PrvGet<11>(); break;
    case OptionalMembers::wholeTbl: part = members.PrvGet<12>(); break;
    default: break;
    }
    // Null covers both a slot never set and one holding an empty pointer, so callers need a single
    // test.
    return part ? part->get() : nullptr;
}

// Slot 13 holds a different type from the parts, hence a getter of its own beside GetPart.
const PZX_TableBackgroundStyle* PZX_TableStyle::GetBackground() const
{
    const boost::shared_ptr<PZX_TableBackgroundStyle>* background = members.PrvGet<13>();
    return background ? background->get() : nullptr;
}

} // namespace PZX_Engine
} // namespace ORX
