#include "engines/spreadsheet/formula/FormulaDeStringifier.h"

#include "engines/spreadsheet/formula/FunctionInfo.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IPhoneFormattingProxy.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <cmath>

// The parser bison generates from FormulaGrammar.y.
int zvformulaparse(void* context);

namespace ORX {
namespace TB_Engine {

int yyparse(void* stringifier)
{
    return zvformulaparse(stringifier);
}

using FormulaEvaluation::ByteVector;
using FormulaEvaluation::EmitValueOntoVector;

namespace {

// A code the grammar has no place for: an unrecognised piece of text is a
// syntax error, never the end of the formula.
const int kUnrecognised = 268;

uint16_t columnWord(int col, bool rowAbsolute, bool colAbsolute)
{
    return static_cast<uint16_t>((col & 0xFF) | (rowAbsolute ? 0 : 0x8000) | (colAbsolute ? 0 : 0x4000));
}

// The token code with the class bits of the request: value beats reference
// beats array; no class gives the low five bits alone.
unsigned char GenerateTypedToken(unsigned char ptg, int desiredClass)
{
    const unsigned char base = ptg & 0x1F;
    if (desiredClass & 1)
        return base | 0x40;
    if (desiredClass & 2)
        return base | 0x20;
    if (desiredClass & 4)
        return base | 0x60;
    return base;
}

// The class of argument index in a function record's argument-type word: a
// 0 field repeats the last non-zero field before it; ten fields exist.
int argumentClass(uint32_t argTypes, int index)
{
    int last = 0;
    for (int i = 0; i < 10 && i <= index; ++i)
    {
        const int field = static_cast<int>((argTypes >> (3 + 3 * i)) & 7);
        if (field != 0)
            last = field;
    }
    return last;
}

int CalculateDesiredReturnType(const FormulaDeStringifier::FormulaElement* parent, int index)
{
    typedef FormulaDeStringifier::FormulaElement E;
    if (!parent || !parent->isOperator)
        return 1;
    if (parent->opType == E::intersection || parent->opType == E::unionOp)
        return 2;
    if (parent->opType != E::functionCall)
        return 1;
    const FunctionInfo* record = FindMatchingFunctionRecord<MatchTBFunctionCode>(parent->function);
    return record ? argumentClass(record->argTypes, index) : 1;
}

class FormulaEmitter : public ChAutoPointable, public FormulaDeStringifier::Node::Visitor
{
public:
    FormulaEmitter(ByteVector& bytes, ByteVector& extra, int topClass) : m_bytes(bytes), m_extra(extra), m_topClass(topClass)
    {
        m_states.reserve(16);
    }

    void Down(const FormulaDeStringifier::FormulaElement&, const FormulaDeStringifier::FormulaElement* parent) override
    {
        // The class the element is asked for, which its operands inherit.
        m_classes.push_back(m_states.empty() ? 1 : classOf(parent));
        m_states.push_back(m_current);
        m_current = 0;
    }
    void Up() override
    {
        m_current = m_states.back();
        m_states.pop_back();
        m_classes.pop_back();
    }
    void Node(const FormulaDeStringifier::FormulaElement& element,
              const FormulaDeStringifier::FormulaElement* parent) override
    {
        if (m_states.empty())
            return;
        element.EmitBytes(m_bytes, classOf(parent), m_extra);
        ++m_current;
    }

private:
    // The class of the m_current-th child of parent: the outermost elements
    // (the children of the root) take the formula's class; the operands of
    // an operator asked for an array are arrays too, as in Excel, so that
    // SUMPRODUCT((A1:A3>2)*B1:B3) multiplies the blocks cell by cell.
    int classOf(const FormulaDeStringifier::FormulaElement* parent) const
    {
        if (m_states.size() == 1)
            return m_topClass;
        if (!parent)
            return 1;
        const int parentClass = m_classes.empty() ? 1 : m_classes.back();
        typedef FormulaDeStringifier::FormulaElement E;
        if (parent->isOperator && parent->opType != E::intersection && parent->opType <= E::range &&
            (parentClass & 4))
            return 4;
        return CalculateDesiredReturnType(parent, m_current);
    }

