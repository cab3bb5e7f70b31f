#include "engines/spreadsheet/formula/FormulaBytesReader.h"

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/ControlTokens.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {

namespace {

using namespace FormulaEvaluation;

// Writes every token back as it writes itself and notes its class.
class ReEmittingVisitor : public TokenVisitor
{
public:
    ReEmittingVisitor(Formula& out, std::vector<std::string>* names) : m_out(out), m_names(names) {}

#define ZV_EMIT_VISIT(T)                                                                                               \
    void visit(const T& token) override { emit(token, #T); }
    ZV_FORMULA_TOKEN_CLASSES(ZV_EMIT_VISIT)
#undef ZV_EMIT_VISIT

private:
    void emit(const FormulaToken& token, const char* name)
    {
        token.emitByteCode(m_out.tokens, m_out.extra);
        if (m_names)
            m_names->push_back(name);
    }

    Formula& m_out;
    std::vector<std::string>* m_names;
};

} // namespace

Formula ParseFormulaRecordBytes(const unsigned char* data, size_t size)
{
    if (size < 2)
        throw CsException(22541);
    const unsigned count = data[0] | (data[1] << 8);
    if (count > size - 2)
        throw CsException(22541);
    Formula formula;
    formula.Initialize(data + 2, count, static_cast<unsigned>(size - 2));
    return formula;
}

Formula ReEmitFormula(const Formula& formula, const FunctionRegistry& registry, std::vector<std::string>* names)
{
    Formula out;
    ReEmittingVisitor visitor(out, names);
    formula.Accept(visitor, registry);
    return out;
}

FormulaBytesReport ReadFormulaBytes(const unsigned char* data, size_t size, const FunctionRegistry& registry)
{
    FormulaBytesReport report;
    report.read = ParseFormulaRecordBytes(data, size);
    report.written = ReEmitFormula(report.read, registry, &report.tokenNames);
    return report;
}

} // namespace TB_Engine
} // namespace ORX
