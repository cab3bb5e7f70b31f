#include "engines/spreadsheet/formula/Formula.h"

#include "engines/spreadsheet/formula/FormulaByteCodeParser.h"
#include "foundation/base/CsException.h"

#include <algorithm>

namespace ORX {
namespace TB_Engine {

void Formula::CopyFormulaBytes(unsigned char* destination, unsigned capacity) const
{
    if (capacity < TotalByteStreamLen())
        throw CsException(22541);
    std::copy(tokens.begin(), tokens.end(), destination);
    std::copy(extra.begin(), extra.end(), destination + tokens.size());
}

void Formula::Initialize(const unsigned char* bytes, unsigned tokenLength, unsigned totalLength)
{
    if (totalLength < tokenLength)
        throw CsException(22541);
    std::vector<unsigned char> t(bytes, bytes + tokenLength);
    std::vector<unsigned char> e(bytes + tokenLength, bytes + totalLength);
    tokens.swap(t);
    extra.swap(e);
}

void Formula::Accept(FormulaEvaluation::TokenVisitor& visitor, const FunctionRegistry& registry) const
{
    FormulaEvaluation::FormulaByteCodeParser::visitByteCode(tokens, extra, visitor, registry);
}

} // namespace TB_Engine
} // namespace ORX
