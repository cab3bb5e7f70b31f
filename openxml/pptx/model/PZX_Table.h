#pragma once
// A DrawingML table as far as resolving its cells against a table style
// needs it: the rows, the grid columns and the table properties with their
// six flags and the style they name.
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZ_UtilsCollection.h"

namespace ORX {
namespace PZX_Engine {

class PZX_TableStyleBase;

class PZX_TableGridColumn : public PZX_Base
{
public:
    int64_t w = 0;
};

class PZX_TableRow : public PZX_Base
{
public:
    int64_t h = 0;
};

// tblPr: the flags that choose the style's parts, and the style (inline, or
// a reference by GUID); none without one.
class PZX_TableProperties : public PZX_Base
{
public:
    bool rtl = false;
    bool firstRow = false;
    bool firstCol = false;
    bool lastRow = false;
    bool lastCol = false;
    bool bandRow = false;
    bool bandCol = false;
    boost::shared_ptr<PZX_TableStyleBase> tableStyle;
};

class PZX_Table : public PZX_Base
{
public:
    boost::shared_ptr<PZX_TableProperties> tblPr;
    PZ_Utils::StlCollectionWrapper<std::vector, PZX_TableGridColumn> tblGrid;
    PZ_Utils::StlCollectionWrapper<std::vector, PZX_TableRow> rows;
};

} // namespace PZX_Engine
} // namespace ORX
