#pragma once
// The text of a shape guide's fmla split into its operator and arguments.
#include "foundation/engine/zvstring.h"
#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZX_Geometry.h"

namespace ORX {
namespace PZX_Filter {

// The tokens of a formula text, separated by single spaces (U+0020 only:
// a tab is an ordinary character, two spaces enclose an empty token).
class PptXTokenParse : public PZX_Engine::PZX_Base
{
public:
    explicit PptXTokenParse(const zvstring& text) : m_text(text) {}
    // The text up to the next space (to the end without one). Reading past
    // the end of the text throws CsException 1004.
    zvstring GetNextToken();
    // True once no further separator exists.
    bool IsEOS() const { return m_position == -1; }
    // A sign or a digit first, then digits only; false for the empty token.
    static bool IsDigital(const zvstring& token);

private:
    const zvstring& m_text;
    long long m_position = 0;
};

// One argument of a formula from its token: a number (kind 0) when the
// token is digital, else a name (kind 1) kept as written. A token that must
// be filled but is empty, a lone sign and a number beyond 32 bits throw
// CsException 1004.
class PptXVarArgumentBuilder : public PZX_Engine::PZX_Base
{
public:
    template <class T>
    void ParseToken(PZ_Types::PZ_VarArgument<T>& argument, const zvstring& token);
};

// "OP A [B [C]]": the operator by its exact name (an unknown one leaves the
// formula's operator and reads one argument), then the arguments the
// operator takes; later tokens are ignored. A text that does not hold them
// throws CsException 1004 and reads nothing past its end.
class PptXFormulaBuilder : public PZX_Engine::PZX_Base
{
public:
    PZ_Types::PZ_Formula& Parse(PZ_Types::PZ_Formula& formula, const zvstring& text);
};

} // namespace PZX_Filter
} // namespace ORX