    ByteVector& m_bytes;
    ByteVector& m_extra;
    int m_topClass;
    std::vector<int> m_states;
    // The class asked for each element whose children are being emitted.
    std::vector<int> m_classes;
    int m_current = 0;
};

} // namespace

// ---- emitting one element

void FormulaDeStringifier::FormulaElement::EmitBytes(ByteVector& bytes, int desiredClass, ByteVector& extra) const
{
    // A request without a class (arguments of a function that declares none)
    // is read as value.
    if (desiredClass == 0)
        desiredClass = 1;
    if (isOperator)
    {
        static const unsigned char operators[] = {0x03, 0x04, 0x05, 0x06, 0x09, 0x0A, 0x0D, 0x0C, 0x0B, 0x0E,
                                                  0x07, 0x14, 0x13, 0x12, 0x15, 0x08, 0x0F, 0x11};
        if (opType >= 0 && opType < functionCall)
        {
            bytes.push_back(operators[opType]);
            return;
        }
        if (opType == unionOp)
        {
            bytes.push_back(0x10);
            return;
        }
        if (opType != functionCall)
            return;
        uint16_t excelCode = 0;
        int fixedCount = -1;
        ConvertTBFuncCodeToExcelFuncCode(function, excelCode, fixedCount);
        const FunctionInfo* record = FindFunctionInfoForTBCode(function);
        int cls = desiredClass;
        if ((cls & 2) && (record->argTypes & 7) == 1)
            cls = 1;
        const BuiltInFunction* f = workbook->Functions().find(static_cast<ExcelFunctionCode>(excelCode));
        if (f->isSupported())
        {
            if (argCount < f->getMinArgs() || argCount > f->getMaxArgs())
                throw CsException(22538);
            if (f->getMinArgs() == f->getMaxArgs())
            {
                bytes.push_back(GenerateTypedToken(0x01, cls));
                EmitValueOntoVector<uint16_t>(bytes, excelCode);
                return;
            }
        }
        bytes.push_back(GenerateTypedToken(0x02, cls));
        bytes.push_back(static_cast<unsigned char>(argCount));
        EmitValueOntoVector<uint16_t>(bytes, excelCode);
        return;
    }
    switch (kind)
    {
    case EConstant:
        switch (value.type)
        {
        case TCellData::EEmpty:
        case TCellData::EEmptyAlt: bytes.push_back(0x16); break;
        case TCellData::ENumber:
        {
            const double n = value.GetNumber();
            if (n >= 0 && n <= 65535 && TB_FunctionUtil::IntPart(n) == n)
            {
                bytes.push_back(0x1E);
                EmitValueOntoVector<uint16_t>(bytes, static_cast<uint16_t>(n));
            }
            else
            {
                bytes.push_back(0x1F);
                EmitValueOntoVector<double>(bytes, n);
            }
            break;
        }
        case TCellData::EBoolean:
            bytes.push_back(0x1D);
            bytes.push_back(value.GetBoolean() ? 1 : 0);
            break;
        case TCellData::EError:
            bytes.push_back(0x1C);
            bytes.push_back(static_cast<unsigned char>(ErrorCodeOfKind(value.GetErrorKind())));
            break;
        case TCellData::EString:
        {
            const CsString* text = workbook->StringTable().GetL(value.GetStringIndex());
            const uint32_t count = text ? text->m_ulCount : 0;
            if (count > 255)
                throw CsException(22538);
            bool wide = false;
            for (uint32_t i = 0; i < count; ++i)
                wide = wide || text->m_pBuffer[i] > 255;
            bytes.push_back(0x17);
            bytes.push_back(static_cast<unsigned char>(count));
            bytes.push_back(wide ? 1 : 0);
            for (uint32_t i = 0; i < count; ++i)
            {
                bytes.push_back(static_cast<unsigned char>(text->m_pBuffer[i]));
                if (wide)
                    bytes.push_back(static_cast<unsigned char>(text->m_pBuffer[i] >> 8));
            }
            break;
        }
        default: break;
        }
        break;
    case EArray:
        // An array constant is always of the array class, as the engine
        // writes the arrays it builds itself.
        if (array)
            FormulaEvaluation::tArray(array->columns, array->rows, array->values).emitByteCode(bytes, extra);
        break;
    case EName:
        if (external >= 0)
        {
            // Another workbook's name: its book's entry, then the name.
            bytes.push_back(GenerateTypedToken(0x19, desiredClass));
            EmitValueOntoVector<uint16_t>(bytes, static_cast<uint16_t>(external));
        }
        else
            bytes.push_back(GenerateTypedToken(0x03, desiredClass));
        EmitValueOntoVector<uint16_t>(bytes, static_cast<uint16_t>(nameIndex));
        EmitValueOntoVector<uint16_t>(bytes, 0);
        break;
    case ECell:
        if (external >= 0)
        {
            bytes.push_back(GenerateTypedToken(0x1A, desiredClass));
            EmitValueOntoVector<uint16_t>(bytes, static_cast<uint16_t>(external));
        }
        else if (cell.sheet)
        {
            bytes.push_back(GenerateTypedToken(0x1A, desiredClass));
            EmitValueOntoVector<uint16_t>(
                bytes, static_cast<uint16_t>(workbook->LinkTable().AddOrFindLink(*workbook, cell.sheet, cell.sheet)));
        }
        else
            bytes.push_back(GenerateTypedToken(0x04, desiredClass));
        EmitValueOntoVector<uint16_t>(bytes, static_cast<uint16_t>(cell.row));
        EmitValueOntoVector<uint16_t>(bytes, columnWord(cell.col, topRowAbsolute, leftColAbsolute));
        break;
    case EArea:
        if (external >= 0)
        {
            bytes.push_back(GenerateTypedToken(0x1B, desiredClass));
            EmitValueOntoVector<uint16_t>(bytes, static_cast<uint16_t>(external));
        }
        else if (area.firstSheet)
        {
            bytes.push_back(GenerateTypedToken(0x1B, desiredClass));
            EmitValueOntoVector<uint16_t>(bytes, static_cast<uint16_t>(workbook->LinkTable().AddOrFindLink(
                                                     *workbook, area.firstSheet, area.lastSheet)));
        }
        else
            bytes.push_back(GenerateTypedToken(0x05, desiredClass));
        EmitValueOntoVector<uint16_t>(bytes, static_cast<uint16_t>(area.topLeft.row));
        EmitValueOntoVector<uint16_t>(bytes, static_cast<uint16_t>(area.bottomRight.row));
        EmitValueOntoVector<uint16_t>(bytes, columnWord(area.topLeft.col, topRowAbsolute, leftColAbsolute));
        EmitValueOntoVector<uint16_t>(bytes, columnWord(area.bottomRight.col, bottomRowAbsolute, rightColAbsolute));
        break;
    default: break;
    }
}

// ---- the de-stringifier

FormulaDeStringifier::FormulaDeStringifier(ISpreadSheet& sheet, const CsString& text) : m_sheet(sheet), m_text(text)
{
}

FormulaDeStringifier::~FormulaDeStringifier() {}

void FormulaDeStringifier::ConstructL()
{
    m_tokenizer.reset(new CXlFormulaTokenizer);
    m_tokenizer->ConstructL(&m_sheet);
    CsString terminated(m_text);
    terminated.reserve(terminated.m_ulCount);
    m_tokenizer->SetFormula(terminated.m_pBuffer);
    m_root.reset(Node::New());
}

int FormulaDeStringifier::GetToken(TToken& token)
{
    const int code = m_tokenizer->GetToken(token);
    return code < 0 ? kUnrecognised : code;
}

FormulaDeStringifier::FormulaElement FormulaDeStringifier::operandElement() const
{
    FormulaElement e;
    e.workbook = &m_sheet.Workbook();
    return e;
}

void FormulaDeStringifier::AddOneArgument(const FormulaElement& element)
{
    Node* node = Node::New();
    node->Set(element);
    m_root->AppendChild(node);
}

void FormulaDeStringifier::CellRef(ISpreadSheet* sheet, const TToken::TCellRefWithFlags& reference)
{
    FormulaElement e = operandElement();
    e.kind = TFormulaArg::ECell;
    e.cell = TCellRefEx(reference.row, reference.col, sheet);
    // A range of two cells gives each its own sheet.
    e.external = m_external[0];
    m_external[0] = m_external[1];
    m_external[1] = -1;
    e.topRowAbsolute = reference.rowAbsolute;
    e.leftColAbsolute = reference.colAbsolute;
    AddOneArgument(e);
}

void FormulaDeStringifier::CellRange(ISpreadSheet* sheet1, const TToken::TCellRefWithFlags& a, ISpreadSheet* sheet2,
                                     const TToken::TCellRefWithFlags& b)
{
    TToken::TCellRefWithFlags first, second;
    first.row = std::min(a.row, b.row);
    first.rowAbsolute = a.row <= b.row ? a.rowAbsolute : b.rowAbsolute;
    first.col = std::min(a.col, b.col);
    first.colAbsolute = a.col <= b.col ? a.colAbsolute : b.colAbsolute;
    second.row = std::max(a.row, b.row);
    second.rowAbsolute = a.row <= b.row ? b.rowAbsolute : a.rowAbsolute;
    second.col = std::max(a.col, b.col);
    second.colAbsolute = a.col <= b.col ? b.colAbsolute : a.colAbsolute;
    // Two cells of one other sheet always make its area, so that the text
    // written back names the sheet once (Sheet!A1:B2, never
    // Sheet!A1:Sheet!B2).
    if (sheet1 == sheet2 && m_external[0] == m_external[1] && (m_areas || sheet1 || m_external[0] >= 0))
    {
        FormulaElement e = operandElement();
        e.kind = TFormulaArg::EArea;
        e.external = m_external[0];
        External(-1);
        e.area = TCellRangeEx(TCellRange(first.row, first.col, second.row, second.col), sheet1, sheet1);
        e.topRowAbsolute = first.rowAbsolute;
        e.leftColAbsolute = first.colAbsolute;
        e.bottomRowAbsolute = second.rowAbsolute;
        e.rightColAbsolute = second.colAbsolute;
        AddOneArgument(e);
        return;
    }
    CellRef(sheet1, first);
    CellRef(sheet2, second);
    Operator(FormulaElement::range, 2);
}

void FormulaDeStringifier::Area3D(ISpreadSheet* sheet1, const TToken::TCellRefWithFlags& a, ISpreadSheet* sheet2,
                                  const TToken::TCellRefWithFlags& b)
{
    FormulaElement e = operandElement();
    e.kind = TFormulaArg::EArea;
    e.area = TCellRangeEx(TCellRange(a.row, a.col, b.row, b.col), sheet1, sheet2);
    e.topRowAbsolute = a.row <= b.row ? a.rowAbsolute : b.rowAbsolute;
    e.bottomRowAbsolute = a.row <= b.row ? b.rowAbsolute : a.rowAbsolute;
    e.leftColAbsolute = a.col <= b.col ? a.colAbsolute : b.colAbsolute;
    e.rightColAbsolute = a.col <= b.col ? b.colAbsolute : a.colAbsolute;
    AddOneArgument(e);
}

void FormulaDeStringifier::Value(const TCellData& value)
{
    FormulaElement e = operandElement();
    e.kind = TFormulaArg::EConstant;
    e.value = value;
    AddOneArgument(e);
}

void FormulaDeStringifier::Operator(int opType, int operandCount)
{
    FormulaElement e = operandElement();
    e.isOperator = true;
    e.opType = opType;
    m_root->ConsumeAndReplace(static_cast<size_t>(operandCount), e);
}

void FormulaDeStringifier::InitArgList()
{
    m_savedCounts.push_back(m_argCount);
    m_argCount = 0;
    m_emptyTail = false;
}

void FormulaDeStringifier::AddArg()
{
    ++m_argCount;
}

void FormulaDeStringifier::EmptyArgument()
{
    FormulaElement e = operandElement();
    e.kind = TFormulaArg::EConstant;
    Node* node = Node::New();
    node->Set(e);
    const size_t children = m_root->ChildCount();
    const size_t count = static_cast<size_t>(m_argCount);
    m_root->InsertChild(children >= count ? children - count : 0, node);
    ++m_argCount;
}

void FormulaDeStringifier::SingleClosingParen()
{
    m_emptyTail = true;
}

void FormulaDeStringifier::FunctionCall(int function)
{
    if (m_emptyTail && m_argCount > 0)
    {
        FormulaElement missing = operandElement();
        missing.kind = TFormulaArg::EConstant;
        AddOneArgument(missing);
        ++m_argCount;
    }
    if (const FunctionInfo* record = FindMatchingFunctionRecord<MatchTBFunctionCode>(function))
        m_volatile = m_volatile || record->excelCode == 78 || record->excelCode == 148;
    FormulaElement e = operandElement();
    e.isOperator = true;
    e.opType = FormulaElement::functionCall;
    e.function = function;
    e.argCount = m_argCount;
    m_root->ConsumeAndReplace(static_cast<size_t>(m_argCount), e);
    m_argCount = m_savedCounts.empty() ? 0 : m_savedCounts.back();
    if (!m_savedCounts.empty())
        m_savedCounts.pop_back();
    m_emptyTail = false;
}

void FormulaDeStringifier::RowRefForRowRange(const TToken::TCellRefWithFlags& reference)
{
    m_rowBounds[m_nextRowBound] = reference;
    m_nextRowBound = 1 - m_nextRowBound;
}

bool FormulaDeStringifier::RowRefForRowRange(const TCellData& number)
{
    const double v = (number.type == TCellData::ENumber ? number.GetNumber() : 0) - 1;
    const double r = RoundNumber(v, 0);
    if (r < 0 || r > 65535 || std::fabs(r - v) > 0.001)
        return false;
    TToken::TCellRefWithFlags row;
    row.row = static_cast<int>(r);
    RowRefForRowRange(row);
    return true;
}

void FormulaDeStringifier::MakeRowRange(ISpreadSheet* sheet)
{
    const TToken::TCellRefWithFlags& a = m_rowBounds[0];
    const TToken::TCellRefWithFlags& b = m_rowBounds[1];
    FormulaElement e = operandElement();
    e.kind = TFormulaArg::EArea;
    e.area = TCellRangeEx(TCellRange(std::min(a.row, b.row), 0, std::max(a.row, b.row), 255), sheet, sheet);
    e.external = m_external[0];
    External(-1);
    e.topRowAbsolute = a.row <= b.row ? a.rowAbsolute : b.rowAbsolute;
    e.bottomRowAbsolute = a.row <= b.row ? b.rowAbsolute : a.rowAbsolute;
    // Whole rows span every column wherever the formula stands: their
    // columns are absolute, so that a name or a rule that takes relative
    // parts from the cell using it still names whole rows.
    e.leftColAbsolute = e.rightColAbsolute = true;
    AddOneArgument(e);
}

void FormulaDeStringifier::ColumnRange(ISpreadSheet* sheet, const TToken::TCellRefWithFlags& a,
                                       const TToken::TCellRefWithFlags& b)
{
    FormulaElement e = operandElement();
    e.kind = TFormulaArg::EArea;
    e.area = TCellRangeEx(TCellRange(0, std::min(a.col, b.col), 65535, std::max(a.col, b.col)), sheet, sheet);
    e.external = m_external[0];
    External(-1);
    e.leftColAbsolute = a.col <= b.col ? a.colAbsolute : b.colAbsolute;
    e.rightColAbsolute = a.col <= b.col ? b.colAbsolute : a.colAbsolute;
    // Whole columns likewise keep their rows absolute.
    e.topRowAbsolute = e.bottomRowAbsolute = true;
    AddOneArgument(e);
}

void FormulaDeStringifier::Name(int index, int external)
{
    FormulaElement e = operandElement();
    e.kind = TFormulaArg::EName;
    e.nameIndex = index;
    e.external = external;
    AddOneArgument(e);
}

void FormulaDeStringifier::ArrayConstant(int index)
{
    FormulaElement e = operandElement();
    e.kind = TFormulaArg::EArray;
    if (const TArrayConstant* array = m_tokenizer->ArrayConstant(index))
        e.array = std::make_shared<const TArrayConstant>(*array);
    AddOneArgument(e);
}

namespace {

// The element stands for a reference: a cell, an area, a name, what the
// range, intersection and union operators give, a parenthesised one, or a
// call of a function that returns a reference (OFFSET, INDIRECT).
bool isReference(const FormulaDeStringifier::Node& node)
{
    typedef FormulaDeStringifier::FormulaElement E;
    const E& e = node.Value();
    if (!e.isOperator)
        return e.kind == TFormulaArg::ECell || e.kind == TFormulaArg::EArea || e.kind == TFormulaArg::EName;
    switch (e.opType)
    {
    case E::range:
    case E::intersection:
    case E::unionOp: return true;
    case E::parentheses: return node.ChildCount() == 1 && isReference(node.Child(0));
    case E::functionCall:
    {
        const FunctionInfo* record = FindMatchingFunctionRecord<MatchTBFunctionCode>(e.function);
        return record && (record->argTypes & 7) == 2;
    }
    default: return false;
    }
}

} // namespace

bool FormulaDeStringifier::Union()
{
    const size_t count = m_root->ChildCount();
    if (count < 2 || !isReference(m_root->Child(count - 2)) || !isReference(m_root->Child(count - 1)))
        return false;
    Operator(FormulaElement::unionOp, 2);
    return true;
}

void FormulaDeStringifier::BuildByteCode(ByteVector& tokens, ByteVector& extra, int topClass)
{
    tokens.clear();
    extra.clear();
    // Room for the tokens of a usual formula, so that they are not moved
    // from room to room while they are emitted one by one.
    tokens.reserve(64);
    FormulaEmitter emitter(tokens, extra, topClass);
    m_root->Visit(emitter);
}

void ParseNameDefinition(const CsString& text, ISpreadSheet& sheet, ByteVector& tokens)
{
    const uint32_t kMaxDefinitionText = 8192;
    if (text.m_ulCount > kMaxDefinitionText)
        throw CsException(22538);
    // The pieces between list separators outside parentheses, strings and
    // quoted sheet names.
    const unsigned short separator = ListSeparator();
    std::vector<std::pair<uint32_t, uint32_t>> pieces;
    uint32_t start = 0;
    int depth = 0;
    unsigned short quote = 0;
    for (uint32_t i = 0; i < text.m_ulCount; ++i)
    {
        const unsigned short c = text.m_pBuffer[i];
        if (quote)
        {
            if (c == quote)
                quote = 0; // a doubled quote closes and opens again
        }
        else if (c == '"' || c == '\'')
            quote = c;
        // Error literals and array constants stay out of definitions: a
        // name defined by one (#REF! where its reference was lost) is kept
        // in its file as read, and so are the formulas that use it, with
        // their values; a definition keeps no extra data for an array.
        else if (c == '#' || c == '{')
            throw CsException(22538);
        else if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == separator && depth == 0)
        {
            pieces.emplace_back(start, i);
            start = i + 1;
        }
    }
    pieces.emplace_back(start, text.m_ulCount);
    tokens.clear();
    for (size_t p = 0; p < pieces.size(); ++p)
    {
        CsString piece;
        piece.append(static_cast<unsigned short>('='));
        if (pieces[p].second > pieces[p].first)
            piece.append(text.m_pBuffer + pieces[p].first, pieces[p].second - pieces[p].first);
        FormulaDeStringifier reader(sheet, piece);
        reader.ConstructL();
        reader.SetAreas(true);
        if (yyparse(&reader) != 0)
            throw CsException(22538);
        ByteVector part, extra;
        reader.BuildByteCode(part, extra, 2);
        // Whole rows and whole columns: the side that spans the sheet is
        // absolute (a relative one in a name record is an offset, and 255
        // columns or 65,535 rows from the cell that uses it are not all).
        if (part.size() == 11 && (part[0] & 0x1F) == 0x1B)
        {
            if (part[3] == 0 && part[4] == 0 && part[5] == 0xFF && part[6] == 0xFF)
                part[8] &= 0x7F, part[10] &= 0x7F;
            if (part[7] == 0 && part[9] == 0xFF)
                part[8] &= 0xBF, part[10] &= 0xBF;
        }
        tokens.insert(tokens.end(), part.begin(), part.end());
        if (p > 0)
            tokens.push_back(0x10);
    }
}

} // namespace TB_Engine
} // namespace ORX
