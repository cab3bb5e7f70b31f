#pragma once
#include <cstdint>
#include <vector>

#include "foundation/engine/Smart_ptr.h"

class CsString;
class WrdFontFamilyName;
class WrdFontFamilyNameTable;

namespace ORX {
namespace SCEngine {

class SC_Font;

// The document's font table: wraps the Word font-name table and hands out a
// wrapper per font, made on first use.
class SC_FontTable : public ORX::RefCount
{
public:
    // The three fonts of a new document: Times New Roman, Symbol, Arial.
    SC_FontTable();
    // Takes ownership of table.
    explicit SC_FontTable(WrdFontFamilyNameTable* table);
    ~SC_FontTable();
    SC_FontTable(const SC_FontTable&) = delete;
    SC_FontTable& operator=(const SC_FontTable&) = delete;

    WrdFontFamilyNameTable* getVeltrixObject() const { return m_table; }
    uint32_t Count() const;
    // An index past the fonts gives font 0; empty for a table without fonts.
    ORX::Smart_ptr<SC_Font> GetFontAt(uint32_t index) const;
    // The first font with that family name, or -1.
    int32_t FontIndex(const CsString& name) const;
    // The index of the font, appending it when the table has none of that name.
    uint32_t AddFont(const CsString& name);
    // The font at the index, to change its values (family, pitch, character
    // set, ...); null past the fonts.
    WrdFontFamilyName* EditFont(uint32_t index);

private:
    WrdFontFamilyNameTable* m_table;
    mutable std::vector<ORX::Smart_ptr<SC_Font>> m_fonts;
};

} // namespace SCEngine
} // namespace ORX
