#pragma once
// The font table of a conversion: typefaces are numbered in the order they
// are first met while the presentation is read in .ppt terms, and written
// in that order as the document's font entities and the engine font table.
#include <cstdint>
#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "foundation/engine/zvstring.h"
#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace PZX_Engine { class PZX_TextFont; class PZX_ColorSpec; class PZX_FontScheme; }
namespace PZX_Engine_Conv {

using PZX_Engine::PZX_Base;

class PptFontInfoProvider : public PZX_Base
{
public:
    virtual const zvstring& GetFaceName() const = 0;
};

// Keeps only the typeface of the font it was made from.
class PptFontInfoProviderImpl : public PptFontInfoProvider
{
public:
    explicit PptFontInfoProviderImpl(const PZX_Engine::PZX_TextFont& font);
    const zvstring& GetFaceName() const override { return m_typeface; }

private:
    zvstring m_typeface;
};

class PptFontCollectionInfoProvider : public PZX_Base
{
public:
    virtual uint32_t GetFontsCount() const = 0;
    // The index is not checked.
    virtual const PptFontInfoProvider& GetFont(uint32_t index) const = 0;
};

class PptFontCollectionInfoProviderImpl : public PptFontCollectionInfoProvider
{
public:
    uint32_t GetFontsCount() const override { return static_cast<uint32_t>(m_fonts.size()); }
    const PptFontInfoProvider& GetFont(uint32_t index) const override { return *m_fonts[index]; }
    void Append(const boost::shared_ptr<PptFontInfoProviderImpl>& font) { m_fonts.push_back(font); }

private:
    std::vector<boost::shared_ptr<PptFontInfoProviderImpl>> m_fonts;
};

class PptFontInfoProviderBuilder : public PZX_Base
{
public:
    // The index of the font's typeface in the collection.
    virtual uint32_t Build(const PZX_Engine::PZX_TextFont& font) = 0;
    // False for a font that names no typeface here (a theme font the theme
    // leaves empty): the text then takes the font of the level it inherits
    // from.
    virtual bool Names(const PZX_Engine::PZX_TextFont& /*font*/) const { return true; }
};

// Numbers typefaces by their exact code units: the first typeface met gets
// 0, a typeface met again its earlier index (whatever its character set or
// pitch), one differing in letter case a new index. With a theme's fonts
// given, a theme font ("+mj-lt", "+mn-ea" ...: the major or minor fonts'
// Latin, East Asian or complex-script typeface) is numbered as the
// typeface it names, when the theme names one; one the theme leaves empty
// names nothing (Names).
class PptFontInfoProviderBuilderImpl : public PptFontInfoProviderBuilder
{
public:
    explicit PptFontInfoProviderBuilderImpl(PptFontCollectionInfoProviderImpl& collection) : m_collection(collection)
    {
    }
    uint32_t Build(const PZX_Engine::PZX_TextFont& font) override;
    bool Names(const PZX_Engine::PZX_TextFont& font) const override;
    uint32_t AppendFont(const zvstring& typeface, const PZX_Engine::PZX_TextFont& font);
    // The fonts theme fonts name: the theme of the page whose texts are
    // converted next (null: none; the scheme must outlive the builder).
    void SetThemeFonts(const PZX_Engine::PZX_FontScheme* scheme) { m_themeFonts = scheme; }

private:
    std::map<zvstring, uint32_t> m_indices;
    PptFontCollectionInfoProviderImpl& m_collection;
    const PZX_Engine::PZX_FontScheme* m_themeFonts = nullptr;
};

// The three font indices of a set of character properties, each optional.
class PptFonts : public PZX_Base
{
public:
    PptFonts() = default;
    PptFonts(const PptFonts& other) : PZX_Base() { *this = other; }
    // Copies each index with its presence: one the source lacks is unset.
    PptFonts& operator=(const PptFonts& other);
    // With override the other's indices win where it has them; without,
    // they fill only the indices this one lacks.
    void Merge(const PptFonts& other, bool override);

    PZ_Utils::OptionalImpl<short> typeface;
    PZ_Utils::OptionalImpl<short> ansiTypeface;
    PZ_Utils::OptionalImpl<short> eastAsianTypeface;
};

// What a shape style's font reference lends the shape's text: fonts and a
// colour of the model.
class PptFontStyleRef : public PZX_Base
{
public:
    PptFontStyleRef() = default;
    PptFontStyleRef(const PptFontStyleRef& other) : PZX_Base(), fonts(other.fonts), color(other.color) {}
    void Merge(const PptFontStyleRef& other, bool override);

    PZ_Utils::OptionalImpl<PptFonts> fonts;
    PZ_Utils::OptionalConst<const PZX_Engine::PZX_ColorSpec> color;
};

} // namespace PZX_Engine_Conv
} // namespace ORX
