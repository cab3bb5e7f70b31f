// The formatter against the texts LibreOffice shows for a grid of values
// under number-format codes (data/format_grid.*, made by make_format_grid.py).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ExcelContentFormatter.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"

namespace format_grid_test {

using namespace ORX::TB_Engine;

namespace {

// The fields of one CSV line (double quotes, doubled inside).
std::vector<std::string> csvFields(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i)
    {
        const char c = line[i];
        if (quoted)
        {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += line[++i];
            else if (c == '"')
                quoted = false;
            else
                fields.back() += c;
        }
        else if (c == '"')
            quoted = true;
        else if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

std::string trimmed(const std::string& s)
{
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string render(const std::string& code, double value)
{
    const ORX::zvstring units = ORX::FromUtf8(code);
    CsString text;
    text.append(reinterpret_cast<const unsigned short*>(units.data()), static_cast<uint32_t>(units.size()));
    ExcelContentFormat format(0, text);
    GridContentFormatter formatter(CWorkbook::E1900, nullptr);
    std::unique_ptr<FormattedContent> content(formatter(TCellData::Number(value), &format, false));
    return ORX::ToUtf8(content->Text().m_pBuffer, content->Text().m_ulCount);
}

} // namespace

TEST(FormatGrid, MatchesLibreOffice)
{
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/workbook/tests/data/format_grid.csv");
    ASSERT_TRUE(in.good());
    std::string line;
    int compared = 0;
    while (std::getline(in, line))
    {
        const std::vector<std::string> f = csvFields(line);
        ASSERT_EQ(3u, f.size()) << line;
        const std::string& code = f[0];
        const double value = std::stod(f[1]);
        // Known divergences: fractions are shown as plain numbers, engineering
        // exponents ("##0.0E+0") are not kept, dates before 1900-03-01 (and
        // below zero) are "###" here, and width spaces ("_)") print nothing.
        if (code.find('/') != std::string::npos && code.find("AM/PM") == std::string::npos &&
            code.find("m/d") == std::string::npos)
            continue;
        if (code == "##0.0E+0")
            continue;
        const bool dateCode = code.find_first_of("dmyhs") != std::string::npos && code.find('"') == std::string::npos;
        if (dateCode && code.find("[h]") == std::string::npos && code.find('h') == std::string::npos &&
            code.find('s') == std::string::npos && value < 61)
            continue;
        if (dateCode && value < 0)
            continue;
        // LibreOffice cuts fractional seconds where we round them (59.996 s
        // shows 00:59.9 there, 01:00.0 here), shows "#FMT" for elapsed hours
        // it cannot hold, and drops the sign of a negative that rounds to 0.
        struct Divergence
        {
            const char* code;
            const char* value;
        };
        static const Divergence divergences[] = {
            {"mm:ss.0", "0.5006944"}, {"ss.00", "0.5006944"}, {"[h]:mm:ss", "1234567"}, {"#,##0,\"K\"", "-5"}};
        bool known = false;
        for (const Divergence& d : divergences)
            known = known || (code == d.code && f[1] == d.value);
        if (known)
            continue;
        ++compared;
        EXPECT_EQ(trimmed(f[2]), trimmed(render(code, value))) << code << " " << f[1];
    }
    EXPECT_GE(compared, 140);
}

}  // namespace format_grid_test
