/*
 * Switches on each type byte, builds the matching token object and shows it to the visitor before
 * the next type byte is read. Two cursors hold the state, one in the token bytes and one in the
 * extra data. Token constructors take them by reference and move them past what they read, so
 * decoding and advancing are one step. Type bytes 0x20 to 0x7F go through a second switch, 0x19
 * through one on its kind byte.
 */
#include "engines/spreadsheet/formula/FormulaByteCodeParser.h"

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/ControlTokens.h"
#include "engines/spreadsheet/formula/OperandTokens.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

namespace {

// Each helper builds one token on the stack and visits it.
template <class T>
void OP(TokenVisitor& visitor)
{
    // T is the concrete class, so the visit overload is picked at compile time. No position is
    // passed: the type byte is the whole token and the caller has already stepped past it.
    const T token;
    visitor.visit(token);
}

template <class T>
void TOKEN(TokenVisitor& visitor)
{
    const T token;
    visitor.visit(token);
}

template <class T>
void TOKEN2(TokenVisitor& visitor, ByteSpan bytes, unsigned& position)
{
    // The constructor leaves position behind the token's data, where the main loop reads the next
    // type byte, so the token has to be built even for a visitor that ignores it.
    const T token(bytes, position);
    visitor.visit(token);
}

template <class T>
void TOKEN2TYPE(TokenVisitor& visitor, ByteSpan bytes, unsigned& position, int type)
{
    // The full type byte goes along because the switch that chose T looked only at its low five
    // bits.
    const T token(type, bytes, position);
    visitor.visit(token);
}

void visitAttribute(TokenVisitor& visitor, ByteSpan bytes, unsigned& position)
{
    const unsigned char kind = ExtractFromStream<unsigned char, 1>(bytes, position);
    switch (kind)
    {
    case 0x01: TOKEN2<tAttrVolatile>(visitor, bytes, position); break;
    case 0x02: TOKEN2<tAttrIf>(visitor, bytes, position); break;
    case 0x04: TOKEN2<tAttrChoose>(visitor, bytes, position); break;
    case 0x00:
    case 0x08: TOKEN2<tAttrSkip>(visitor, bytes, position); break;
    case 0x10: TOKEN2<tAttrSum>(visitor, bytes, position); break;
    case 0x20: TOKEN2<tAttrAssign>(visitor, bytes, position); break;
    case 0x40: TOKEN2<tAttrSpace>(visitor, bytes, position); break;
    case 0x41: TOKEN2<tAttrSpaceVolatile>(visitor, bytes, position); break;
    default:
        // An attribute of another kind is stepped over whole, unvisited.
        RequireBytes(bytes, position, 2);
        // Example: for 19 80 05 00, position is 2 after the kind byte and 4 here, at the next type
        // byte. A visitor that writes tokens back never sees these four bytes and so drops them.
        position += 2;
        break;
    }
}

// The classed tokens: type bytes 0x20-0x7F, the class in bits 5 and 6.
void visitClassed(TokenVisitor& visitor, ByteSpan tokens, unsigned& position, ByteSpan extra,
                  unsigned& extraPosition, const FunctionRegistry& registry, int type)
{
    // One case serves three type bytes: 0x24, 0x44 and 0x64 all give 0x04 and become a tRef.
    switch (type & 0x1F)
    {
    case 0x00:
    {
        // Arrays and their data are matched by order alone, so every tArray and tMemArea has to
        // advance extraPosition, or the next one would read the wrong data.
        const tArray token(type, tokens, position, extra, extraPosition);
        visitor.visit(token);
        break;
    }
    case 0x01:
    {
        const tFunc token(type, tokens, position, registry);
        visitor.visit(token);
        break;
    }
    case 0x02:
    {
        const tFuncVar token(type, tokens, position, registry);
        visitor.visit(token);
        break;
    }
    case 0x03: TOKEN2TYPE<tName>(visitor, tokens, position, type); break;
    case 0x04: TOKEN2TYPE<tRef>(visitor, tokens, position, type); break;
    case 0x05: TOKEN2TYPE<tArea>(visitor, tokens, position, type); break;
    case 0x06:
    {
        const tMemArea token(type, tokens, position, extra, extraPosition);
        visitor.visit(token);
        break;
    }
    case 0x07: TOKEN2TYPE<tMemErr>(visitor, tokens, position, type); break;
    case 0x08: TOKEN2TYPE<tMemNoMem>(visitor, tokens, position, type); break;
    case 0x09: TOKEN2TYPE<tMemFunc>(visitor, tokens, position, type); break;
    case 0x0A: TOKEN2TYPE<tRefErr>(visitor, tokens, position, type); break;
    case 0x0B: TOKEN2TYPE<tAreaErr>(visitor, tokens, position, type); break;
    case 0x0C: TOKEN2TYPE<tRefN>(visitor, tokens, position, type); break;
    case 0x0D: TOKEN2TYPE<tAreaN>(visitor, tokens, position, type); break;
    case 0x0E: TOKEN2TYPE<tMemAreaN>(visitor, tokens, position, type); break;
    case 0x0F: TOKEN2TYPE<tMemNoMemN>(visitor, tokens, position, type); break;
    case 0x18: TOKEN2TYPE<tFuncCE>(visitor, tokens, position, type); break;
    case 0x19: TOKEN2TYPE<tNameX>(visitor, tokens, position, type); break;
    case 0x1A: TOKEN2TYPE<tRef3d>(visitor, tokens, position, type); break;
    case 0x1B: TOKEN2TYPE<tArea3d>(visitor, tokens, position, type); break;
    case 0x1C: TOKEN2TYPE<tRefErr3d>(visitor, tokens, position, type); break;
    case 0x1D: TOKEN2TYPE<tAreaErr3d>(visitor, tokens, position, type); break;
    // Low bits 0x10 to 0x17, 0x1E and 0x1F end here. The length of such a token is not known, so
    // the walk cannot step over it.
    default: throw CsException(22541);
    }
}

} // namespace

