/*
 * Turns a typed formula, or a function body called directly, into a short text that a test can
 * compare. A test first fills cells through the setters of Sheet, which write to the first sheet,
 * and eval then parses and evaluates a formula against them. call leaves out the formula text and
 * hands operand tokens straight to a body, so the type of the returned token shows as well. The
 * small builders at the end make those tokens on the heap; call frees the ones it is given, and
 * row frees its elements once its array is built.
 */
#pragma once
// Typed formulas evaluated in a small workbook, their values as short text:
// numbers to 15 significant digits, TRUE/FALSE, error names, texts as they
// are, "empty", and "exception N" for text that is no formula.
#include <cstdio>
#include <memory>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/functions/BuiltInFunctionExtImpl.h"
#include "engines/spreadsheet/formula/tests/TokenTestSupport.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "foundation/base/CsException.h"

namespace zvfunctions {

// text is the rounded short form and data the full result. For a text result data holds an index
// into the string table of the Sheet's workbook, so it has a meaning only together with that
// Sheet. When eval catches an exception, text is the part to read.
struct FormulaValue
{
    ORX::TB_Engine::TCellData data;
    std::string text;
};

// The fields of a line of a .tsv table.
inline std::vector<std::string> splitTabs(const std::string& line)
{
    // Empty fields in the middle are kept, but an empty one at the end is lost: "a", two tabs and
    // "b" give three fields, "a" and one tab give one. An empty line gives none.
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

inline std::string errorName(int kind)
{
    // The position in the list is the error kind of TCellData, so the order must follow those
    // values. A kind outside 0 to 7 is shown as "#ERR".
    static const char* const names[] = {"#ERR", "#DIV/0!", "#NUM!", "#VALUE!", "#NAME?", "#REF!", "#N/A", "#NULL!"};
    return kind >= 0 && kind < 8 ? names[kind] : "#ERR";
}

// Sheet1 of a fresh workbook; cells are set by the tests.
struct Sheet : zvformula::Book
{
    explicit Sheet(int dateSystem = 1900, const std::vector<std::string>& names = {"Sheet1"})
        : zvformula::Book(names)
    {
        // Set during construction, so the date system is in place before a test can evaluate a
        // formula.
        workbook.SetDateSystem(dateSystem);
    }

    // row and col count from 0, and the leading 0 is the first sheet, even when the book was made
    // with several names.
    void number(int row, int col, double v) { set(0, row, col, ORX::TB_Engine::TCellData::Number(v)); }
    void boolean(int row, int col, bool v) { set(0, row, col, ORX::TB_Engine::TCellData::Boolean(v)); }
    void string(int row, int col, const std::string& v) { set(0, row, col, textValue(v)); }
    void error(int row, int col, int kind) { set(0, row, col, ORX::TB_Engine::TCellData::Error(kind)); }

    // The value of the typed formula as the formula of cell J10, or of the
    // cell given.
    FormulaValue eval(const std::string& formulaText, int row = 9, int col = 9)
    {
        using namespace ORX::TB_Engine;
        Formula formula;
        TCellRef cell(row, col);
        FormulaValue out;
        try
        {
            // Parsing and evaluation share one try block, so the text "exception N" does not tell
            // which of them threw. Exceptions of other types pass through to the test.
            formula.InitializeFromText(zvformula::text(formulaText), sheet(0));
            formula.Evaluate(sheet(0), cell, out.data);
        }
        catch (const CsException& e)
        {
            out.text = "exception " + std::to_string(e.m_code);
            return out;
        }
        char buffer[40];
        switch (out.data.type)
        {
        case TCellData::ENumber:
            // Fifteen digits hide the last bits of a double: 0.1 + 0.2 shows as 0.3. The longest
            // such text has 22 characters, which fits the buffer.
            std::snprintf(buffer, sizeof buffer, "%.15g", out.data.GetNumber());
            out.text = buffer;
            break;
        case TCellData::EBoolean:
            out.text = out.data.GetBoolean() ? "TRUE" : "FALSE";
            break;
        case TCellData::EError:
            out.text = errorName(out.data.GetErrorKind());
            break;
        case TCellData::EString:
            out.text = zvformula::narrow(*workbook.StringTable().GetL(out.data.GetStringIndex()));
            break;
        default:
            out.text = "empty";
            break;
        }
        return out;
    }
    std::string value(const std::string& formulaText) { return eval(formulaText).text; }

    // The body called directly on the arguments (taken over), as short text.
    std::string call(ORX::TB_Engine::FunctionBody body,
                     std::initializer_list<ORX::TB_Engine::FormulaEvaluation::OperandToken*> args)
    {
        using namespace ORX::TB_Engine;
        // The arguments get their owners before the body runs, so they are freed even if it
        // throws.
        std::vector<std::unique_ptr<FormulaEvaluation::OperandToken>> owned;
        std::vector<FormulaEvaluation::OperandToken*> stack;
        for (FormulaEvaluation::OperandToken* a : args)
        {
            owned.emplace_back(a);
            stack.push_back(a);
        }
        TCellRef cell(9, 9);
        const FormulaInfoProvider provider(cell, sheet(0));
        FormulaEvaluation::OperandToken* const* first = stack.data();
        // The result has an owner of its own, so a body must return a new token. Handing back one
        // of its arguments would free that token twice.
        std::unique_ptr<FormulaEvaluation::OperandToken> result(
            body(ArgIterator(first, first + stack.size()), provider));
        return tokenText(result.get());
    }

    static std::string tokenText(const ORX::TB_Engine::FormulaEvaluation::OperandToken* t)
    {
        using namespace ORX::TB_Engine::FormulaEvaluation;
        char buffer[40];
        if (const tNum* n = dynamic_cast<const tNum*>(t))
        {
            std::snprintf(buffer, sizeof buffer, "%.15g", n->value());
            return buffer;
        }
        // The prefix keeps an integer token apart from a tNum of the same value.
        if (const tInt* i = dynamic_cast<const tInt*>(t))
            return "int " + std::to_string(i->value());
        if (const tBool* b = dynamic_cast<const tBool*>(t))
            return b->value() ? "TRUE" : "FALSE";
        return zvformula::TokenText::of(t);
    }
};

// An array constant of one row.
inline ORX::TB_Engine::FormulaEvaluation::tArray*
row(std::initializer_list<ORX::TB_Engine::FormulaEvaluation::ConstantOperandToken*> elements)
{
    std::vector<ORX::TB_Engine::FormulaEvaluation::ConstantOperandToken*> v(elements);
    ORX::TB_Engine::FormulaEvaluation::tArray* array =
        new ORX::TB_Engine::FormulaEvaluation::tArray(v, static_cast<unsigned>(v.size()));
    // The elements are deleted once the array is built, so a token passed to row must not be used
    // again or appear in the list twice.
    for (auto* e : v)
        delete e;
    return array;
}

inline ORX::TB_Engine::FormulaEvaluation::tNum* num(double v)
{
    return new ORX::TB_Engine::FormulaEvaluation::tNum(v);
}

inline ORX::TB_Engine::FormulaEvaluation::tStr* str(const char* s)
{
    return new ORX::TB_Engine::FormulaEvaluation::tStr(zvformula::text(s));
}

inline ORX::TB_Engine::FormulaEvaluation::tErr* err(int code)
{
    // Takes a token code such as kErrNA, not a TCellData kind such as ENA, which is what
    // Sheet::error wants.
    return new ORX::TB_Engine::FormulaEvaluation::tErr(code);
}

} // namespace zvfunctions
