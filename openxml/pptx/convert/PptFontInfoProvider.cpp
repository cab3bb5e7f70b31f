/*
 * Gives each typeface a number and merges sets of such numbers. A builder resolves a theme font
 * against the scheme currently set on it, looks the resulting typeface up in its map and appends
 * it to the collection only when it is new, so map and collection grow together. The scheme
 * therefore has to be switched before the fonts of another page are built.
 */
#include "openxml/pptx/convert/PptFontInfoProvider.h"

#include "openxml/pptx/model/PZX_TextProps.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace ORX {
namespace PZX_Engine_Conv {

namespace {

// The merge rule of a value: with override the source wins where it is
// set, without it only fills an unset target.
template <class T>
void mergeValue(PZ_Utils::OptionalImpl<T>& target, const PZ_Utils::OptionalImpl<T>& source, bool override)
{
    // An unset source never clears the target, even with override.
    if (source.IsSet() && (override || !target.IsSet()))
        target = source;
}

} // namespace

PptFontInfoProviderImpl::PptFontInfoProviderImpl(const PZX_Engine::PZX_TextFont& font) : m_typeface(font.typeface) {}

namespace {

// The font of the scheme a theme font names ("+mj-lt" ... "+mn-cs"); null
// for any other typeface.
const PZX_Engine::PZX_TextFont* ThemeFont(const zvstring& typeface, const PZX_Engine::PZX_FontScheme& scheme)
{
    // For "+mn-ea" the n picks the minor fonts and the closing ea their East Asian entry. A name
    // that fails a test, such as "+mx-lt", gives null and is treated as an ordinary typeface.
    if (typeface.size() != 6 || typeface[0] != '+' || typeface[1] != 'm' || typeface[3] != '-')
        return nullptr;
    const PZX_Engine::PZX_FontCollection* fonts =
        typeface[2] == 'j' ? &scheme.majorFont : typeface[2] == 'n' ? &scheme.minorFont : nullptr;
    if (!fonts)
        return nullptr;
    const unsigned short a = typeface[4], b = typeface[5];
    if (a == 'l' && b == 't')
        return &fonts->latin;
    if (a == 'e' && b == 'a')
        return &fonts->ea;
    if (a == 'c' && b == 's')
        return &fonts->cs;
    return nullptr;
}

} // namespace

uint32_t PptFontInfoProviderBuilderImpl::Build(const PZX_Engine::PZX_TextFont& given)
{
    const PZX_Engine::PZX_TextFont* themed = m_themeFonts ? ThemeFont(given.typeface, *m_themeFonts) : nullptr;
    // When the theme's entry is empty the given font stands, so "+mj-lt" is numbered under that
    // literal name; Names lets a caller detect this beforehand.
    const PZX_Engine::PZX_TextFont& font = themed && !themed->typeface.empty() ? *themed : given;
    const auto found = m_indices.find(font.typeface);
    if (found != m_indices.end())
        return found->second;
    return AppendFont(font.typeface, font);
}

bool PptFontInfoProviderBuilderImpl::Names(const PZX_Engine::PZX_TextFont& given) const
{
    const PZX_Engine::PZX_TextFont* themed = m_themeFonts ? ThemeFont(given.typeface, *m_themeFonts) : nullptr;
    return !themed || !themed->typeface.empty();
}

uint32_t PptFontInfoProviderBuilderImpl::AppendFont(const zvstring& typeface, const PZX_Engine::PZX_TextFont& font)
{
    // Read before the append, the count is the new entry's position: with three fonts held, the
    // next gets 3.
    const uint32_t index = m_collection.GetFontsCount();
    m_collection.Append(boost::shared_ptr<PptFontInfoProviderImpl>(new PptFontInfoProviderImpl(font)));
    m_indices[typeface] = index;
    return index;
}

PptFonts& PptFonts::operator=(const PptFonts& other)
{
    typeface = other.typeface;
    ansiTypeface = other.ansiTypeface;
    eastAsianTypeface = other.eastAsianTypeface;
    return *this;
}

void PptFonts::Merge(const PptFonts& other, bool override)
{
    mergeValue(typeface, other.typeface, override);
    mergeValue(ansiTypeface, other.ansiTypeface, override);
    mergeValue(eastAsianTypeface, other.eastAsianTypeface, override);
}

void PptFontStyleRef::Merge(const PptFontStyleRef& other, bool override)
{
    if (other.fonts.IsSet())
    {
        // With both sides set the indices merge one by one, so even an override keeps an index
        // that the other lacks.
        if (!fonts.IsSet())
            fonts = other.fonts;
        else
            fonts.Get().Merge(other.fonts.Get(), override);
    }
    if (other.color.IsSet() && (override || !color.IsSet()))
        color = other.color;
}

} // namespace PZX_Engine_Conv
} // namespace ORX
