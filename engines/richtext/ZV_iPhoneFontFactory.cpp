/*
 * Turns font descriptions into initialized platform fonts for one mapper. Both getFont overloads
 * go through getiPhoneFont, which checks the mapper's scale before it consults the cache, while
 * the default fonts are built anew on each call and bypass it.
 */
#include "engines/richtext/ZV_iPhoneFontFactory.h"

#include "engines/richtext/ZV_iPhoneFont.h"
#include "engines/richtext/ZV_iTwipsPixelsMapper.h"

namespace ORX {
namespace RTEngine {

ZV_iPhoneFontFactory::ZV_iPhoneFontFactory(const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper)
    : m_mapper(mapper), m_scale(mapper ? mapper->GetScaleFactor() : 1.0f), m_cache(20)
{
}

ZV_iPhoneFontFactory::~ZV_iPhoneFontFactory() {}

ORX::Smart_ptr<ZV_iPhoneFont> ZV_iPhoneFontFactory::getiPhoneFont(const ZV_FontSpec& font)
{
    // The mapper's scale can change between calls, so it is read on each request; a font cached at
    // scale 1 would measure wrongly at scale 2.
    const float scale = m_mapper ? m_mapper->GetScaleFactor() : 1.0f;
    if (scale != m_scale)
    {
        m_cache.clear();
        m_scale = scale;
    }
    bool isNew = false;
    std::shared_ptr<ORX::Smart_ptr<ZV_iPhoneFont>> entry = m_cache.fetch(font, isNew);
    // A null entry is filled like a new one, so a cached description skips Initialize.
    if (isNew || !*entry)
    {
        *entry = ORX::Smart_ptr<ZV_iPhoneFont>(new ZV_iPhoneFont());
        (*entry)->Initialize(font, m_mapper);
    }
    return *entry;
}

// The text and its length are ignored: the description alone picks the font.
ORX::Smart_ptr<ZV_Font> ZV_iPhoneFontFactory::getFont(const ZV_FontSpec& font, const unsigned short*, int)
{
    return getiPhoneFont(font);
}

ORX::Smart_ptr<ZV_Font> ZV_iPhoneFontFactory::getFont(const ZV_FontSpec& font)
{
    return getiPhoneFont(font);
}

ORX::Smart_ptr<ZV_Font> ZV_iPhoneFontFactory::getDefaultFont()
{
    ORX::Smart_ptr<ZV_iPhoneFont> font(new ZV_iPhoneFont());
    font->Initialize(m_mapper);
    return font;
}

ORX::Smart_ptr<ZV_Font> ZV_iPhoneFontFactory::getDefaultFont(unsigned size)
{
    ORX::Smart_ptr<ZV_iPhoneFont> font(new ZV_iPhoneFont());
    font->Initialize(size, m_mapper);
    return font;
}

} // namespace RTEngine
} // namespace ORX
