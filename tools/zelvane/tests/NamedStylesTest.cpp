// A workbook's named cell styles across the two kinds: saved as the other
// kind (sheet-edit with an edit, xls-save, xlsx-save) and back, LibreOffice
// reads from every save the styles, the cells' styles and the looks it reads
// from the source; python3-xlrd reads the .xls's styles by name with each
// cell's XF naming its style, python3-openpyxl the .xlsx's. An unchanged
// .xls saved over itself keeps its STYLE records as they were.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace named_styles_test {

const std::string kTests = ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/";
const std::string kCheck = ZV_SOURCE_DIR "/tools/zelvane/tests/named_styles_check.py";

// The check's lines by file name, and the LibreOffice ones alone.
std::map<std::string, std::vector<std::string>> Sections(const std::string& text, bool onlyOffice)
{
    std::map<std::string, std::vector<std::string>> sections;
    std::istringstream in(text);
    std::string name;
    for (std::string line; std::getline(in, line);)
    {
        if (line.compare(0, 3, "== ") == 0)
            name = line.substr(3);
        else if (!onlyOffice || line.compare(0, 3, "lo ") == 0 || line.compare(0, 9, "lo-style ") == 0)
            sections[name].push_back(line);
    }
    return sections;
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& l : lines)
        if (l == line)
            return true;
    return false;
}

TEST(NamedStylesVerb, CrossBothKindsAsLibreOfficeReadsThem)
{
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string dir = zvtest::makeTempDir("zv-named-styles");
    const std::string edit = dir + "/edit.txt";
    std::ofstream(edit) << "select C2\nactive C2\ntype 7\n";
    const std::string packageSource = kTests + "data/named_styles.xlsx", bookSource = kTests + "data/named_styles.xls";
    const std::string asBook = dir + "/package.xls", packageAgain = dir + "/package-again.xlsx",
                      asPackage = dir + "/book.xlsx", bookAgain = dir + "/book-again.xls";
    const std::vector<std::vector<std::string>> saves = {
        {"sheet-edit", packageSource, asBook, edit, "--as", "xls"},
        {"xlsx-save", asBook, packageAgain},
        {"xlsx-save", bookSource, asPackage},
        {"xls-save", asPackage, bookAgain}};
    for (const std::vector<std::string>& args : saves)
    {
        const HostResult r = runHost(args);
        ASSERT_EQ(0, r.status) << args[0] << " " << args[1] << ": " << r.err;
    }
    const HostResult check = runProgram(ZV_PYTHON, {kCheck, "A1,A2,B1,B2,B3,B4,B5,C1", packageSource, asBook,
                                                    packageAgain, bookSource, asPackage, bookAgain});
    ASSERT_EQ(0, check.status) << check.err;
    const auto office = Sections(check.out, true), all = Sections(check.out, false);
    // LibreOffice's reading of each save is its reading of the source.
    for (const char* save : {"package.xls", "package-again.xlsx"})
        EXPECT_EQ(office.at("named_styles.xlsx"), office.at(save)) << save << "\n" << check.out;
    for (const char* save : {"book.xlsx", "book-again.xls"})
        EXPECT_EQ(office.at("named_styles.xls"), office.at(save)) << save << "\n" << check.out;
    EXPECT_TRUE(Has(office.at("named_styles.xlsx"), "lo-style Heading Mine font=Arial/14.0/150 color=ff0000 "
                                                    "back=ffff00 border=26"))
        << check.out;
    // The other readers' names: the built-in styles of later versions go into
    // an .xls under LibreOffice's names for them and come back as built-in.
    const struct
    {
        const char* file;
        const char* line;
    } kExpected[] = {
        {"package.xls", "xlrd-style Heading Mine user"},
        {"package.xls", "xlrd-style Excel Built-in Good user"},
        {"package.xls", "xlrd-style Percent builtin"},
        {"package.xls", "xlrd A1 Heading Mine"},
        {"package.xls", "xlrd B1 Excel Built-in Good"},
        {"package.xls", "xlrd B3 Excel Built-in Heading 1"},
        {"package.xls", "xlrd B5 Comma"},
        {"package-again.xlsx", "openpyxl A2 Heading Mine"},
        {"package-again.xlsx", "openpyxl B2 Bad"},
        {"package-again.xlsx", "openpyxl B3 Heading 1"},
        {"package-again.xlsx", "openpyxl C1 Normal"},
        {"book.xlsx", "openpyxl-style Mine"},
        {"book.xlsx", "openpyxl-style Accent 1"},
        {"book.xlsx", "openpyxl A1 Mine"},
        {"book.xlsx", "openpyxl B1 Accent 1"},
        {"book-again.xls", "xlrd-style Mine user"},
        {"book-again.xls", "xlrd A2 Mine"},
        {"book-again.xls", "xlrd B1 Accent 1"},
        {"book-again.xls", "xlrd B2 Normal"},
    };
    for (const auto& e : kExpected)
        EXPECT_TRUE(Has(all.at(e.file), e.line)) << e.file << ": " << e.line << "\n" << check.out;
}

} // namespace named_styles_test
