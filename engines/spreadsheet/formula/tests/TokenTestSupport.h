/*
 * Builds small workbooks in memory and turns tokens and formula texts into plain strings, so that
 * a test can compare a whole result with one literal. Book owns the workbook and what it is
 * constructed from, and hands out sheets, link numbers and cell values. TokenText visits a token
 * and leaves its text in m_text; arrays and reference lists call back into TokenText::of for each
 * element. textOf does the same for a token it is given to own and deletes it afterwards.
 */
#pragma once
// A workbook for the formula token tests: sheets by name, their own link
// entries, and texts of tokens.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "foundation/base/CsString.h"

namespace zvformula {

// Goes through c_str(), so the text ends at the first zero character.
inline CsString text(const std::string& s)
{
    CsString t;
    t.append(s.c_str());
    return t;
}

// A formula text compared with xlrd's: no "=", no blanks; from xlrd, whole
// numbers lose their ".0", one-cell ranges (Sheet2!A1:A1) become cells and
// quoted error constants lose their quotes.
inline std::string normaliseDecompiled(std::string s, bool fromXlrd)
{
    if (!s.empty() && s[0] == '=')
        s.erase(0, 1);
    // xlrd writes a cell of another sheet as a one-cell range (Sheet2!A1:A1)
    // and error constants in quotes.
    if (fromXlrd)
    {
        // The search resumes where the replacement was made. It ends because the unquoted name no
        // longer matches the quoted one.
        for (const char* error : {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"})
        {
            const std::string quoted = std::string("\"") + error + "\"";
            for (size_t at = s.find(quoted); at != std::string::npos; at = s.find(quoted, at))
                s.replace(at, quoted.size(), error);
        }
        // Characters of an A1 reference. The ! is not among them, so a sheet name in front stays
        // out of the comparison.
        auto refChar = [](char c) { return c == '$' || std::isalnum(static_cast<unsigned char>(c)); };
        // Takes the reference on either side of each colon and drops the second when both are
        // equal. In Sheet2!A1:A1 both sides are A1 and Sheet2!A1 remains; A1:B2 is left alone.
        for (size_t colon = s.find(':'); colon != std::string::npos; colon = s.find(':', colon + 1))
        {
            size_t start = colon, end = colon + 1;
            while (start > 0 && refChar(s[start - 1]))
                --start;
            while (end < s.size() && refChar(s[end]))
                ++end;
            if (s.compare(start, colon - start, s, colon + 1, end - colon - 1) == 0)
                s.erase(colon, end - colon);
        }
    }
    std::string out;
    for (size_t i = 0; i < s.size(); ++i)
    {
        // Blanks go wherever they stand, also inside quoted texts and between two references, so
        // both texts of a comparison need this treatment.
        if (s[i] == ' ')
            continue;
        // xlrd writes whole numbers as 1.0.
        if (fromXlrd && s[i] == '.' && i + 1 < s.size() && s[i + 1] == '0' &&
            (i + 2 == s.size() || !std::isdigit(static_cast<unsigned char>(s[i + 2]))) && i > 0 &&
            std::isdigit(static_cast<unsigned char>(s[i - 1])))
        {
            // Skips the point here and the zero through the loop's own step. A digit must stand
            // before the point and none after the zero: 10.0+A1 becomes 10+A1, while 1.05 stays.
            ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

inline std::string narrow(const CsString& s)
{
    std::string out;
    // One character for each unit; units from 0x80 up become a question mark, so different
    // non-ASCII texts can look the same.
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        out += s.m_pBuffer[i] < 0x80 ? static_cast<char>(s.m_pBuffer[i]) : '?';
    return out;
}

// A workbook of the named sheets, each with its own link entry.
struct Book
{
    // Sheets are inserted at their index in names, so sheet(0) is the first name.
    explicit Book(const std::vector<std::string>& names) : workbook(strings, functions)
    {
        for (size_t i = 0; i < names.size(); ++i)
            workbook.InsertWorksheet(text(names[i]), static_cast<int>(i));
    }
    ORX::TB_Engine::ISpreadSheet& sheet(int i) { return *workbook.Sheet(i); }
    // The entry spanning the two sheets (made when missing).
    uint16_t link(int first, int last)
    {
        // The table searches before it adds, so asking twice for the same pair gives the same
        // number. Tests rely on this when they build expected texts.
        return static_cast<uint16_t>(workbook.LinkTable().AddOrFindLink(workbook, workbook.Sheet(first),
                                                                        workbook.Sheet(last)));
    }
    void set(int sheetIndex, int row, int col, const ORX::TB_Engine::TCellData& value)
    {
        ORX::TB_Engine::TCell cell(row, col);
        cell.value = value;
        sheet(sheetIndex).SetCellL(cell);
    }
    ORX::TB_Engine::TCellData textValue(const std::string& s)
    {
        // The text is put in this book's string table first, and the cell value is made from what
        // AddL returns, not from the characters.
        return ORX::TB_Engine::TCellData::String(workbook.StringTable().AddL(new CsString(text(s))));
    }

    // The workbook is constructed from strings and functions, so they must stay declared before
    // it: members are built in this order and destroyed in reverse.
    ORX::TB_Engine::DefaultWorkbookStrings strings;
    ORX::TB_Engine::FunctionRegistry functions;
    ORX::TB_Engine::CWorkbook workbook;
};

// A cell as A1 text.
inline std::string cellName(int row, int col)
{
    // Row and column count from 0, so row 9, column 3 is D10. One letter is written, which covers
    // columns 0 to 25, A to Z.
    return std::string(1, static_cast<char>('A' + col)) + std::to_string(row + 1);
}

// A value or reference token as short text: numbers as %g, texts as they
// are, booleans 1/0, errors by their names, empty as "0", references as A1,
// A1:B2, with "!n" for a link and lists comma-separated.
class TokenText : public ORX::TB_Engine::FormulaEvaluation::OperandVisitor
{
public:
    // Gives "null" for a null pointer and does not take ownership. Each call uses a visitor of its
    // own, so an element of an array or list cannot overwrite the text its container is building.
    static std::string of(const ORX::TB_Engine::FormulaEvaluation::OperandToken* token)
    {
        if (!token)
            return "null";
        TokenText t;
        token->accept(t);
        return t.m_text;
    }

    void visit(const ORX::TB_Engine::FormulaEvaluation::tMissArg&) override { m_text = "0"; }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tStr& t) override { m_text = narrow(t.text()); }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tErr& t) override
    {
        switch (t.code())
        {
        case 0x00: m_text = "#NULL!"; break;
        case 0x07: m_text = "#DIV/0!"; break;
        case 0x0F: m_text = "#VALUE!"; break;
        case 0x17: m_text = "#REF!"; break;
        case 0x1D: m_text = "#NAME?"; break;
        case 0x24: m_text = "#NUM!"; break;
        case 0x2A: m_text = "#N/A"; break;
        // Codes without a name keep their number, so 0xFF shows as #ERR255.
        default: m_text = "#ERR" + std::to_string(t.code()); break;
        }
    }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tBool& t) override { m_text = t.value() ? "1" : "0"; }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tInt& t) override { m_text = std::to_string(t.value()); }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tNum& t) override
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", t.value());
        m_text = buffer;
    }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tArray& t) override
    {
        m_text = "{";
        unsigned i = 0;
        // A semicolon starts a new row whenever the index is a multiple of the columns. With 2
        // columns, element 2 gets one and elements 1 and 3 get commas: {1,2;3,4}.
        for (auto it = t.begin(); it != t.end(); ++it, ++i)
            m_text += std::string(i == 0 ? "" : (i % t.columns() == 0 ? ";" : ",")) + of(*it);
        m_text += "}";
    }
    // Absolute and relative references give the same text, so tests check the flags separately.
    void visit(const ORX::TB_Engine::FormulaEvaluation::tRef& t) override { m_text = cellName(t.getRow(), t.getCol()); }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tArea& t) override
    {
        m_text = cellName(t.getTopLeftRow(), t.getTopLeftCol()) + ":" +
                 cellName(t.getBottomRightRow(), t.getBottomRightCol());
    }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tRef3d& t) override
    {
        m_text = cellName(t.getRow(), t.getCol()) + "!" + std::to_string(t.getExternalLinkRef());
    }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tArea3d& t) override
    {
        m_text = cellName(t.getTopLeftRow(), t.getTopLeftCol()) + ":" +
                 cellName(t.getBottomRightRow(), t.getBottomRightCol()) + "!" +
                 std::to_string(t.getExternalLinkRef());
    }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tRefList& t) override
    {
        // Appends without clearing first, which works because m_text of a fresh visitor is empty.
        // An empty list gives an empty text.
        for (size_t i = 0; i < t.size(); ++i)
            m_text += (i ? "," : "") + of(&t.at(i));
    }

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// Takes ownership: the token is deleted once its text is made. Pass clone() for a token that is
// still needed or is a local variable.
inline std::string textOf(const ORX::TB_Engine::FormulaEvaluation::OperandToken* token)
{
    std::unique_ptr<const ORX::TB_Engine::FormulaEvaluation::OperandToken> owned(token);
    return TokenText::of(token);
}

} // namespace zvformula
