#pragma once
// The pivot tables of a workbook that has no source file to carry them
// from (one read from a package), written as BIFF8 holds them: in the
// globals one cache description each (SXIDSTM, SXVS and the DCONREF of its
// sheet area), in the "_SX_DB_CUR" storage one stream each with the cache
// (SXDB, SXDBEX, the fields with their items, one SXDBB a source row), and
// in its sheet the view (SXVIEW, the fields with their items, SXIVD, SXPI,
// SXDI, the line items, SXEX, QSISXTAG). A table whose sheet or source
// sheet changed rows or columns since the load, whose source sheet is gone,
// or that does not fit the records is left out (its cells stay, as values)
// and counted.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class XlPivotInfoTable;
class XlPivotTable;

namespace ORX {
namespace TB_Engine {
class CWorkbook;
}
namespace XlsFilter {

class XlsPivots
{
public:
    explicit XlsPivots(const TB_Engine::CWorkbook& workbook);
    ~XlsPivots();

    // The cache descriptions for the globals, and the cache streams by
    // their names.
    void Caches(XlPivotInfoTable& caches) const;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> CacheStreams() const;
    // The views of the sheet's tables, one collection each.
    std::vector<std::unique_ptr<XlPivotTable>> Views(int sheet) const;
    // The sheet's tables left out.
    int LeftOut(int sheet) const;

    struct Built;

private:
    std::vector<std::unique_ptr<Built>> m_built;
    std::vector<int> m_leftOut;
};

} // namespace XlsFilter
} // namespace ORX
