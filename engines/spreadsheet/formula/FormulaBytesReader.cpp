/*
 * Splits a length-prefixed formula record into a Formula, runs its tokens through a visitor that
 * writes them out again, and can evaluate the formula on a small built-in workbook. The evaluation
 * uses the formula as read, not the rewritten one. Malformed bytes end the whole run with an
 * exception, so no partial report is returned.
 */
#include "engines/spreadsheet/formula/FormulaBytesReader.h"

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/ControlTokens.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/NameLinkTable.h"
#include "formats/excel/XlName.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

namespace {

using namespace FormulaEvaluation;

// Writes every token back as it writes itself and notes its class.
class ReEmittingVisitor : public TokenVisitor
{
public:
    ReEmittingVisitor(ByteVector& tokens, ByteVector& extra, std::vector<std::string>* names)
        : m_tokens(tokens), m_extra(extra), m_names(names)
    {
    }

// Generates one override per token class, all leading to emit. #T turns the class name into the
// text that is recorded.
#define ZV_EMIT_VISIT(T)                                                                                               \
    void visit(const T& token) override { emit(token, #T); }
    ZV_FORMULA_TOKEN_CLASSES(ZV_EMIT_VISIT)
#undef ZV_EMIT_VISIT

private:
    void emit(const FormulaToken& token, const char* name)
    {
        // Extra data is appended in token order, the order in which the parser takes it back.
        token.emitByteCode(m_tokens, m_extra);
        if (m_names)
            m_names->push_back(name);
    }

    ByteVector& m_tokens;
    ByteVector& m_extra;
    std::vector<std::string>* m_names;
};

} // namespace

Formula ParseFormulaRecordBytes(const unsigned char* data, size_t size)
{
    // Keeps the two reads below in bounds and size - 2 from wrapping around.
    if (size < 2)
        throw CsException(22541);
    const unsigned count = data[0] | (data[1] << 8);
    if (count > size - 2)
        throw CsException(22541);
    Formula formula;
    // Both lengths leave out the two count bytes. Example: 03 00 1E 05 00 gives count 3 and total
    // 3, a tInt without extra data; further bytes would become extra data.
    formula.Initialize(data + 2, count, static_cast<unsigned>(size - 2));
    return formula;
}

Formula ReEmitFormula(const Formula& formula, const FunctionRegistry& registry, std::vector<std::string>* names)
{
    ByteVector tokens, extra;
    ReEmittingVisitor visitor(tokens, extra, names);
    // If decoding throws, names keeps the classes visited up to then; it is appended to, not
    // emptied first.
    formula.Accept(visitor, registry);
    return Formula(tokens, extra);
}

SampleWorkbook::SampleWorkbook(FunctionRegistry& registry)
    : m_strings(new DefaultWorkbookStrings), m_workbook(new CWorkbook(*m_strings, registry))
{
    CWorkbook& wb = *m_workbook;
    for (const char* name : {"Sheet1", "Sheet2", "Sheet3"})
    {
        CsString text;
        text.append(name);
        wb.InsertWorksheet(text, wb.SheetCount());
    }
    for (int s = 0; s < 3; ++s)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
            {
                TCell cell(r, c);
                // Sheet2!B3 has s = 1, r = 2, c = 1 and so holds 122.
                cell.value = TCellData::Number(s * 100 + r * 10 + c + 1);
                wb.Sheet(s)->SetCellL(cell);
            }
    // Has to follow the loop, which put 12 in this cell and 23 in the error's cell.
    TCell text(1, 1);
    CsString word;
    word.append("word");
    text.value = TCellData::String(wb.StringTable().AddL(new CsString(word)));
    wb.Sheet(0)->SetCellL(text);
    TCell error(2, 2);
    error.value = TCellData::Error(TCellData::EDivZero);
    wb.Sheet(0)->SetCellL(error);

    const int own = wb.LinkTable().FindLinkOrAssert(wb.Sheet(0), wb.Sheet(0));
    // Token bytes of the three names: a tArea3d over rows and columns 0 to 2 with the link index
    // low byte first, a tNum of 0.5, and two tName tokens joined by tAdd. The last refers to name
    // 3, itself, so its place in the list matters.
    const std::vector<std::vector<unsigned char>> definitions = {
        {0x3B, static_cast<unsigned char>(own), static_cast<unsigned char>(own >> 8), 0, 0, 2, 0, 0, 0, 2, 0},
        {0x1F, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F},
        {0x23, 3, 0, 0, 0, 0x23, 3, 0, 0, 0, 0x03}};
    XlNameTable names;
    for (const auto& d : definitions)
    {
        XlHeader header(0x18, 0, 0);
        XlName* name = new XlName(header);
        names.append(name);
        unsigned char* bytes = new unsigned char[d.size()];
        std::copy(d.begin(), d.end(), bytes);
        name->setFormula(bytes, static_cast<short>(d.size()));
        name->cce = static_cast<int16_t>(d.size());
    }
    wb.NameTable().populate(names);
}

// Defined here because the header only forward-declares the classes its unique_ptr members delete.
// The workbook, declared last, goes before the strings it was given.
SampleWorkbook::~SampleWorkbook() {}

FormulaBytesReport ReadFormulaBytes(const unsigned char* data, size_t size, const FunctionRegistry& registry,
                                    SampleWorkbook* sample)
{
    FormulaBytesReport report;
    report.read = ParseFormulaRecordBytes(data, size);
    report.written = ReEmitFormula(report.read, registry, &report.tokenNames);
    if (sample)
    {
        // Row 4, column 4 lies outside the filled 3 by 3 block.
        TCellRef cell(4, 4);
        report.read.Evaluate(*sample->workbook().Sheet(0), cell, report.value);
    }
    return report;
}

} // namespace TB_Engine
} // namespace ORX
