/*
 * Owns the Word style sheet and completes character, paragraph and table properties from it. Each
 * Resolve clones the caller's properties and lets the sheet fill in the clone, so the input stays
 * as it was. A cell's table style and its conditional parts travel packed in one integer, which
 * CellStyleKey can join with a paragraph style index and which the helpers here unpack again.
 * Resolve2 adds list indents on top of the paragraph resolution, and a separate map ties .docx
 * style ids to sheet indexes.
 */
#include "engines/wordprocessing/model/SC_StyleTable.h"

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_Style.h"
#include "engines/wordprocessing/model/SC_StyleNames.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdTableProperties.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

SC_StyleTable::SC_StyleTable(WrdStyleSheet* sheet) : m_sheet(sheet)
{
    // Other methods use m_sheet without testing it, so a table without a sheet must not come into
    // being.
    if (!m_sheet)
        throw CsException(1004);
}

SC_StyleTable::SC_StyleTable(const SC_StyleNames* names) : m_sheet(nullptr)
{
    WrdObjectFactory factory;
    WrdObject* made = factory.createObject(eWrdStyleSheet);
    if (!made)
        throw CsException(1004);
    m_sheet = static_cast<WrdStyleSheet*>(made);
    const SC_StyleNames none;
    // A null names pointer is replaced by a default-constructed set, so xpDefaults gets four valid
    // references either way.
    const SC_StyleNames& n = names ? *names : none;
    m_sheet->xpDefaults(n.normalStyleName(), n.defaultParagraphFontStyleName(), n.tableNormalStyleName(),
                        n.noListStyleName());
}

SC_StyleTable::~SC_StyleTable()
{
    // SC_Style objects handed out by this table point into the sheet and must not be used after
    // this.
    delete m_sheet;
}

uint16_t SC_StyleTable::GetStyleCount() const
{
    return static_cast<uint16_t>(m_sheet->getNumberOfStyles());
}

ORX::Smart_ptr<SC_Style> SC_StyleTable::GetStyleFromIndex(uint32_t index) const
{
    // Each call makes a new wrapper, but wrappers for the same index refer to the same Word style,
    // so a change through one shows in the other.
    return ORX::Smart_ptr<SC_Style>(new SC_Style(&m_sheet->getStyleReference(static_cast<uint16_t>(index))));
}

ORX::Smart_ptr<SC_Style> SC_StyleTable::AddStyle()
{
    return ORX::Smart_ptr<SC_Style>(new SC_Style(&m_sheet->addStyle()));
}

ORX::Smart_ptr<SC_Style> SC_StyleTable::RenewStyle(uint32_t index)
{
    return ORX::Smart_ptr<SC_Style>(new SC_Style(&m_sheet->renewStyle(static_cast<uint16_t>(index))));
}

int32_t SC_StyleTable::GetStyleIdIndex(const ORX::zvstring& id) const
{
    auto it = m_styleIds.find(id);
    // Test for -1 before passing the result on as an index, because the other methods take
    // unsigned values and would turn it into a very large one.
    return it == m_styleIds.end() ? -1 : static_cast<int32_t>(it->second);
}

void SC_StyleTable::SetStyleIdIndex(const ORX::zvstring& id, uint32_t index)
{
    // Setting a known id again replaces its index. Several ids may share one index.
    m_styleIds[id] = index;
}

ORX::zvstring SC_StyleTable::GetStyleId(uint32_t index) const
{
    // A linear search, as the map is keyed by id. When several ids name the same index, the first
    // in key order is returned.
    for (const auto& entry : m_styleIds)
        if (entry.second == index)
            return entry.first;
    return ORX::zvstring();
}

ORX::Smart_ptr<SC_TableProperties> SC_StyleTable::Resolve(const SC_TableProperties& properties) const
{
    // The sheet resolves in place, so it is given the clone's Word set and not the caller's.
    ORX::Smart_ptr<SC_TableProperties> resolved(properties.Clone());
    m_sheet->resolve(*resolved->getVeltrixObject());
    return resolved;
}

