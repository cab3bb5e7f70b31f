// Reading comma-separated text into a sheet: quoting, line ends, the byte
// order mark, which fields are numbers, UTF-8 into BIFF strings, the limits,
// and text fed in pieces.
#include "formats/excel/XlCsvSheet.h"

#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace xl_csv_sheet_test {

namespace {

// The values as "row,column=s:text" or "row,column=n:number", joined by |.
std::string valuesOf(const XlCsvSheet& sheet)
{
    // The stream prints a number with six significant digits, so 1234567 would read back as
    // 1.23457e+06; expected strings need short numbers.
    std::ostringstream out;
    for (const XlCsvSheet::Value& v : sheet.getValues())
    {
        out << v.row << ',' << v.column << '=';
        if (v.isString)
            out << "s:" << v.text;
        else
            out << "n:" << v.number;
        out << '|';
    }
    return out.str();
}

// With piece 0 the text goes in as one feed() call. Otherwise std::min shortens the last piece: 5
// bytes in pieces of 2 go in as 2, 2 and 1. The values are listed after finish(), because text
// such as "a,b" has no line end to close its last field.
std::string read(const std::string& text, size_t piece = 0)
{
    XlCsvSheet sheet;
    if (piece == 0)
    {
        sheet.feed(text.data(), text.size());
    }
    else
    {
        for (size_t at = 0; at < text.size(); at += piece)
            sheet.feed(text.data() + at, std::min(piece, text.size() - at));
    }
    EXPECT_EQ(sheet.finish(), XlCsvSheet::kOk);
    return valuesOf(sheet);
}

} // namespace

