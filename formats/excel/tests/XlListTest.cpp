// The lists of a sheet (FEATURE11): columns, data formats, filters and XML
// maps read into the read-only list model, which nothing writes back.
#include "formats/excel/XlListTable.h"
#include "formats/excel/tests/XlRecordTestSupport.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace xl_list_test {

using namespace xltest;

namespace {

// Gives "-" when the property does not apply to the column's type, so the printed line tells that
// case apart from a property that applies and is 0.
std::string flag(bool applies, bool v)
{
    // The conditional mixes std::string with a literal; the "-" converts to std::string, which is
    // why the flag is turned to text before the choice.
    return applies ? std::to_string(v ? 1 : 0) : "-";
}

std::string text(const XlString& s)
{
    return textOf(s.text);
}

// The lists as the decoder prints them.
std::string describe(XlListTable& table)
{
    std::ostringstream out;
    for (uint32_t i = 0; i < table.count(); ++i)
    {
        XlList& l = *table.m_vector[i];
        out << "list\t" << text(l.name) << '\t' << l.range.firstRow << '\t' << l.range.lastRow << '\t'
            << l.range.firstColumn << '\t' << l.range.lastColumn << '\t' << l.headerRow << '\t' << l.totalsRow << '\t'
            << text(l.secondName) << '\n';
        for (uint32_t k = 0; k < l.columns.count(); ++k)
        {
            XlListColumn& c = *l.columns.m_vector[k];
            XlListDataFormat& f = c.dataFormat;
            // A column of type 0 has no data format block.
            const bool block = f.type != XlListDataFormat::kNone;
            // One default at most is printed, taken by the first test that holds: text, then
            // number, then check box. A column without any of them keeps "-".
            std::string def = "-";
            if (f.isDefaultStringValid())
                def = text(f.getDefaultStringReference());
            else if (f.isDefaultNumberValid())
            {
                // A stream with default settings prints a floating value such as 1.5 as "1.5",
                // where std::to_string would give "1.500000" and break the comparison with the
                // decoder's text.
                std::ostringstream n;
                n << f.defaultNumber;
                def = n.str();
            }
            else if (f.isDefaultCheckboxValid())
                def = f.defaultCheckbox ? "1" : "0";
            // The order of these fields has to follow the decoder's line, since the whole text is
            // compared at once. The caption is printed just for a list with a header row. The
            // maximum flag needs the extra test on the block: type 0 answers that the flag
            // applies, as the table in PropertiesApplyByType shows, yet no block was read for it.
            out << "column\t" << text(c.columnName) << '\t' << (l.headerRow ? text(c.caption) : "-") << '\t'
                << f.type << '\t' << c.totalsCalculation << '\t'
                << (c.hasFilter ? std::to_string(c.getFilterReference().columnIndex) : "-") << '\t'
                << (c.hasXmlMap ? text(c.getXmlMapReference().text) : "-") << '\t'
                << (f.isDecimalPlaceCountValid() ? std::to_string(f.decimalPlaceCount) : "-") << '\t'
                << flag(f.isShowAsPercentageValid(), f.showAsPercentage) << '\t'
                << flag(f.isIsRequiredValid(), f.isRequired) << '\t'
                << flag(f.isHasMinimumBoundValid(), f.hasMinimumBound) << '\t'
                << flag(block && f.isHasMaximumBoundValid(), f.hasMaximumBound) << '\t' << def << '\t'
                << (f.isFormulaValid() ? text(f.getFormulaReference()) : "-") << '\n';
        }
    }
    return out.str();
}

} // namespace

TEST(XlLists, RecordsAgreeWithADecoder)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    // Two lists built by the check script from the [MS-XLS] layout, the
    // bytes the readers pass over filled with noise.
    const std::string dir = zvtest::makeTempDir("zv-xllists");
    const std::string file = dir + "/lists.bin";
    const std::string log = dir + "/out.txt";
    // The script leaves the binary records in the first file, and its output goes to the log. The
    // log serves twice: as the message if the script fails and as the expected text for describe
    // below.
    const int rc = zvtest::runCommand(
        {ZV_PYTHON, std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/check_features.py", "lists", file}, log);
    ASSERT_EQ(0, rc) << zvtest::readFile(log);
    const std::string bytes = zvtest::readFile(file);
    // The file comes back as std::string, so it is copied into Bytes, the type that the stream and
    // the later comparison use.
    SsrwOOVectorStream in(Bytes(bytes.begin(), bytes.end()));
    XlParserVisitor p(&in);
    XlListTable table;
    XlReadListTable(p, table);
    // The position must equal the file size, so the reader has consumed both records completely,
    // noise bytes included, and has also coped with a stream that has no closing record.
    EXPECT_EQ(bytes.size(), in.getPos());
    // This has to be an assertion that stops the test, because the first two entries are indexed
    // further down.
    ASSERT_EQ(2u, table.count());
    EXPECT_EQ(zvtest::readFile(log), describe(table));

    // Lists read are written back byte for byte; one made in memory has
    // nothing to give.
    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    EXPECT_TRUE(table.m_vector[0]->accept(w));
    EXPECT_TRUE(table.m_vector[1]->accept(w));
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), out.bytes());
    // The header takes the record number, the body length and the version. Nothing was read into
    // this list, so accept reports success while the output stays empty.
    XlHeader h(0x0872, 0, 9);
    XlList made(h);
    SsrwOOVectorStream none;
    XlWriterVisitor nothing(&none);
    EXPECT_TRUE(made.accept(nothing));
    EXPECT_TRUE(none.bytes().empty());
}

