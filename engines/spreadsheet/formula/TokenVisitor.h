#pragma once
// The visitor of formula tokens: one visit per token class, in the order the
// byte-code parser's clients rely on, and the two ready-made bases.

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

// Every token class, in the order of the visitor's operations.
#define ZV_FORMULA_TOKEN_CLASSES(X)                                                                                   \
    X(tUplus) X(tUminus) X(tPercent) X(tAdd) X(tSub) X(tMul) X(tDiv) X(tPower) X(tConcat) X(tLT) X(tLE) X(tEQ)     \
    X(tGE) X(tGT) X(tNE) X(tIsect) X(tList) X(tRange) X(tFunc) X(tFuncVar) X(tFuncCE) X(tMissArg) X(tStr) X(tErr) \
    X(tBool) X(tInt) X(tNum) X(tArray) X(tName) X(tRef) X(tArea) X(tMemArea) X(tMemErr) X(tMemNoMem) X(tMemFunc)  \
    X(tRefErr) X(tAreaErr) X(tRefN) X(tAreaN) X(tMemAreaN) X(tMemNoMemN) X(tNameX) X(tRef3d) X(tArea3d)           \
    X(tRefErr3d) X(tAreaErr3d) X(tRefList) X(tExp) X(tTbl) X(tParen) X(tExtended) X(tAttrVolatile) X(tAttrIf)      \
    X(tAttrChoose) X(tAttrSkip) X(tAttrSum) X(tAttrAssign) X(tAttrSpace) X(tAttrSpaceVolatile)

class FormulaToken;
#define ZV_DECLARE_TOKEN_CLASS(T) class T;
ZV_FORMULA_TOKEN_CLASSES(ZV_DECLARE_TOKEN_CLASS)
#undef ZV_DECLARE_TOKEN_CLASS

class TokenVisitor
{
public:
#define ZV_PURE_VISIT(T) virtual void visit(const T& token) = 0;
    ZV_FORMULA_TOKEN_CLASSES(ZV_PURE_VISIT)
#undef ZV_PURE_VISIT
    // True once the visitor wants no more tokens: the walk of a formula's
    // bytes ends after the token that made it so.
    virtual bool Stopped() const { return false; }
    virtual ~TokenVisitor() {}
};

// Visits nothing; visitors that care about a few token kinds derive from it.
class IgnoringTokenVisitor : public TokenVisitor
{
public:
#define ZV_IGNORING_VISIT(T) void visit(const T&) override {}
    ZV_FORMULA_TOKEN_CLASSES(ZV_IGNORING_VISIT)
#undef ZV_IGNORING_VISIT
};

// Every visit calls commonAction; visitors that treat most tokens alike
// override it and the few visits that differ.
class CommonActionTokenVisitor : public TokenVisitor
{
public:
#define ZV_COMMON_VISIT(T) void visit(const T& token) override;
    ZV_FORMULA_TOKEN_CLASSES(ZV_COMMON_VISIT)
#undef ZV_COMMON_VISIT
    ~CommonActionTokenVisitor() override {}
    virtual void commonAction(const FormulaToken&) {}
};

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