TEST(XlCsvSheet, FieldsAndRecords)
{
    struct Case
    {
        const char* csv;
        const char* values;
    };
    // Empty fields give no value but still count: "\n\n,x\n" puts x at row 2, column 1. A quote
    // inside an unquoted field is kept, and text after a closing quote is appended. The byte order
    // mark is a separate literal before "a", since a would otherwise be read as another hex digit
    // of \xBF.
    const Case cases[] = {
        {"a,b\n", "0,0=s:a|0,1=s:b|"},
        {"a,b", "0,0=s:a|0,1=s:b|"},
        {"a\r\nb\rc\n", "0,0=s:a|1,0=s:b|2,0=s:c|"},
        {"\n\n,x\n", "2,1=s:x|"},
        {"\"q,\"\"x\"\"\"\n", "0,0=s:q,\"x\"|"},
        {"\"two\nlines\",z\n", "0,0=s:two\nlines|0,1=s:z|"},
        {"\"\",,\"\"\n", ""},
        {"ab\"c,\"d\"e\n", "0,0=s:ab\"c|0,1=s:de|"},
        {"\"open", "0,0=s:open|"},
        {"\xEF\xBB\xBF" "a\n", "0,0=s:a|"},
        {"\xEF\xBB\xBF\"a,b\"\n", "0,0=s:a,b|"},
        {"x,\xEF\xBB\xBF\n", "0,0=s:x|0,1=s:\xEF\xBB\xBF|"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(read(c.csv), c.values) << c.csv;
        // One byte at a time splits CR from LF, a doubled quote and the byte order mark between
        // calls, so the parser has to carry its state over.
        EXPECT_EQ(read(c.csv, 1), c.values) << c.csv << " byte by byte";
    }
}

TEST(XlCsvSheet, DecimalNumbers)
{
    struct Case
    {
        const char* text;
        bool number;
        double value;
    };
    // The accepted values are exact in binary, which lets the test compare doubles with ==. 1e400
    // has a valid form but overflows a double.
    const Case cases[] = {
        {"0", true, 0},          {"-12", true, -12},   {"+3.5", true, 3.5},  {"1.", true, 1},
        {".25", true, 0.25},     {"1e3", true, 1000},  {"2.5E-1", true, 0.25}, {"007", true, 7},
        {"1e400", false, 0},     {"inf", false, 0},    {"nan", false, 0},    {"0x10", false, 0},
        {" 1", false, 0},        {"1 ", false, 0},     {"1,5", false, 0},    {"e5", false, 0},
        {"1e", false, 0},        {".", false, 0},      {"-", false, 0},      {"1.2.3", false, 0},
    };
    for (const Case& c : cases)
    {
        // No case expects -1, so a parser that returns true without storing a number is caught.
        double v = -1;
        EXPECT_EQ(XlCsvSheet::parseNumber(c.text, v), c.number) << c.text;
        if (c.number)
        {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(XlCsvSheet, LimitsAndSharedStrings)
{
    XlCsvSheet sheet;
    const std::string text = "a,b,a\nb,1,a\n";
    sheet.feed(text.data(), text.size());
    sheet.finish();
    // Five cells hold text but only a and b differ, so two strings are stored; the number 1 makes
    // the sixth cell.
    EXPECT_EQ(sheet.getStringCount(), 2u);
    EXPECT_EQ(sheet.getCellCount(), 6u);
    uint32_t r1, r2, c1, c2;
    // The ends are one past the last used row and column: rows 0 to 1 give 0 and 2, columns 0 to 2
    // give 0 and 3.
    sheet.getUsedRange(r1, r2, c1, c2);
    EXPECT_EQ(r1, 0u);
    EXPECT_EQ(r2, 2u);
    EXPECT_EQ(c1, 0u);
    EXPECT_EQ(c2, 3u);

    XlCsvSheet wide;
    // 256 commas put x in column 256, one past the last index 255. The field is still open when
    // feed() returns, so the error shows up in finish().
    const std::string columns = std::string(256, ',') + "x";
    EXPECT_EQ(wide.feed(columns.data(), columns.size()), XlCsvSheet::kOk);
    EXPECT_EQ(wide.finish(), XlCsvSheet::kTooManyColumns);
    XlCsvSheet tall;
    // 65536 line ends put x in row 65536, one past the last index 65535.
    const std::string rows = std::string(65536, '\n') + "x";
    tall.feed(rows.data(), rows.size());
    EXPECT_EQ(tall.finish(), XlCsvSheet::kTooManyRows);
    // Empty fields past the limits are no values.
    XlCsvSheet empty;
    const std::string blanks = std::string(300, ',') + std::string(70000, '\n');
    empty.feed(blanks.data(), blanks.size());
    EXPECT_EQ(empty.finish(), XlCsvSheet::kOk);
}

// Invalid UTF-8 becomes U+FFFD in the workbook; checked through the
// workbook xlrd reads.
TEST(XlCsvSheet, Utf8IntoTheWorkbook)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    const std::string dir = zvtest::makeTempDir("xlcsv");
    const std::string path = dir + "/u.xls";
    XlCsvSheet sheet;
    // The first three fields are valid sequences of two, three and four bytes. FF never occurs in
    // UTF-8, C0 AF is an overlong form, and ED A0 80 encodes a surrogate.
    const std::string text = "caf\xC3\xA9,\xE2\x82\xAC,\xF0\x9F\x98\x80,bad\xFF,\xC0\xAF,\xED\xA0\x80\n";
    sheet.feed(text.data(), text.size());
    ASSERT_EQ(sheet.finish(), XlCsvSheet::kOk);
    FILE* f = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    sheet.writeWorkbook(f);
    // Closing flushes the buffered bytes before Python opens the file.
    std::fclose(f);
    const std::string log = dir + "/out.txt";
    ASSERT_EQ(zvtest::runCommand({"/usr/bin/python3", "-c",
                                  "import sys, xlrd\n"
                                  "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                  "print(ascii(s.row_values(0)))\n",
                                  path},
                                 log),
              0);
    std::ifstream in(log);
    std::string line;
    std::getline(in, line);
    // One U+FFFD stands for each rejected byte, so C0 AF gives two and ED A0 80 three. ascii()
    // escapes the output, which keeps it independent of the console encoding.
    EXPECT_EQ(line, "['caf\\xe9', '\\u20ac', '\\U0001f600', 'bad\\ufffd', '\\ufffd\\ufffd', "
                    "'\\ufffd\\ufffd\\ufffd']");
}

}  // namespace xl_csv_sheet_test
