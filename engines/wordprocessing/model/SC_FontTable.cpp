/*
 * Owns a Word font-name table and keeps a vector of wrappers parallel to it, one slot per font.
 * The names live in the table's entries; wrappers only point at them and are created when an index
 * is first asked for. Adding a font goes through the name lookup first, then extends both.
 */
#include "engines/wordprocessing/model/SC_FontTable.h"

#include "engines/wordprocessing/model/SC_Font.h"
#include "formats/word/WrdFontFamilyName.h"
#include "formats/word/WrdObjectFactory.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

SC_Font::~SC_Font()
{
    // Wrappers made by GetFontAt pass false here, because the table deletes its own entries.
    if (m_owns)
        delete m_font;
}

const CsString& SC_Font::GetFontFamilyName() const
{
    return m_font->name;
}

SC_FontTable::SC_FontTable() : m_table(nullptr)
{
    WrdObjectFactory factory;
    WrdObject* made = factory.createObject(eWrdFontFamilyNameTable);
    if (!made)
        throw CsException(1004);
    m_table = static_cast<WrdFontFamilyNameTable*>(made);
    m_table->xpDefaults();
    m_fonts.resize(m_table->count());
}

SC_FontTable::SC_FontTable(WrdFontFamilyNameTable* table) : m_table(table)
{
    if (!m_table)
        throw CsException(1004);
    m_fonts.resize(m_table->count());
}

SC_FontTable::~SC_FontTable()
{
    // The wrappers point into the table, so they are let go before it is deleted; one still held
    // elsewhere must not be used to reach its font afterwards.
    m_fonts.clear();
    delete m_table;
}

uint32_t SC_FontTable::Count() const
{
    return m_table->count();
}

ORX::Smart_ptr<SC_Font> SC_FontTable::GetFontAt(uint32_t index) const
{
    if (m_table->count() == 0)
        return ORX::Smart_ptr<SC_Font>();
    // With 3 fonts, index 7 reads font 0. The empty table was handled above, so font 0 exists.
    if (index >= m_table->count())
        index = 0;
    // The Word table is reachable through getVeltrixObject and may have grown since the vector was
    // last sized.
    if (m_fonts.size() < m_table->count())
        m_fonts.resize(m_table->count());
    if (!m_fonts[index])
        m_fonts[index] = ORX::Smart_ptr<SC_Font>(new SC_Font(&m_table->getFontFamilyName(index), false));
    return m_fonts[index];
}

int32_t SC_FontTable::FontIndex(const CsString& name) const
{
    for (uint32_t i = 0; i < m_table->count(); ++i)
        if (m_table->getFontFamilyName(i).name == name)
            return static_cast<int32_t>(i);
    return -1;
}

uint32_t SC_FontTable::AddFont(const CsString& name)
{
    const int32_t existing = FontIndex(name);
    if (existing >= 0)
        return static_cast<uint32_t>(existing);
    WrdFontFamilyName* font = new WrdFontFamilyName();
    font->init();
    font->name = name;
    m_table->append(font);
    m_fonts.resize(m_table->count());
    // The new font was appended last, so its index is one below the new count.
    return m_table->count() - 1;
}

WrdFontFamilyName* SC_FontTable::EditFont(uint32_t index)
{
    // No fallback to font 0 here, or a bad index would change another font's values.
    if (index >= m_table->count())
        return nullptr;
    // The table owns its entries, each made apart and never shared.
    return const_cast<WrdFontFamilyName*>(&m_table->getFontFamilyName(index));
}

} // namespace SCEngine
} // namespace ORX
