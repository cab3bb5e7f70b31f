#pragma once
#include <string>

#include "platform/graphics/PgTypes.h"

namespace pf {

// A face at a size in points. The system font is Liberation Sans (bold:
// Liberation Sans Bold). A font whose face could not be loaded is null and
// measures and draws nothing.
class Font
{
public:
    Font() = default;
    static Font systemFontOfSize(double size);
    static Font boldSystemFontOfSize(double size);
    // By PostScript or family name, through pg::Font::byName.
    static Font fontWithName(const std::string& name, double size);
    Font withSize(double size) const { return fontWithName(m_name, size); }

    bool isNull() const { return !m_face; }
    const std::string& fontName() const { return m_name; }
    double pointSize() const { return m_size; }
    double ascender() const;
    double descender() const;
    double lineHeight() const;
    const pg::Font* face() const { return m_face.get(); }

private:
    std::string m_name;
    double m_size = 0;
    pg::FontRef m_face;
};

} // namespace pf
