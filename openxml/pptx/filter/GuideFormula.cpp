/*
 * Splits a guide formula into an operator code and up to three arguments.
 * PptXFormulaBuilder::Parse draws its tokens from one PptXTokenParse, whose position moves forward
 * with each read, looks the first token up among the operator names and passes the others to
 * ParseToken, which stores a number or a name. Malformed text surfaces as CsException 1004, from
 * the tokenizer or from ParseToken.
 */
#include "openxml/pptx/filter/GuideFormula.h"

#include <cstring>

#include "foundation/base/CsException.h"

namespace ORX {
namespace PZX_Filter {

using PZ_Types::PZ_Formula;

zvstring PptXTokenParse::GetNextToken()
{
    if (m_position < 0)
        throw CsException(1004);
    const std::size_t start = static_cast<std::size_t>(m_position);
    const std::size_t space = m_text.find(static_cast<unsigned short>(' '), start);
    if (space == zvstring::npos) {
        // After this last token the position is -1, so IsEOS turns true and another read throws. A
        // text ending in a space still has one empty token to give.
        m_position = -1;
        return zvstring(m_text, start);
    }
    m_position = static_cast<long long>(space) + 1;
    return zvstring(m_text, start, space - start);
}

bool PptXTokenParse::IsDigital(const zvstring& token)
{
    if (token.empty())
        return false;
    const auto digit = [](unsigned short c) { return c >= '0' && c <= '9'; };
    if (token[0] != '-' && token[0] != '+' && !digit(token[0]))
        return false;
    for (std::size_t i = 1; i < token.size(); ++i)
        if (!digit(token[i]))
            return false;
    return true;
}

template <class T>
void PptXVarArgumentBuilder::ParseToken(PZ_Types::PZ_VarArgument<T>& argument, const zvstring& token)
{
    if (token.empty())
        throw CsException(1004);
    if (!PptXTokenParse::IsDigital(token)) {
        argument.kind = PZ_Types::PZ_VarArgument<T>::kName;
        argument.name = token;
        return;
    }
    const bool negative = token[0] == '-';
    const std::size_t first = token[0] == '-' || token[0] == '+' ? 1 : 0;
    if (first == token.size())
        throw CsException(1004);
    long long value = 0;
    for (std::size_t i = first; i < token.size(); ++i) {
        value = value * 10 + (token[i] - '0');
        // The bound lets 2147483648 through for the negative case: "-2147483648" passes here and
        // fits once negated, while the positive form stops at the check below. Testing after each
        // digit also keeps value far from overflowing long long.
        if (value > 2147483648LL)
            throw CsException(1004);
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        throw CsException(1004);
    argument.kind = PZ_Types::PZ_VarArgument<T>::kConstant;
    argument.value = static_cast<T>(value);
}

// The template body lives in this source file, so another T needs its own instantiation here to
// link.
template void PptXVarArgumentBuilder::ParseToken<int>(PZ_Types::PZ_VarArgument<int>&, const zvstring&);

PZ_Formula& PptXFormulaBuilder::Parse(PZ_Formula& formula, const zvstring& text)
{
    PptXTokenParse tokens(text);
    const zvstring name = tokens.GetNextToken();
    zvstring texts[3];
    texts[0] = tokens.GetNextToken();
    if (!tokens.IsEOS()) {
        texts[1] = tokens.GetNextToken();
        if (!tokens.IsEOS())
            texts[2] = tokens.GetNextToken();
    }
    int count = 0;
    for (int code = 0; code < PZ_Formula::kOperatorCount; ++code) {
        const char* candidate = PZ_Formula::OperatorName(code);
        const std::size_t length = std::strlen(candidate);
        bool same = name.size() == length;
        for (std::size_t i = 0; same && i < length; ++i)
            same = name[i] == static_cast<unsigned char>(candidate[i]);
        if (same) {
            formula.op = code;
            count = PZ_Formula::ArgumentCount(code);
            break;
        }
    }
    PptXVarArgumentBuilder arguments;
    arguments.ParseToken(formula.args[0], texts[0]);
    // A token the text did not have is still an empty string here, and ParseToken throws on it
    // when the operator's count asks for it.
    if (count >= 2)
        arguments.ParseToken(formula.args[1], texts[1]);
    if (count == 3)
        arguments.ParseToken(formula.args[2], texts[2]);
    return formula;
}

} // namespace PZX_Filter
} // namespace ORX
