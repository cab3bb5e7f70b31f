#pragma once
#include <cstdint>

#include "foundation/engine/Smart_ptr.h"

class CsString;
class WrdStyle;

namespace ORX {
namespace SCEngine {

class SC_CharacterProperties;
class SC_ParagraphProperties;
class SC_TableProperties;

// 1 paragraph, 2 character, 3 table, 4 list style.
typedef uint32_t styleType_t;

// One style of the style sheet; the sheet owns the Word style.
class SC_Style : public ORX::RefCount
{
public:
    explicit SC_Style(WrdStyle* style) : m_style(style) {}

    WrdStyle* getVeltrixObject() const { return m_style; }
    void SetStyleType(styleType_t type);
    uint32_t GetNextStyleIndex() const;
    void SetNextStyleIndex(uint32_t index);
    void SetBaseStyleIndex(uint32_t index);
    void SetAutoRedefine(bool value);
    void SetHidden(bool value);
    void SetRsid(uint16_t rsid);
    void setDefined();
    void SetStyleName(const CsString& name);
    // Views of the style's resolved character and paragraph properties:
    // changing them changes the style.
    ORX::Smart_ptr<SC_CharacterProperties> GetCharacterProperties() const;
    ORX::Smart_ptr<SC_ParagraphProperties> GetParagraphProperties() const;
    // A view of the style's table properties (a table style's whole-table
    // set): changing it changes the style.
    ORX::Smart_ptr<SC_TableProperties> GetTableProperties() const;

private:
    WrdStyle* m_style;
};

} // namespace SCEngine
} // namespace ORX