TEST(XlLists, PropertiesApplyByType)
{
    struct
    {
        // For the given type, each flag below says whether the property may be used. Type 1, for
        // example, takes a default and a formula but refuses decimal places and a maximum; type 11
        // takes a default and refuses a formula.
        uint32_t type;
        bool decimals;
        bool maximum;
        bool defaults;
        bool formula;
    } cases[] = {{0, false, true, false, false}, {1, false, false, true, true}, {2, true, true, true, true},
                 {3, false, true, true, true},   {5, false, true, false, false}, {6, true, true, true, true},
                 {11, false, true, true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        XlListDataFormat f;
        f.setType(static_cast<XlListDataFormat::Type>(c.type));
        // Code 1010 means that the property does not apply to the type, 0 that the call went
        // through. The value 30 is the largest count accepted here.
        EXPECT_EQ(c.decimals ? 0 : 1010, codeOf([&] { f.setDecimalPlaceCount(30); }));
        // The type is judged before the value: 31 gives the range code 1004 for types 2 and 6, but
        // still 1010 for a type without decimal places.
        EXPECT_EQ(c.decimals ? 1004 : 1010, codeOf([&] { f.setDecimalPlaceCount(31); }));
        EXPECT_EQ(c.maximum ? 0 : 1010, codeOf([&] { f.setHasMaximumBound(true); }));
        EXPECT_EQ(c.defaults ? 0 : 1010, codeOf([&] { f.setHasDefault(true); }));
        // The formula case goes through a getter, which shows that reading a property that does
        // not apply throws just as setting it does.
        EXPECT_EQ(c.formula ? 0 : 1010, codeOf([&] { f.getHasFormula(); }));
        // Type 0 is the one type in the table that refuses the required flag, although it accepts
        // the maximum flag above.
        EXPECT_EQ(c.type ? 0 : 1010, codeOf([&] { f.setIsRequired(true); }));
    }
    // A check box default: a 32-bit value; no default text.
    XlListDataFormat box;
    box.setType(static_cast<XlListDataFormat::Type>(3));
    box.setHasDefault(true);
    EXPECT_EQ(0, codeOf([&] { box.setDefaultCheckbox(true); }));
    // Having a default is not enough: the accessor must also suit the type. Type 3 accepts the
    // check box value and answers 1010 to the text and number accessors.
    EXPECT_EQ(1010, codeOf([&] { box.getDefaultStringReference(); }));
    EXPECT_EQ(1010, codeOf([&] { box.setDefaultNumber(1); }));
    // A new column has no filter and no XML map. Both getters return references, so they throw
    // 1010 when there is nothing to refer to.
    XlListColumn column;
    EXPECT_EQ(1010, codeOf([&] { column.getFilterReference(); }));
    EXPECT_EQ(1010, codeOf([&] { column.getXmlMapReference(); }));
    XlHeader h(0x0872, 0, 9);
    XlList list(h);
    // An empty pointer is refused with 1004, so the list's columns can be dereferenced without a
    // null test, as describe does.
    EXPECT_EQ(1004, codeOf([&] { list.append(ChAutoPtr<XlListColumn>()); }));
}

TEST(XlLists, MalformedListsEndQuickly)
{
    // The fixed part, a name and a column count (a range table: no
    // SharePoint name).
    auto list = [](unsigned columns, const Bytes& rest) {
        // The fixed part takes 4 + 8 + 31 + 8 + 48 = 99 bytes before the name. The column count is
        // given apart from the column bytes, so a case can claim more columns than it supplies.
        return record(0x0872, join({le16s({0x0872, 0}), le16s({0, 1, 0, 0}), Bytes(31, 0), le32s({1, 0}),
                                    Bytes(48, 0), counted("L"), le16s({columns}), rest}));
    };
    // A column: id, W, type, totals, the totals format's byte count, flags,
    // the insert-row format's byte count, name.
    auto column = [](uint32_t type, uint32_t flags, uint32_t skip, uint32_t totalsFormat = 0) {
        // The numbers take 4 + 32 = 36 bytes, and two names follow. The two format counts are free
        // parameters because the reader has to step over that many bytes.
        return join(
            {le16s({1, 0}), le32s({type, 0, 0, totalsFormat, 0, flags, skip, 0}), counted("C"), counted("C")});
    };
    struct
    {
        // Five rows end in 3002 because a count or the body's length cannot be met. The row with
        // 31 decimal places has enough bytes and fails on the value, hence 1004. In the row with
        // two format counts, 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, so a plain 32-bit sum
        // would look small enough to pass.
        const char* what;
        Bytes bytes;
        int code;
    } cases[] = {
        {"65535 columns in a short body", list(65535, column(0, 0, 0)), 3002},
        {"skip count past the body", list(1, column(0, 0, 1000)), 3002},
        {"format counts past the body together", list(1, column(0, 0, 0xFFFFFFF0u, 0x20)), 3002},
        {"filter length past the body", list(1, join({column(0, 1, 0), le32s({5000}), le16s({0})})), 3002},
        {"31 decimal places", list(1, join({column(2, 0, 0), Bytes(4, 0), le32s({31, 0, 0}), Bytes(4, 0)})), 1004},
        {"cut short", Bytes(record(0x0872, Bytes(20, 0))), 3002},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Another record follows the bad one, so the stream does not end where the body does, and
        // the body's own length has to be respected.
        SsrwOOVectorStream in(join({c.bytes, record(0x000A, {})}));
        XlParserVisitor p(&in);
        XlListTable table;
        EXPECT_EQ(c.code, codeOf([&] { XlReadListTable(p, table); }));
    }
}

}  // namespace xl_list_test
