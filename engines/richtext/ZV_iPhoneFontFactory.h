#pragma once
#include "engines/richtext/ZV_Font.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_LRU_Cache.h"

namespace ORX {
namespace RTEngine {

class ZV_iPhoneFont;

// The platform fonts by font description, the 20 most recently used kept;
// all dropped when the scale changes (every pixel size depends on it).
class ZV_iPhoneFontFactory : public ZV_FontFactory
{
public:
    explicit ZV_iPhoneFontFactory(const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper);
    ~ZV_iPhoneFontFactory() override;

    ORX::Smart_ptr<ZV_iPhoneFont> getiPhoneFont(const ZV_FontSpec& font);
    ORX::Smart_ptr<ZV_Font> getFont(const ZV_FontSpec& font, const unsigned short*, int) override;
    ORX::Smart_ptr<ZV_Font> getFont(const ZV_FontSpec& font) override;
    // A new font, not cached, at the small system font size.
    ORX::Smart_ptr<ZV_Font> getDefaultFont() override;
    ORX::Smart_ptr<ZV_Font> getDefaultFont(unsigned size);

    const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper() const { return m_mapper; }

private:
    ORX::Smart_ptr<ZV_iTwipsPixelsMapper> m_mapper;
    float m_scale;
    ZV_LRU_Cache<ZV_FontSpec, ORX::Smart_ptr<ZV_iPhoneFont>> m_cache;
};

} // namespace RTEngine
} // namespace ORX
