#pragma once
// Formula text of one worksheet turned into engine formulas, parsing each
// shape once. A sheet's formulas mostly repeat one text with other cell
// references (A1+B1*C1, A2+B2*C2, ...), and the engine's tokens of such a text
// differ from the first one's only in the references' row and column words:
// the first of a shape is parsed in full and its tokens kept, the later ones
// copy them and write their own references in. Texts outside the plain forms
// (names, sheets, strings, whole rows or columns, anything unusual) are always
// parsed in full; the result is the same tokens either way.
#include "foundation/base/CsString.h"
#include "foundation/engine/zvstring.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ORX {
namespace TB_Engine { class Formula; class ISpreadSheet; }
namespace XlsXFilter {

class FormulaShapes
{
public:
    FormulaShapes();
    ~FormulaShapes();
    FormulaShapes(const FormulaShapes&) = delete;
    FormulaShapes& operator=(const FormulaShapes&) = delete;

    // The formula of text (without its "=") for a cell of sheet, as
    // Formula::InitializeFromText gives it for "=" and the text: the same
    // tokens, and the same exception when the text is not a formula. Every
    // call of one object must name the same sheet.
    void Parse(const ORX::zvstring& text, ORX::TB_Engine::ISpreadSheet& sheet, ORX::TB_Engine::Formula& formula);

private:
    // A reference's row and column words as the tokens hold them (the
    // column word carries the relative flags).
    struct Words
    {
        uint16_t row;
        uint16_t column;
    };
    // The tokens of the first formula of a shape and where each reference's
    // row word is in them; unusable when they did not hold the references
    // as expected (then every formula of the shape is parsed in full).
    struct Shape
    {
        bool usable = false;
        std::vector<unsigned char> tokens;
        std::vector<uint32_t> at;
    };
    struct KeyHash
    {
        size_t operator()(const ORX::zvstring& key) const;
    };

    bool scan(const ORX::zvstring& text);
    void remember(const ORX::TB_Engine::Formula& formula);

    // The last text scanned with each reference replaced by a marker, and
    // its references' words in the order the tokens hold them.
    ORX::zvstring m_key;
    std::vector<Words> m_words;
    std::unordered_map<ORX::zvstring, Shape, KeyHash> m_shapes;
    std::vector<unsigned char> m_patched;
    CsString m_run;
    CsString m_full;
};

} // namespace XlsXFilter
} // namespace ORX