namespace {

// A key with a table cell's style has its top bit set: the paragraph style in
// the low 11 bits, the cell's style (GetCellStyleAt's, 20 bits) above them.
const uint32_t kCellKeyFlag = 0x80000000u;

// The table style of a cell's style, and the parts of it that hold for the
// cell: the whole table's always, the corners where a row and a column meet.
uint16_t tableStyleOf(uint32_t cellStyle)
{
    // The low 12 bits are the style and the bits above them are part flags. 0x003 gives style 3,
    // while 0xFFF equals kNoTableStyle and gives kNoStyle.
    const uint32_t style = cellStyle & 0x0FFFu;
    return style < SC_StyleTable::kNoTableStyle ? static_cast<uint16_t>(style) : WrdStyle::kNoStyle;
}

uint16_t partsOf(uint32_t cellStyle)
{
    const bool firstRow = cellStyle & SC_TablePropsRetriever::kFirstRowPart,
               lastRow = cellStyle & SC_TablePropsRetriever::kLastRowPart,
               firstColumn = cellStyle & SC_TablePropsRetriever::kFirstColumnPart,
               lastColumn = cellStyle & SC_TablePropsRetriever::kLastColumnPart;
    // Turns the flags of the cell's style into a mask with one bit per WrdStyle part. A cell in
    // the first row and first column gets the whole table, first row, first column and top-left
    // bits.
    uint32_t parts = 1u << WrdStyle::eWholeTable;
    parts |= firstRow ? 1u << WrdStyle::eFirstRow : 0;
    parts |= lastRow ? 1u << WrdStyle::eLastRow : 0;
    parts |= firstColumn ? 1u << WrdStyle::eFirstColumn : 0;
    parts |= lastColumn ? 1u << WrdStyle::eLastColumn : 0;
    parts |= cellStyle & SC_TablePropsRetriever::kOddRowBandPart ? 1u << WrdStyle::eOddRowBand : 0;
    parts |= cellStyle & SC_TablePropsRetriever::kEvenRowBandPart ? 1u << WrdStyle::eEvenRowBand : 0;
    parts |= cellStyle & SC_TablePropsRetriever::kOddColumnBandPart ? 1u << WrdStyle::eOddColumnBand : 0;
    parts |= cellStyle & SC_TablePropsRetriever::kEvenColumnBandPart ? 1u << WrdStyle::eEvenColumnBand : 0;
    parts |= firstRow && firstColumn ? 1u << WrdStyle::eTopLeftCell : 0;
    parts |= firstRow && lastColumn ? 1u << WrdStyle::eTopRightCell : 0;
    parts |= lastRow && lastColumn ? 1u << WrdStyle::eBottomRightCell : 0;
    // The mask is 16 bits wide, so a part whose enumerator is 16 or more would be lost here.
    return static_cast<uint16_t>(parts);
}

} // namespace

uint32_t SC_StyleTable::CellStyleKey(uint32_t paragraphStyleIndex, uint32_t cellStyle)
{
    // A paragraph index above 0x7FF does not fit in 11 bits, so it is returned as it is and the
    // cell's style is left out. This also returns a finished key unchanged if it is passed in
    // again.
    if ((cellStyle & 0x0FFFu) >= kNoTableStyle || paragraphStyleIndex > 0x7FFu)
        return paragraphStyleIndex;
    // Paragraph style 5 in a cell of plain table style 3 gives 0x80000000 | 0x1800 | 5 =
    // 0x80001805.
    return kCellKeyFlag | ((cellStyle & 0xFFFFFu) << 11) | paragraphStyleIndex;
}

bool SC_StyleTable::GetCellFill(uint32_t cellStyle, WrdShading& fill) const
{
    // Expects the cell's style itself, not a key from CellStyleKey, whose low bits hold the
    // paragraph style.
    return m_sheet->cellFill(tableStyleOf(cellStyle), partsOf(cellStyle), fill);
}

ORX::Smart_ptr<SC_CharacterProperties> SC_StyleTable::Resolve(const SC_CharacterProperties& properties,
                                                              uint32_t paragraphStyleIndex) const
{
    ORX::Smart_ptr<SC_CharacterProperties> resolved(properties.Clone());
    uint16_t tableStyle = WrdStyle::kNoStyle, parts = 0;
    if (paragraphStyleIndex & kCellKeyFlag)
    {
        // Undoes CellStyleKey. For 0x80001805 the shift gives 0x100003, the mask removes the flag
        // bit and leaves 3, and the low 11 bits give paragraph style 5.
        const uint32_t cell = (paragraphStyleIndex >> 11) & 0xFFFFFu;
        tableStyle = tableStyleOf(cell);
        parts = partsOf(cell);
        paragraphStyleIndex &= 0x7FFu;
    }
    m_sheet->resolve(*resolved->getVeltrixObject(), static_cast<uint16_t>(paragraphStyleIndex), tableStyle, parts);
    // Revision marks are never taken from a style, and the sheet's resolution
    // leaves them out altogether; they are the run's own.
    if (properties.getRevisionMark() != kPropsOff)
        resolved->setRevisionMark(properties.getRevisionMark());
    if (properties.getRevisionMarkDelete() != kPropsOff)
        resolved->setRevisionMarkDelete(properties.getRevisionMarkDelete());
    return resolved;
}

