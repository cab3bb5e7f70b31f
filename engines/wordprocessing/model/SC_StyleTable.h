#pragma once
#include <cstdint>
#include <map>

#include "foundation/engine/Smart_ptr.h"
#include "foundation/engine/zvstring.h"

class WrdShading;
class WrdStyleSheet;

namespace ORX {
namespace SCEngine {

class SC_CharacterProperties;
class SC_ListData;
class SC_ParagraphProperties;
class SC_Style;
class SC_StyleNames;
class SC_TableProperties;

// The document's style sheet: the only way the engine resolves properties
// against styles. Style indexes are the Word sheet's; 4095 ends a chain, and
// so does a step back to a style already visited (a cycle from a file ends).
// An index past the styles or of an empty slot reads as the default style.
class SC_StyleTable : public ORX::RefCount
{
public:
    // Takes ownership of sheet.
    explicit SC_StyleTable(WrdStyleSheet* sheet);
    // A new sheet with the built-in styles of a new document.
    explicit SC_StyleTable(const SC_StyleNames* names);
    ~SC_StyleTable();
    SC_StyleTable(const SC_StyleTable&) = delete;
    SC_StyleTable& operator=(const SC_StyleTable&) = delete;

    WrdStyleSheet* getVeltrixObject() { return m_sheet; }
    const WrdStyleSheet* getVeltrixObject() const { return m_sheet; }

    uint16_t GetStyleCount() const;
    ORX::Smart_ptr<SC_Style> GetStyleFromIndex(uint32_t index) const;
    ORX::Smart_ptr<SC_Style> AddStyle();
    // A fresh style in place of the one at the index (which must exist).
    ORX::Smart_ptr<SC_Style> RenewStyle(uint32_t index);

    // .docx style ids.
    int32_t GetStyleIdIndex(const ORX::zvstring& id) const;
    void SetStyleIdIndex(const ORX::zvstring& id, uint32_t index);
    ORX::zvstring GetStyleId(uint32_t index) const;

    // A clone that keeps what the row sets and takes the rest from its
    // table style's chain.
    ORX::Smart_ptr<SC_TableProperties> Resolve(const SC_TableProperties& properties) const;
    // A clone completed from the character and paragraph style chains. The
    // index is a paragraph style's, or CellStyleKey's for a run in a cell of
    // a styled table, whose style then lies between the document defaults
    // and the paragraph style chain.
    ORX::Smart_ptr<SC_CharacterProperties> Resolve(const SC_CharacterProperties& properties,
                                                   uint32_t paragraphStyleIndex) const;
    // A clone completed from the paragraph style chain; for a paragraph in a
    // table, the table's style (kNoTableStyle for none; or a cell's style as
    // SC_TablePropsRetriever::GetCellStyleAt gives it, with the conditional
    // parts that hold for the cell) lies between the document defaults and
    // the paragraph style chain.
    static constexpr uint32_t kNoTableStyle = 4095;
    // One index for a paragraph style and the style of the table cell around
    // it (as GetCellStyleAt gives it; kNoTableStyle: none, which gives the
    // paragraph style's own index): the character resolution's, and its
    // cache's key.
    static uint32_t CellStyleKey(uint32_t paragraphStyleIndex, uint32_t cellStyle);
    // The fill the table style gives a cell of the cell's style (as
    // GetCellStyleAt gives it); false where the style gives none.
    bool GetCellFill(uint32_t cellStyle, WrdShading& fill) const;
    ORX::Smart_ptr<SC_ParagraphProperties> Resolve(const SC_ParagraphProperties& properties,
                                                   uint32_t tableStyleIndex = kNoTableStyle) const;
    // As Resolve, then given the list level's indents where the list is set
    // closer to the paragraph than the indents are.
    ORX::Smart_ptr<SC_ParagraphProperties> Resolve2(const SC_ParagraphProperties& properties,
                                                    const SC_ListData& lists,
                                                    uint32_t tableStyleIndex = kNoTableStyle) const;

    // 0 set on the paragraph, n on the n-th style of its chain, 0xFFFF never.
    uint16_t ListFormatResolutionLevel(const SC_ParagraphProperties& properties) const;
    uint16_t LeadingIndentResolutionLevel(const SC_ParagraphProperties& properties) const;
    uint16_t FirstLineLeadingIndentResolutionLevel(const SC_ParagraphProperties& properties) const;

private:
    WrdStyleSheet* m_sheet;
    std::map<ORX::zvstring, uint32_t> m_styleIds;
};

} // namespace SCEngine
} // namespace ORX
