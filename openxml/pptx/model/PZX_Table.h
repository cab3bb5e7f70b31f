#pragma once
// A DrawingML table as read: the table properties with the seven flags,
// fill and style (inline, or by GUID), the grid columns, the rows with their
// cells, each cell with its spans, merge marks, text and own properties.
// Nothing compares rows, cells or spans with the grid: readers must take
// any shape of table.
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/model/PZX_GraphicObject.h"
#include "openxml/pptx/model/PZX_TextBody.h"
#include "openxml/pptx/model/PZ_UtilsAnyMap.h"
#include "openxml/pptx/model/PZ_UtilsCollection.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace PZX_Engine {

class PZX_TableStyleBase;
class PZX_FillProperty;
class PZX_LineProps;

// The range of a column width or row height in EMU; a value never set
// holds the minimum.
const int64_t kTableLengthMin = -27273042316900LL;
const int64_t kTableLengthMax = 27273042316900LL;

class PZX_TableCol : public PZX_Base
{
public:
    int64_t w = kTableLengthMin;
};

// tcPr: the attributes and borders given, by member number; member 14, the
// fill, is set after every tcPr (an empty pointer when it named no fill).
class PZX_TableCellProps : public PZX_Base
{
public:
    enum class OptionalMembers {
        marB, marL, marT, marR, vert, horzOverflow, anchor, anchorCtr, lnB, lnL, lnT, lnR, lnBlToTr, lnTlToBr, fill
    };
    PZ_Utils::AnyMapBase<OptionalMembers, PZ_Utils::ClonableAny, PZ_Utils::ClonableAnyImpl> members;
};

// A cell: spans as given (unchecked), merge marks 0 not given, 1 false,
// 2 true; text and properties empty when absent.
class PZX_TableCell : public PZX_Base
{
public:
    PZ_Utils::OptionalImpl<int> gridSpan;
    PZ_Utils::OptionalImpl<int> rowSpan;
    uint8_t hMerge = 0;
    uint8_t vMerge = 0;
    boost::shared_ptr<PZX_TextBody> txBody;
    boost::shared_ptr<PZX_TableCellProps> tcPr;
};

class PZX_TableRow : public PZX_Base
{
public:
    PZ_Utils::StlCollectionWrapper<std::vector, PZX_TableCell> tc;
    int64_t h = kTableLengthMin;
};

// tblPr: the flags that choose the style's parts (absent is false), the
// table's fill (empty when none) and its style (inline, or a reference by
// GUID whose style is empty when no style carries it).
class PZX_TableProps : public PZX_Base
{
public:
    bool bandRow = false;
    bool bandCol = false;
    bool firstRow = false;
    bool firstCol = false;
    bool lastRow = false;
    bool lastCol = false;
    bool rtl = false;
    boost::shared_ptr<PZX_FillProperty> fill;
    boost::shared_ptr<PZX_TableStyleBase> tableStyle;
};

class PZX_Table final : public PZX_GraphicObjectBase
{
public:
    void accept(PZX_GraphicObjectVisitor& v) override { v.visit(*this); }
    void accept(PZX_GraphicObjectConstVisitor& v) const override { v.visit(*this); }

    PZ_Utils::StlCollectionWrapper<std::vector, PZX_TableRow> tr;
    PZ_Utils::StlCollectionWrapper<std::vector, PZX_TableCol> gridCol;
    boost::shared_ptr<PZX_TableProps> tblPr;
};

} // namespace PZX_Engine

namespace PZ_Utils {
#define ZV_CELL_MEMBER(N, T)                                                                                           \
    template <>                                                                                                        \
    struct AnyMapHelper<PZX_Engine::PZX_TableCellProps::OptionalMembers, N>                                            \
    {                                                                                                                  \
        typedef T ElementType;                                                                                         \
    };
ZV_CELL_MEMBER(0, int)
ZV_CELL_MEMBER(1, int)
ZV_CELL_MEMBER(2, int)
ZV_CELL_MEMBER(3, int)
ZV_CELL_MEMBER(4, PZX_Engine::PZX_TextBodyProps::TextVerticalType)
ZV_CELL_MEMBER(5, PZX_Engine::PZX_TextBodyProps::TextHorzOverflowType)
ZV_CELL_MEMBER(6, PZX_Engine::PZX_TextBodyProps::TextAnchoringType)
ZV_CELL_MEMBER(7, bool)
ZV_CELL_MEMBER(8, boost::shared_ptr<PZX_Engine::PZX_LineProps>)
ZV_CELL_MEMBER(9, boost::shared_ptr<PZX_Engine::PZX_LineProps>)
ZV_CELL_MEMBER(10, boost::shared_ptr<PZX_Engine::PZX_LineProps>)
ZV_CELL_MEMBER(11, boost::shared_ptr<PZX_Engine::PZX_LineProps>)
ZV_CELL_MEMBER(12, boost::shared_ptr<PZX_Engine::PZX_LineProps>)
ZV_CELL_MEMBER(13, boost::shared_ptr<PZX_Engine::PZX_LineProps>)
ZV_CELL_MEMBER(14, boost::shared_ptr<PZX_Engine::PZX_FillProperty>)
#undef ZV_CELL_MEMBER
} // namespace PZ_Utils
} // namespace ORX