ORX::Smart_ptr<SC_ParagraphProperties> SC_StyleTable::Resolve(const SC_ParagraphProperties& properties,
                                                              uint32_t tableStyleIndex) const
{
    ORX::Smart_ptr<SC_ParagraphProperties> resolved(properties.Clone());
    // With the default argument the style becomes kNoStyle, so only the paragraph style chain and
    // the defaults are left to draw on.
    m_sheet->resolve(*resolved->getVeltrixObject(), tableStyleOf(tableStyleIndex), partsOf(tableStyleIndex));
    // The sheet's resolution starts from the default style's set, whose style
    // indexes it keeps; the paragraph's own style is part of the result.
    const WrdParagraphProperties& own = *properties.getVeltrixObject();
    WrdParagraphProperties& out = *resolved->getVeltrixObject();
    if (own.isParagraphStyleIndexOverridden())
        out.setParagraphStyleIndex(own.getParagraphStyleIndex());
    if (own.isTableStyleIndexOverridden())
        out.setTableStyleIndex(own.getTableStyleIndex());
    return resolved;
}

ORX::Smart_ptr<SC_ParagraphProperties> SC_StyleTable::Resolve2(const SC_ParagraphProperties& properties,
                                                               const SC_ListData& lists,
                                                               uint32_t tableStyleIndex) const
{
    ORX::Smart_ptr<SC_ParagraphProperties> resolved = Resolve(properties, tableStyleIndex);
    // Tested on the resolved set, so a list that comes from a style counts as well as one set on
    // the paragraph.
    if (!resolved->IsInList() || !SC_ParagraphProperties::IsValidListLevel(resolved->GetListLevel()))
        return resolved;
    const uint32_t list = resolved->GetListFormatOverrideIndex();
    const uint32_t level = resolved->GetListLevel();
    // A list index that names no list instance leaves the indents alone.
    if (list == 0 || list > lists.Overrides().Count() || !lists.HasLevel(list, level))
        return resolved;
    // The levels are measured on the caller's properties, because the resolved clone already has
    // inherited values merged in. A lower level is closer to the paragraph, and each indent is
    // decided on its own. A list on the paragraph (0) beats an indent from its style (1), but a
    // list from the style does not beat an indent on the paragraph. On a tie the existing indent
    // stays, and a list at 0xFFFF never replaces one.
    const uint16_t listLevel = ListFormatResolutionLevel(properties);
    if (listLevel < LeadingIndentResolutionLevel(properties))
        resolved->SetLeadingIndent(lists.GetLeadingIndent(list, level));
    if (listLevel < FirstLineLeadingIndentResolutionLevel(properties))
        resolved->SetFirstLineLeadingIndent(lists.GetFirstLineLeadingIndent(list, level));
    return resolved;
}

uint16_t SC_StyleTable::ListFormatResolutionLevel(const SC_ParagraphProperties& properties) const
{
    // The three level methods differ only in the predicate they hand to the sheet, which is what
    // makes their results comparable in Resolve2.
    return m_sheet->resolutionLevel(*properties.getVeltrixObject(), &WrdParagraphProperties::isIndexToListOverridden);
}

uint16_t SC_StyleTable::LeadingIndentResolutionLevel(const SC_ParagraphProperties& properties) const
{
    return m_sheet->resolutionLevel(*properties.getVeltrixObject(), &WrdParagraphProperties::isLeadingIndentOverridden);
}

uint16_t SC_StyleTable::FirstLineLeadingIndentResolutionLevel(const SC_ParagraphProperties& properties) const
{
    return m_sheet->resolutionLevel(*properties.getVeltrixObject(),
                                    &WrdParagraphProperties::isFirstLineLeadingIndentOverridden);
}

} // namespace SCEngine
} // namespace ORX
