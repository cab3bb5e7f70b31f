#pragma once
// A table of calls and the values LibreOffice computed for them (Excel's
// where the two differ), as conditional_calls.py writes it:
//   cell  SHEET ROW COL VALUE     an input ("text:...", "bool:1", "error:#N/A"
//                                  or a number)
//   name  NAME DEFINITION          a defined name of the workbook
//   case  FORMULA KIND VALUE       LibreOffice's value (KIND n, s, b or e)
//   excel FORMULA KIND VALUE LO    Excel's value where LibreOffice's differs
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/FormulaDeStringifier.h"
#include "engines/spreadsheet/functions/tests/FormulaValue.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlString.h"

namespace zvfunctions {

inline int errorKindOf(const std::string& name)
{
    for (int kind = 1; kind < 8; ++kind)
        if (errorName(kind) == name)
            return kind;
    return 3;
}

struct TableBook : Sheet
{
    explicit TableBook(const std::vector<std::string>& sheets) : Sheet(1900, sheets) {}

    void input(int s, int row, int col, const std::string& v)
    {
        using ORX::TB_Engine::TCellData;
        if (v.compare(0, 5, "text:") == 0)
            set(s, row, col, textValue(v.substr(5)));
        else if (v.compare(0, 5, "bool:") == 0)
            set(s, row, col, TCellData::Boolean(v[5] == '1'));
        else if (v.compare(0, 6, "error:") == 0)
            set(s, row, col, TCellData::Error(errorKindOf(v.substr(6))));
        else
            set(s, row, col, TCellData::Number(std::stod(v)));
    }

    // Defines the workbook's names (replacing any): each name with the
    // definition typed as on the first sheet ("=Sheet1!$A$1:$B$2").
    void names(const std::vector<std::pair<std::string, std::string>>& definitions)
    {
        using namespace ORX::TB_Engine;
        XlNameTable table;
        for (const auto& d : definitions)
        {
            FormulaEvaluation::ByteVector tokens;
            ParseNameDefinition(zvformula::text(d.second.substr(d.second[0] == '=' ? 1 : 0)), sheet(0), tokens);
            XlHeader header(0x18, 0, 0);
            std::unique_ptr<XlName> name(new XlName(header));
            std::unique_ptr<XlString> s(new XlString);
            s->setString(d.first.c_str());
            name->setName(s.release());
            unsigned char* bytes = new unsigned char[tokens.size()];
            std::copy(tokens.begin(), tokens.end(), bytes);
            name->setFormula(bytes, static_cast<short>(tokens.size()));
            name->cce = static_cast<int16_t>(tokens.size());
            table.append(name.release());
        }
        workbook.NameTable().populate(table);
    }
};

// Whether the value agrees with a KIND and VALUE of the table.
inline bool agrees(const FormulaValue& got, const std::string& kind, const std::string& want)
{
    using ORX::TB_Engine::TCellData;
    if (kind == "n")
        return got.data.type == TCellData::ENumber &&
               std::fabs(got.data.GetNumber() - std::stod(want)) <= 1e-12 * (1 + std::fabs(std::stod(want)));
    if (kind == "s")
        return got.data.type == TCellData::EString && got.text == want;
    // LibreOffice's Err:5xx have no Excel error of their own: any error.
    if (want.compare(0, 4, "Err:") == 0)
        return got.data.type == TCellData::EError;
    return got.data.type == TCellData::EError && got.text == want;
}

// Evaluates every call of the table (a file under the source tree) over its
// inputs, as the formula of J10 or, with inColumnL, of the cell LibreOffice
// computed it in (column L, one call a row from L1); the number of calls.
inline int checkCallTable(const std::string& table, const std::vector<std::string>& sheets, bool inColumnL)
{
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/" + table);
    EXPECT_TRUE(in.good()) << table;
    TableBook book(sheets);
    std::string line;
    int cases = 0;
    std::vector<std::pair<std::string, std::string>> names;
    while (std::getline(in, line))
    {
        const std::vector<std::string> f = splitTabs(line);
        if (f.size() == 5 && f[0] == "cell")
            book.input(std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3]), f[4]);
        else if (f.size() == 3 && f[0] == "name")
            names.emplace_back(f[1], f[2]);
        else if ((f.size() == 4 && f[0] == "case") || (f.size() == 5 && f[0] == "excel"))
        {
            if (cases == 0 && !names.empty())
                book.names(names);
            const FormulaValue got = inColumnL ? book.eval(f[1], cases, 11) : book.eval(f[1]);
            EXPECT_TRUE(agrees(got, f[2], f[3])) << f[1] << " gives " << got.text << ", not " << f[3];
            ++cases;
        }
    }
    return cases;
}

} // namespace zvfunctions
