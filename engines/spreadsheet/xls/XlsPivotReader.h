#pragma once
// The pivot tables of an .xls in the engine's form, for a save as .xlsx:
// each cache description of the globals (SXIDSTM, SXVS, the DCONREF of its
// sheet area) with its stream of the "_SX_DB_CUR" storage (SXDB, the fields
// with their items, the source rows), and each view of a sheet (SXVIEW, the
// fields with their items and options, SXIVD, SXPI, SXDI, the line items).
// The pair of XlsPivots, which writes that form back as these records. A
// table the form cannot hold (a source outside the workbook's sheet cells,
// grouped or calculated fields or items, a cache whose stream is missing or
// does not parse) is only counted; an .xls save carries its records as read.
#include "engines/spreadsheet/workbook/SheetFeatures.h"

#include <cstdint>
#include <memory>
#include <vector>

class CsString;
class SsrwOOStorage;
class XlPivotInfoTable;
class XlPivotTable;

namespace ORX {
namespace XlsFilter {

class XlsPivotReader
{
public:
    // root: the file's root storage, holding the cache storage (null: none).
    XlsPivotReader(const XlPivotInfoTable& caches, SsrwOOStorage* root);
    ~XlsPivotReader();

    // One view of the sheet named sheetName into layout.pivotTables, or
    // counted in layout.pivotTablesLeftOut.
    void Read(const XlPivotTable& view, const CsString& sheetName, TB_Engine::SheetFeatures& layout) const;

    // One cache stream's fields, items and rows into pivot; false for one
    // the form cannot hold or that does not parse.
    static bool ReadCacheStream(const std::vector<uint8_t>& stream, TB_Engine::SheetFeatures::PivotTable& pivot);

    struct Cache;

private:
    // By their order in the globals, as the views number them; null for
    // one the form cannot hold.
    std::vector<std::unique_ptr<Cache>> m_caches;
};

} // namespace XlsFilter
} // namespace ORX