void FormulaByteCodeParser::visitByteCode(ByteSpan tokens, ByteSpan extra, TokenVisitor& visitor,
                                          const FunctionRegistry& registry)
{
    unsigned p = 0;
    // Not compared with extra.size() at the end: leftover extra bytes raise no error.
    unsigned q = 0;
    while (p < tokens.size())
    {
        const int type = tokens[p++];
        switch (type)
        {
        case 0x01: TOKEN2<tExp>(visitor, tokens, p); break;
        case 0x02: TOKEN2<tTbl>(visitor, tokens, p); break;
        case 0x03: OP<tAdd>(visitor); break;
        case 0x04: OP<tSub>(visitor); break;
        case 0x05: OP<tMul>(visitor); break;
        case 0x06: OP<tDiv>(visitor); break;
        case 0x07: OP<tPower>(visitor); break;
        case 0x08: OP<tConcat>(visitor); break;
        case 0x09: OP<tLT>(visitor); break;
        case 0x0A: OP<tLE>(visitor); break;
        case 0x0B: OP<tEQ>(visitor); break;
        case 0x0C: OP<tGE>(visitor); break;
        case 0x0D: OP<tGT>(visitor); break;
        case 0x0E: OP<tNE>(visitor); break;
        case 0x0F: OP<tIsect>(visitor); break;
        case 0x10: OP<tList>(visitor); break;
        case 0x11: OP<tRange>(visitor); break;
        case 0x12: OP<tUplus>(visitor); break;
        case 0x13: OP<tUminus>(visitor); break;
        case 0x14: OP<tPercent>(visitor); break;
        case 0x15: TOKEN<tParen>(visitor); break;
        case 0x16: TOKEN<tMissArg>(visitor); break;
        case 0x17:
        {
            const tStr token(tokens, p, false);
            visitor.visit(token);
            break;
        }
        case 0x18: TOKEN2<tExtended>(visitor, tokens, p); break;
        case 0x19: visitAttribute(visitor, tokens, p); break;
        case 0x1C: TOKEN2<tErr>(visitor, tokens, p); break;
        case 0x1D: TOKEN2<tBool>(visitor, tokens, p); break;
        case 0x1E: TOKEN2<tInt>(visitor, tokens, p); break;
        case 0x1F: TOKEN2<tNum>(visitor, tokens, p); break;
        default:
            // 0x00, 0x1A, 0x1B and the values from 0x80 up take the exception.
            if (type >= 0x20 && type < 0x80)
                visitClassed(visitor, tokens, p, extra, q, registry, type);
            else
                throw CsException(22541);
            break;
        }
        // Asked only after a token is decoded, so one is decoded even for a visitor already
        // stopped. A stop returns normally, and malformed bytes further on go unnoticed.
        if (visitor.Stopped())
            return;
    }
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
