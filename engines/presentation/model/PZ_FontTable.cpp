/*
 * Holds the presentation's fonts in the order they were appended, so a font's index is its
 * position in the vector. Each entry is a shared PZ_FontBase, and accept() hands it to the
 * visitor's overload for its own kind. Lookups by name or index tolerate empty entries, while
 * Font() throws for a bad index.
 */
#include "engines/presentation/model/PZ_FontTable.h"

#include <cstddef>

#include "formats/powerpoint/PptFontEntityAtom.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {

PZ_FontEntity::~PZ_FontEntity()
{
    delete m_record;
}

CsString PZ_FontEntity::GetFontName() const
{
    return m_record ? m_record->getFaceName() : CsString();
}

void PZ_FontEntity::accept(FontVisitor& visitor)
{
    visitor.visit(*this);
}

void PZ_EmbeddedFontInt::accept(FontVisitor& visitor)
{
    visitor.visit(*this);
}

Smart_ptr<PZ_FontBase>& PZ_FontTable::Font(uint32_t index)
{
    if (index >= m_fonts.size())
        throw CsException(1005);
    return m_fonts[index];
}

const Smart_ptr<PZ_FontBase>& PZ_FontTable::Font(uint32_t index) const
{
    if (index >= m_fonts.size())
        throw CsException(1005);
    return m_fonts[index];
}

void PZ_FontTable::AppendFont(const Smart_ptr<PZ_FontBase>& font)
{
    m_fonts.push_back(font);
}

void PZ_FontTable::AppendFont(PptFontEntityAtom* record)
{
    Smart_ptr<PZ_FontBase> font;
    try
    {
        font = Smart_ptr<PZ_FontBase>(new PZ_FontEntity(record));
    }
    catch (...)
    {
        // Until the entity exists nothing else owns the record, so it is freed here. After that
        // the Smart_ptr answers for it, even if push_back throws.
        delete record;
        throw;
    }
    m_fonts.push_back(font);
}

int32_t PZ_FontTable::GetFontIndex(const CsString& name) const
{
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
    {
        // Empty entries are skipped but still count in the index returned.
        if (m_fonts[i] && m_fonts[i]->GetFontName() == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

CsString PZ_FontTable::GetFontName(uint32_t index) const
{
    if (index >= m_fonts.size() || !m_fonts[index])
        return CsString();
    return m_fonts[index]->GetFontName();
}

} // namespace PZEngine
} // namespace ORX
