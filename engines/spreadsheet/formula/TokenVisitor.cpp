/*
 * Defines the visits of CommonActionTokenVisitor, one for each class in ZV_FORMULA_TOKEN_CLASSES;
 * each hands its token to the virtual commonAction, so a class added to that list gets its body
 * here too.
 */
#include "engines/spreadsheet/formula/TokenVisitor.h"

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/ControlTokens.h"
#include "engines/spreadsheet/formula/OperandTokens.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

#define ZV_COMMON_VISIT(T)                                                                                             \
    void CommonActionTokenVisitor::visit(const T& token) { commonAction(token); }
ZV_FORMULA_TOKEN_CLASSES(ZV_COMMON_VISIT)
#undef ZV_COMMON_VISIT

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
