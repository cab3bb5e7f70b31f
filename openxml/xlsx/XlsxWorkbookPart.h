#pragma once
// The workbook part: its builders fill the engine's workbook settings and the
// sheet list, its generators write them back with what was kept.
#include "foundation/engine/zvstring.h"

#include <cstdint>
#include <list>

namespace XlsX { namespace SML { class iworkbook_Builder; class iworkbook_Generator; } }

namespace ORX {
namespace TB_Engine { class CWorkbook; }
namespace OfficeOpenXML { class XmlNode; class XmlName; }
namespace XlsXFilter {

class BookOpaqueFilterData;

// One sheet entry of the workbook part.
struct SheetInfo
{
    ORX::zvstring name;
    ORX::zvstring relationshipId;
    uint32_t state = 0; // 0 visible, 1 hidden, 2 very hidden
    uint32_t sheetId = 0;
    int32_t engineIndex = -1; // the engine's sheet saved under this entry, -1 for none
};

// The root builder of the workbook part (for workbook_State::SetBuilder).
// With a record, every child but the sheet list is kept in it and the
// engine's date system, active sheet and file-sharing fields are set; with
// none (the re-read of a package being saved over) only the sheet list is
// filled.
XlsX::SML::iworkbook_Builder* NewWorkbookRootBuilder(ORX::TB_Engine::CWorkbook& workbook,
                                                     std::list<SheetInfo>& sheets, BookOpaqueFilterData* record);

// The root generator of the workbook part (for workbook_Writer), written
// from the engine, the sheet list and the record (null: none). Without
// linked (a package that does not hold the parts the workbook was loaded
// with), kept elements that point at other parts are left out. references:
// the externalReferences element of the external link parts this save
// writes, in place of the kept one (null: none written). pivotCaches: the
// pivotCaches element of the pivot caches this save writes from the
// engine's form, in place of the kept one (null: none).
XlsX::SML::iworkbook_Generator* NewWorkbookRootGenerator(const ORX::TB_Engine::CWorkbook& workbook,
                                                         const std::list<SheetInfo>& sheets,
                                                         const BookOpaqueFilterData* record, bool linked,
                                                         const ORX::OfficeOpenXML::XmlNode* references = nullptr,
                                                         const ORX::OfficeOpenXML::XmlNode* pivotCaches = nullptr);

// Helpers over kept elements: the value of an unprefixed attribute (null
// when absent), and setting or removing one.
const ORX::zvstring* FindAttribute(const ORX::OfficeOpenXML::XmlNode& node, const char16_t* name);
void SetAttribute(ORX::OfficeOpenXML::XmlNode& node, const char16_t* name, const ORX::zvstring& value);
void RemoveAttribute(ORX::OfficeOpenXML::XmlNode& node, const char16_t* name);
// An unsigned decimal number that is the whole text (at most 32 bits), else
// false.
bool UnsignedText(const ORX::zvstring& text, uint32_t& value);
// The same name's code as the parser makes it (recorded for writing).
ORX::OfficeOpenXML::XmlName PlainName(const char16_t* name);

} // namespace XlsXFilter
} // namespace ORX
