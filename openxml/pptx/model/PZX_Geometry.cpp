/*
 * Keeps each shape-guide operator's written name and argument count in one table indexed by
 * operator code, behind two range-checked lookups.
 */
#include "openxml/pptx/model/PZX_Geometry.h"

namespace ORX {
namespace PZ_Types {

namespace {

struct FormulaOperator
{
    const char* name;
    int arguments;
};

// In operator-code order.
const FormulaOperator kFormulaOperators[PZ_Formula::kOperatorCount] = {
    {"*/", 3},  {"+-", 3},  {"+/", 3},  {"?:", 3},   {"abs", 1},  {"at2", 2}, {"cat2", 3}, {"cos", 2}, {"max", 2},
    {"min", 2}, {"mod", 3}, {"pin", 3}, {"sat2", 3}, {"sin", 2},  {"sqrt", 1}, {"tan", 2}, {"val", 1}};

} // namespace

const char* PZ_Formula::OperatorName(int32_t code)
{
    return code >= 0 && code < kOperatorCount ? kFormulaOperators[code].name : nullptr;
}

int PZ_Formula::ArgumentCount(int32_t code)
{
    // Code 1 ("+-") gives 3 and code 16 ("val") gives 1; -1 and 17 miss the table and give 1.
    return code >= 0 && code < kOperatorCount ? kFormulaOperators[code].arguments : 1;
}

} // namespace PZ_Types
} // namespace ORX
