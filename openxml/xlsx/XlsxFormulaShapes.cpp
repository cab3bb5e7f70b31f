#include "openxml/xlsx/XlsxFormulaShapes.h"

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaTokenizer.h"

#include <algorithm>

namespace ORX { namespace XlsXFilter {

using ::ORX::TB_Engine::CXlFormulaTokenizer;
using ::ORX::TB_Engine::Formula;
using ::ORX::TB_Engine::ISpreadSheet;
using ::ORX::TB_Engine::TToken;

namespace {

// Shapes kept per sheet: a sheet of formulas that all differ beyond their
// references stops remembering new ones here.
const size_t kMaxShapes = 2048;

// Longer text than this is refused by the engine's parse.
const size_t kMaxShapeText = 8191;

// Stands for a reference in a shape's key; the text of a kept shape holds
// ASCII alone, so it never meets this unit.
const unsigned short kReferenceMark = 0xE000;

// What a character of formula text is to the scan; the characters the
// formula tokenizer reads as operators end a run of name, number or reference
// text, as a blank and a double quote do.
enum ShapeClass : unsigned char
{
    kShapeOther,
    kShapeOperator,
    kShapeLetter,
    kShapeDigit,
    kShapeDollar,
    kShapePoint,
    kShapeBlank,
    kShapeQuote,
};

struct ShapeClasses
{
    ShapeClasses()
    {
        for (unsigned c = 0; c < 128; ++c)
            of[c] = kShapeOther;
        for (unsigned short op : CXlFormulaTokenizer::m_single_char_token)
            of[op] = kShapeOperator;
        for (unsigned c = 'A'; c <= 'Z'; ++c)
            of[c] = of[c + 32] = kShapeLetter;
        for (unsigned c = '0'; c <= '9'; ++c)
            of[c] = kShapeDigit;
        of[static_cast<unsigned char>('$')] = kShapeDollar;
        of[static_cast<unsigned char>('.')] = kShapePoint;
        of[static_cast<unsigned char>(' ')] = kShapeBlank;
        of[static_cast<unsigned char>('"')] = kShapeQuote;
    }
    unsigned char of[128];
};

const ShapeClasses kShapeClassTable;

inline ShapeClass ShapeClassOf(unsigned short c)
{
    return c < 128 ? static_cast<ShapeClass>(kShapeClassTable.of[c]) : kShapeOther;
}

// The column word of a reference token: the column, then bit 15 set for a
// relative row and bit 14 for a relative column.
uint16_t ShapeColumnWord(int column, bool rowAbsolute, bool columnAbsolute)
{
    return static_cast<uint16_t>((column & 0xFF) | (rowAbsolute ? 0 : 0x8000) | (columnAbsolute ? 0 : 0x4000));
}

} // namespace

FormulaShapes::FormulaShapes() {}

FormulaShapes::~FormulaShapes() {}

size_t FormulaShapes::KeyHash::operator()(const ORX::zvstring& key) const
{
    uint64_t h = 14695981039346656037ull;
    for (unsigned short c : key)
        h = (h ^ c) * 1099511628211ull;
    return static_cast<size_t>(h);
}

// The key of text and its references' words; false for text outside the
// plain forms: only ASCII letters, digits, "$", ".", blanks and operators
// (not "!"), each run of letters and digits a number, a function's name
// (followed by "(") or a cell reference, and a reference range no longer
// than two references. A range's two references are ordered as the parse
// orders them (top left first), each keeping its own "$" flags.
bool FormulaShapes::scan(const ORX::zvstring& text)
{
    m_key.clear();
    m_words.clear();
    // What the last token other than blanks was.
    enum Last { kOther, kReference, kColon, kRange } last = kOther;
    TToken::TCellRefWithFlags previous;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n)
    {
        const unsigned short c = text[i];
        const ShapeClass kind = ShapeClassOf(c);
        if (kind == kShapeBlank)
        {
            m_key.push_back(c);
            ++i;
            continue;
        }
        if (c == '!' || kind == kShapeQuote || kind == kShapeOther)
            return false;
        if (kind == kShapeOperator)
        {
            if (c == ':')
            {
                if (last == kRange)
                    return false;
                last = last == kReference ? kColon : kOther;
            }
            else
                last = kOther;
            m_key.push_back(c);
            ++i;
            continue;
        }
        // A run: letters, digits, "$" and "." up to a blank or an operator.
        bool number = true;
        size_t end = i;
        for (; end < n; ++end)
        {
            const ShapeClass k = ShapeClassOf(text[end]);
            if (k == kShapeBlank || k == kShapeOperator || k == kShapeQuote)
                break;
            if (k == kShapeOther)
                return false;
            number = number && (k == kShapeDigit || k == kShapePoint);
        }
        size_t look = end;
        while (look < n && text[look] == ' ')
            ++look;
        const unsigned short next = look < n ? text[look] : 0;
        if (kind == kShapeDigit || kind == kShapePoint)
        {
            // A number: digits and decimal points alone (no exponent).
            if (!number)
                return false;
            m_key.append(text, i, end - i);
            last = kOther;
        }
        else if (next == '(')
        {
            m_key.append(text, i, end - i);
            last = kOther;
        }
        else
        {
            // A reference starting with "E" right after "-" could be read
            // as the exponent of a number before it.
            if ((c == 'E' || c == 'e') && i > 0 && text[i - 1] == '-')
                return false;
            m_run.erase(0);
            m_run.append(text.data() + i, static_cast<uint32_t>(end - i));
            const TToken::TCellRefWithFlags ref = CXlFormulaTokenizer::GetCellRefToken(m_run);
            if (ref.row < 0 || ref.col < 0)
                return false;
            m_key.push_back(kReferenceMark);
            if (last == kColon)
            {
                // The range's corners: top left, then bottom right.
                const TToken::TCellRefWithFlags& a = previous;
                const TToken::TCellRefWithFlags& b = ref;
                m_words.pop_back();
                m_words.push_back(Words{static_cast<uint16_t>(std::min(a.row, b.row)),
                                        ShapeColumnWord(std::min(a.col, b.col),
                                                        a.row <= b.row ? a.rowAbsolute : b.rowAbsolute,
                                                        a.col <= b.col ? a.colAbsolute : b.colAbsolute)});
                m_words.push_back(Words{static_cast<uint16_t>(std::max(a.row, b.row)),
                                        ShapeColumnWord(std::max(a.col, b.col),
                                                        a.row <= b.row ? b.rowAbsolute : a.rowAbsolute,
                                                        a.col <= b.col ? b.colAbsolute : a.colAbsolute)});
                last = kRange;
            }
            else
            {
                m_words.push_back(Words{static_cast<uint16_t>(ref.row),
                                        ShapeColumnWord(ref.col, ref.rowAbsolute, ref.colAbsolute)});
                previous = ref;
                last = kReference;
            }
        }
        i = end;
    }
    return true;
}

// Keeps the tokens of the first formula of the key's shape, when they are
// tokens whose sizes are known here and hold the references expected in
// order.
void FormulaShapes::remember(const Formula& formula)
{
    if (m_shapes.size() >= kMaxShapes)
        return;
    Shape& shape = m_shapes[m_key];
    if (formula.ExtraByteLen() != 0)
        return;
    const unsigned char* tokens = formula.TokenData();
    const uint32_t size = formula.TokenByteLen();
    std::vector<uint32_t> at;
    uint32_t p = 0;
    while (p < size)
    {
        const unsigned char t = tokens[p];
        uint32_t length = 0;
        if ((t & 0x60) == 0)
        {
            if (t >= 0x03 && t <= 0x16)
                length = 1; // operators, parentheses, a missing argument
            else if (t == 0x1D)
                length = 2; // a truth value
            else if (t == 0x1E)
                length = 3; // a whole number
            else if (t == 0x1F)
                length = 9; // a number
        }
        else
        {
            switch (t & 0x1F)
            {
            case 0x01: length = 3; break; // a function of fixed arguments
            case 0x02: length = 4; break; // a function with its argument count
            case 0x04: length = 5; break; // a cell reference
            default: break;
            }
        }
        if (length == 0 || size - p < length)
            return;
        if ((t & 0x60) != 0 && (t & 0x1F) == 0x04)
        {
            const size_t k = at.size();
            if (k >= m_words.size())
                return;
            const uint16_t row = static_cast<uint16_t>(tokens[p + 1] | (tokens[p + 2] << 8));
            const uint16_t column = static_cast<uint16_t>(tokens[p + 3] | (tokens[p + 4] << 8));
            if (row != m_words[k].row || column != m_words[k].column)
                return;
            at.push_back(p + 1);
        }
        p += length;
    }
    if (at.size() != m_words.size())
        return;
    shape.tokens.assign(tokens, tokens + size);
    shape.at = std::move(at);
    shape.usable = true;
}

void FormulaShapes::Parse(const ORX::zvstring& text, ISpreadSheet& sheet, Formula& formula)
{
    bool plain = text.size() <= kMaxShapeText && scan(text);
    if (plain)
    {
        const auto found = m_shapes.find(m_key);
        if (found != m_shapes.end())
        {
            const Shape& shape = found->second;
            if (shape.usable)
            {
                m_patched.assign(shape.tokens.begin(), shape.tokens.end());
                for (size_t k = 0; k < shape.at.size(); ++k)
                {
                    unsigned char* field = m_patched.data() + shape.at[k];
                    field[0] = static_cast<unsigned char>(m_words[k].row & 0xFF);
                    field[1] = static_cast<unsigned char>(m_words[k].row >> 8);
                    field[2] = static_cast<unsigned char>(m_words[k].column & 0xFF);
                    field[3] = static_cast<unsigned char>(m_words[k].column >> 8);
                }
                const unsigned size = static_cast<unsigned>(m_patched.size());
                formula.Initialize(m_patched.data(), size, size);
                return;
            }
            plain = false;
        }
    }
    m_full.erase(0);
    m_full.append(static_cast<unsigned short>('='));
    m_full.append(text.data(), static_cast<uint32_t>(text.size()));
    formula.InitializeFromText(m_full, sheet);
    if (plain)
        remember(formula);
}

} // namespace XlsXFilter
} // namespace ORX
