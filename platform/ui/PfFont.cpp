/*
 * Builds fonts by looking up a face by name and size; metrics come from that face, or are 0
 * without one.
 */
#include "platform/ui/PfFont.h"

#include "platform/graphics/PgFont.h"

namespace pf {

Font Font::systemFontOfSize(double size)
{
    return fontWithName("LiberationSans", size);
}

Font Font::boldSystemFontOfSize(double size)
{
    return fontWithName("LiberationSans-Bold", size);
}

Font Font::fontWithName(const std::string& name, double size)
{
    Font f;
    // Name and size are kept even without a face, so withSize can repeat the lookup.
    f.m_name = name;
    f.m_size = size;
    f.m_face = pg::Font::byName(name, size);
    return f;
}

double Font::ascender() const
{
    return m_face ? m_face->ascender() : 0;
}

double Font::descender() const
{
    return m_face ? m_face->descender() : 0;
}

double Font::lineHeight() const
{
    return m_face ? m_face->lineHeight() : 0;
}

} // namespace pf
