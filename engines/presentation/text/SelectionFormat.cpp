/*
 * Moves formatting between the .ppt property sets and the form the controls use. Reading goes
 * through a descriptor per property into a collection that several runs can share, so differing
 * values end up mixed; a FlatteningMaster, built beforehand for one text type and level, fills in
 * what a run leaves unset. Writing goes through the same descriptors and touches only chosen
 * properties. Colours pass through one pair of conversions in both directions.
 */
#include "engines/presentation/text/SelectionFormat.h"

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/renderer/PptTextStyleResolver.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptSlideAtoms.h"

namespace iPhone {

using ORX::Core::AppliedFontFormat;
using ORX::Core::RetrievedFontFormat;

EshColor getPptColour(const PptColor& colour)
{
    EshColor out;
    // Index 3 stays a scheme reference and its stored components are ignored; index 0xFE takes the
    // RGB branch.
    if (colour.m_index < PptColor::SchemeCount)
        EshColor::schemeIndex(static_cast<uint16_t>(colour.m_index), out);
    else
        EshColor::rgb(static_cast<unsigned char>(colour.m_colour.red & 0xFF),
                      static_cast<unsigned char>(colour.m_colour.green & 0xFF),
                      static_cast<unsigned char>(colour.m_colour.blue & 0xFF), out);
    return out;
}

void setPptColour(PptColor& colour, const EshColor& value)
{
    // Built apart and assigned whole, so no component or index of the old colour survives. A
    // scheme index of 8 or more matches neither branch and keeps the index a new PptColor starts
    // with.
    PptColor stored;
    stored.m_colour = 0u;
    if (value.getKind() == EshColorType_rgb)
    {
        stored.m_colour.red = value.getRed();
        stored.m_colour.green = value.getGreen();
        stored.m_colour.blue = value.getBlue();
        stored.m_index = PptColor::Explicit;
    }
    else if (value.getKind() == EshColorType_schemeIndex && value.getSchemeIndex() < PptColor::SchemeCount)
        stored.m_index = value.getSchemeIndex();
    colour = stored;
}

void ColorCharProperty::set(const Type& value) const
{
    setPptColour(m_set.m_colour, value);
    // Without this bit present() stays false and readers would take the master's colour instead.
    m_set.m_attributeMask = static_cast<uint16_t>(m_set.m_attributeMask | PptCharProperty::ColourDefined);
}

void ParaBulletColorProperty::set(const Type& value) const
{
    setPptColour(m_set.m_bulletColour, value);
    // BulletHasColour goes into the mask and into the flags, while present() tests
    // BulletColourDefined alone.
    m_set.m_mask |= PptParaProperty::BulletColourDefined | PptParaProperty::BulletHasColour;
    m_set.m_bulletFlags = static_cast<uint16_t>(m_set.m_bulletFlags | PptParaProperty::BulletHasColour);
}

FlatteningMaster::FlatteningMaster(const ORX::PZEngine::PZ_Presentation& presentation,
                                   const ORX::PZEngine::PZ_Slide& slide, PptTextType type, unsigned short level)
{
    // A missing slide atom, or one of another type, gives master id 0.
    const PptSlideAtom* atom = dynamic_cast<const PptSlideAtom*>(slide.GetSlideAtom());
    const uint32_t masterId = atom ? static_cast<uint32_t>(atom->m_masterId) : 0;
    PptObjectFactory factory;
    factory.init();
    // The resolver and its factory last only for this constructor; the two filled property sets
    // are kept and not resolved again later.
    ORX::PZEngine::Renderer::PptTextStyleResolver resolver(presentation, factory);
    resolver.reset();
    resolver.applyDefaults(m_paraProperties, type, level, masterId);
    resolver.applyDefaults(m_charProperties, type, level, masterId);
}

namespace {

template <class P, class Set>
void collect(ORX::Core::FormatValues<typename P::Type>& out, Set& properties, Set* master)
{
    // If one run is bold and the next leaves bold unset, a bold master makes both collect true;
    // without a master, true and nothing are collected.
    if (master)
        getFlattenedProperty(out, P(properties), P(*master));
    else
        getProperty(out, P(properties));
}

} // namespace

// Adds to what out already holds, so each new selection needs a fresh one.
void getCharacterFontFormat(PptCharProperty& properties, RetrievedFontFormat& out, unsigned int,
                            FlatteningMaster* master)
{
    PptCharProperty* m = master ? &master->m_charProperties : nullptr;
    collect<BoldCharProperty>(out.bold, properties, m);
    collect<ItalicCharProperty>(out.italic, properties, m);
    collect<UnderlineCharProperty>(out.underline, properties, m);
    collect<CharBaselineOffsetProperty>(out.baselineOffset, properties, m);
    collect<FontIndexProperty>(out.fontIndex, properties, m);
    collect<FontSizeProperty>(out.fontSize, properties, m);
    collect<ColorCharProperty>(out.colour, properties, m);
}

void getParagraphFontFormat(PptParaProperty& properties, RetrievedFontFormat& out, unsigned int,
                            FlatteningMaster* master)
{
    PptParaProperty* m = master ? &master->m_paraProperties : nullptr;
    collect<ParaAligmentProperty>(out.alignment, properties, m);
    collect<ParaLineSpacingProperty>(out.lineSpacing, properties, m);
    collect<ParaBeforeSpacingProperty>(out.spaceBefore, properties, m);
    collect<ParaAfterSpacingProperty>(out.spaceAfter, properties, m);
    collect<ParaBulletColorProperty>(out.bulletColour, properties, m);
}

// A chosen false is written like any other value: it turns bold off, whereas an absent choice
// leaves bold as it was.
void setCharacterFontFormat(const AppliedFontFormat& in, PptCharProperty& properties)
{
    setProperty(in.bold, BoldCharProperty(properties));
    setProperty(in.italic, ItalicCharProperty(properties));
    setProperty(in.underline, UnderlineCharProperty(properties));
    setProperty(in.baselineOffset, CharBaselineOffsetProperty(properties));
    setProperty(in.fontIndex, FontIndexProperty(properties));
    setProperty(in.fontSize, FontSizeProperty(properties));
    setProperty(in.colour, ColorCharProperty(properties));
}

void setParagraphFontFormat(const AppliedFontFormat& in, PptParaProperty& properties)
{
    setProperty(in.alignment, ParaAligmentProperty(properties));
    setProperty(in.lineSpacing, ParaLineSpacingProperty(properties));
    // Spacing is unsigned here but sign-extended when read: a stored -12 arrives as 4294967284,
    // and the cast in set() turns it back into -12.
    setProperty(in.spaceBefore, ParaBeforeSpacingProperty(properties));
    setProperty(in.spaceAfter, ParaAfterSpacingProperty(properties));
    setProperty(in.bulletColour, ParaBulletColorProperty(properties));
}

} // namespace iPhone
