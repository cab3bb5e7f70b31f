#pragma once
// Decodes formula token bytes token by token and hands each token to a
// visitor.
#include "engines/spreadsheet/formula/FormulaByteStream.h"

namespace ORX {
namespace TB_Engine {

class FunctionRegistry;

namespace FormulaEvaluation {

class TokenVisitor;

struct FormulaByteCodeParser
{
    // Walks the token bytes from first to last. Each token lives only for
    // its visit; tArray and tMemArea take their data from the extra bytes in
    // token order. An unknown type byte, or a token whose data runs past the
    // end of its bytes, throws 22541 after the tokens before it were
    // visited. Exceptions of the visitor pass through.
    static void visitByteCode(ByteSpan tokens, ByteSpan extra, TokenVisitor& visitor,
                              const FunctionRegistry& registry);
};

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
