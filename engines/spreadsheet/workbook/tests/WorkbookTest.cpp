// The workbook: its sheet list under the name rules, the active sheet and the
// date system, the links of 3-D references following sheet changes, and the
// new workbook the factory makes, checked against xlrd, openpyxl and a
// LibreOffice file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TPane.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"
#include "formats/storage/SsrwOOVectorStream.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace workbook_test {

using namespace ORX::TB_Engine;

namespace {

const char kScript[] = "engines/spreadsheet/workbook/tests/check_workbook.py";

CsString text(const std::string& s)
{
    CsString t;
    t.append(s.c_str());
    return t;
}

// Keeps only the low byte of each character, so it suits the ASCII names and codes compared here
// and not other text.
std::string narrow(const CsString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        out += static_cast<char>(s.m_pBuffer[i]);
    return out;
}

// A new workbook from the factory over the default strings.
struct NewBook
{
    NewBook() : workbook(WorkbookFactory::CreateL(strings, functions)) {}
    // The strings and functions are declared ahead of the workbook, so they exist when the factory
    // receives them and are destroyed only after the workbook is gone.
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> workbook;
};

// The XTI entries of the workbook's link table as "first,last" pairs.
std::string entries(const CWorkbook& wb)
{
    // A missing table gives an empty text. The cast to an unsigned 16-bit value prints an end
    // stored as -1 as 65535, the mark of a deleted sheet.
    std::string out;
    const XlLinkTable* t = wb.LinkTable().Table();
    for (uint32_t i = 0; t && i < t->lookup.entries.m_count; ++i)
    {
        const XlXti* e = t->lookup.getExternRef(i);
        out += "(" + std::to_string(static_cast<uint16_t>(e->firstSheet)) + "," +
               std::to_string(static_cast<uint16_t>(e->lastSheet)) + ")";
    }
    return out;
}

// A link table of one internal link and the given entries.
XlLinkTable* tableOf(const std::vector<std::pair<int, int>>& spans)
{
    // The caller owns the returned table. Each entry refers to link 0, the internal one appended
    // first, and the cast to short turns a given 65535 into -1, which reads back as 65535.
    XlLinkTable* t = new XlLinkTable();
    XlLink* self = new XlLink();
    self->kind = 2;
    t->appendLink(self);
    for (const auto& s : spans)
        t->lookup.appendExternRef(new XlXti(0, static_cast<short>(s.first), static_cast<short>(s.second)));
    return t;
}

} // namespace

TEST(Workbook, NewWorkbookFromTheFactory)
{
    NewBook b;
    CWorkbook& wb = *b.workbook;
    ASSERT_EQ(1, wb.SheetCount());
    EXPECT_EQ("Sheet1", narrow(wb.Sheet(0)->Name()));
    EXPECT_EQ(65536, wb.Sheet(0)->GetNumRows());
    EXPECT_EQ(256, wb.Sheet(0)->GetNumCols());
    ASSERT_NE(nullptr, wb.ClipboardSheet());
    EXPECT_EQ("Clipboard", narrow(wb.ClipboardSheet()->Name()));
    // The clipboard sheet is held apart from the sheet list, so it has no index and is not part of
    // the sheet count.
    EXPECT_EQ(-1, wb.SheetIndex(wb.ClipboardSheet()));
    EXPECT_EQ(64, wb.ColorTable().Count());
    // Each variable starts at a value other than the one expected, so a lookup that leaves its
    // output untouched fails the test.
    unsigned c0 = 1, c8 = 1, c1 = 0, c10 = 0, c12 = 0;
    wb.ColorTable().GetL(0, c0);
    wb.ColorTable().GetL(8, c8);
    wb.ColorTable().GetL(1, c1);
    wb.ColorTable().GetL(10, c10);
    wb.ColorTable().GetL(12, c12);
    EXPECT_EQ(0u, c0);
    EXPECT_EQ(0u, c8);
    EXPECT_EQ(0xFFFFFFu, c1);
    EXPECT_EQ(0xFFu, c10);
    EXPECT_EQ(0xFF0000u, c12);

    ASSERT_EQ(5, wb.FontTable().Count());
    EXPECT_EQ(1, wb.FontNameTable().Count());
    EXPECT_EQ("Arial", narrow(*wb.FontNameTable().GetL(0)));
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(200, wb.FontTable().GetLForOutput(i).height);
        EXPECT_EQ(400, wb.FontTable().GetLForOutput(i).weight);
    }
    ASSERT_EQ(36, wb.FormatTable().Count());
    // The table is read by position, which is not the format's id: position 23 holds id 37 and
    // position 35 holds id 49.
    EXPECT_EQ(37, wb.FormatTable().GetL(23)->GetId());
    EXPECT_EQ(49, wb.FormatTable().GetL(35)->GetId());
    EXPECT_EQ("m/d/yyyy", narrow(wb.FormatTable().GetL(14)->GetOriginalFormatCode()));

    ASSERT_EQ(21, wb.CellFormatTable().Count());
    // Entry 15 is the one cell format among the 21; the others are styles, and entry 15 has entry
    // 0 as its parent.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(i != 15, wb.CellFormatTable().GetLForOutput(i).isStyle) << i;
    EXPECT_EQ(0, wb.CellFormatTable().GetLForOutput(15).parentIndex);
    const int fonts[] = {1, 1, 1, 1, 1};
    const int formats[] = {29, 27, 30, 28, 9};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(fonts[i], wb.CellFormatTable().GetLForOutput(16 + i).fontIndex);
        EXPECT_EQ(formats[i], wb.CellFormatTable().GetLForOutput(16 + i).contentFormatIndex);
    }
    ASSERT_EQ(9, wb.StyleTable().Count());
    ASSERT_EQ(9, wb.StyleNameTable().Count());
    TCellStyle style;
    wb.StyleTable().GetL(8, style);
    EXPECT_EQ(9, style.builtInStyleNumber);
    // A style holds no name itself. It holds an index into the style name table, so the two tables
    // have to agree.
    EXPECT_EQ("Date & time", narrow(*wb.StyleNameTable().GetL(style.styleNameIndex)));

    // The one sheet has its own link, and the internal link counts it.
    EXPECT_EQ("(0,0)", entries(wb));
    EXPECT_EQ(1, wb.LinkTable().Table()->getLink(0)->sheetCount);
    EXPECT_TRUE(wb.AutomaticRecalculation());

    // A step can run alone: the reader seeds its own workbook's formats.
    FunctionRegistry functions;
    DefaultWorkbookStrings strings;
    // NewL alone gives a workbook without sheets, and seeding the formats must not add one.
    std::unique_ptr<CWorkbook> bare(CWorkbook::NewL(strings, functions));
    WorkbookFactory::CreateDefaultContentFormatTableL(*bare);
    EXPECT_EQ(36, bare->FormatTable().Count());
    EXPECT_EQ(0, bare->SheetCount());
}

TEST(Workbook, SheetNamesFollowTheRules)
{
    NewBook b;
    CWorkbook& wb = *b.workbook;
    wb.InsertWorksheet(text("Data 2"), 1);
    // The except value is the index of a sheet whose own name is left out of the duplicate check,
    // -1 for none. "Sheet1" is valid with 0, since sheet 0 is its holder, but not with 1. Names
    // may have 31 characters, not 32, duplicates are compared with case, and an apostrophe is
    // refused in front but allowed inside.
    struct Case
    {
        std::string name;
        int except;
        bool valid;
    } cases[] = {
        {"Plain name 42", -1, true},     {std::string(31, 'a'), -1, true}, {"", -1, false},
        {std::string(32, 'a'), -1, false}, {"a:b", -1, false},            {"a]", -1, false},
        {"[a", -1, false},               {"a*b", -1, false},              {"a/b", -1, false},
        {"a?b", -1, false},              {"a\\b", -1, false},             {"a\tb", -1, false},
        {"'quoted", -1, false},          {"it's", -1, true},              {"Sheet1", -1, false},
        {"sheet1", -1, true},            {"Sheet1", 0, true},             {"Sheet1", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, wb.IsProposedWorksheetNameValid(text(c.name), c.except)) << c.name << " " << c.except;
    // Inserting and renaming apply the same duplicate check and fail with the same code. The count
    // of 2 at the end shows that the refused insertion added no sheet.
    EXPECT_EQ(22544, codeOf([&] { wb.InsertWorksheet(text("Sheet1"), 0); }));
    EXPECT_EQ(22544, codeOf([&] { wb.RenameWorksheet(0, text("Data 2")); }));
    // Renaming a sheet to the name it already has must succeed, so the rename has to leave the
    // sheet itself out of the duplicate check.
    wb.RenameWorksheet(0, text("Sheet1"));
    wb.RenameWorksheet(0, text("First"));
    EXPECT_EQ("First", narrow(wb.Sheet(0)->Name()));
    EXPECT_EQ(2, wb.SheetCount());
}

TEST(Workbook, SheetListActiveSheetAndDateSystem)
{
    NewBook b;
    CWorkbook& wb = *b.workbook;
    // Insertion positions are clamped: 99 appends and -3 inserts at the front, which gives A,
    // Sheet1, B.
    wb.InsertWorksheet(text("B"), 99);
    wb.InsertWorksheet(text("A"), -3);
    EXPECT_EQ("A", narrow(wb.Sheet(0)->Name()));
    EXPECT_EQ("B", narrow(wb.Sheet(2)->Name()));
    EXPECT_EQ(3, wb.LinkTable().Table()->getLink(0)->sheetCount);

    // An index past the last sheet is ignored, so the active sheet stays 0.
    wb.SetActiveSheetIndex(5);
    EXPECT_EQ(0, wb.GetActiveSheetIndex());
    wb.SetActiveSheetIndex(0);
    // Two tabs selected as a file may leave them: the sheet chosen is then
    // the only one.
    wb.Sheet(0)->SetSheetSelected(true);
    wb.Sheet(1)->SetSheetSelected(true);
    wb.SetActSheetAndMarkWindowDirty(2);
    EXPECT_EQ(2, wb.GetActiveSheetIndex());
    EXPECT_TRUE(wb.WindowModified());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i == 2, wb.Sheet(i)->IsSheetSelected()) << i;
    // A fresh workbook is needed because the first one is already marked. Choosing the sheet that
    // is active already, or one past the end, must leave the mark unset.
    NewBook other;
    other.workbook->SetActSheetAndMarkWindowDirty(0);
    other.workbook->SetActSheetAndMarkWindowDirty(3);
    EXPECT_FALSE(other.workbook->WindowModified());

    wb.SetDateSystem(1904);
    // An unknown date system is ignored and the 1904 set just before remains.
    wb.SetDateSystem(1905);
    EXPECT_EQ(CWorkbook::E1904, wb.GetDateSystem());

    // The initial order is the position each sheet has at this call. B is recorded at 2 and still
    // answers 2 after "Late" pushes it to 3, while "Late" itself, inserted afterwards, answers -1.
    wb.SetWorksheetLoadOrder();
    wb.InsertWorksheet(text("Late"), 1);
    EXPECT_EQ(-1, wb.GetInitialOrder(wb.Sheet(1)));
    EXPECT_EQ(2, wb.GetInitialOrder(wb.Sheet(3)));

    // There are four sheets now, so 4 is the first index past the end. A bad index is refused for
    // deletion and as the source of a move.
    EXPECT_EQ(22541, codeOf([&] { wb.DeleteWorksheet(-1); }));
    EXPECT_EQ(22541, codeOf([&] { wb.DeleteWorksheet(4); }));
    EXPECT_EQ(22541, codeOf([&] { wb.ReorderWorksheet(7, 0); }));
    // Unlike the source, the target of a move is clamped: 99 puts A last, at index 3.
    wb.ReorderWorksheet(0, 99);
    EXPECT_EQ("A", narrow(wb.Sheet(3)->Name()));
    wb.DeleteWorksheet(3);
    EXPECT_EQ(3, wb.SheetCount());
    EXPECT_EQ(3, wb.LinkTable().Table()->getLink(0)->sheetCount);

    int deaths = 0;
    // The data is looked up by the number given to its base, 7 here. The workbook takes ownership,
    // which the destructor count checks.
    struct Counting : OpaqueFilterData
    {
        Counting(int& d) : OpaqueFilterData(7), deaths(d) {}
        ~Counting() override { ++deaths; }
        int& deaths;
    };
    wb.SetOpaqueFilterData(new Counting(deaths));
    EXPECT_EQ(nullptr, wb.GetOpaqueFilterData(6));
    EXPECT_NE(nullptr, wb.GetOpaqueFilterData(7));

    // Close keeps style names, links, theme, clipboard, active index and
    // date system.
    wb.Theme().AddL(5);
    wb.Close();
    EXPECT_EQ(0, wb.SheetCount());
    EXPECT_EQ(0, wb.ColorTable().Count());
    EXPECT_EQ(0, wb.FontTable().Count());
    EXPECT_EQ(0, wb.FontNameTable().Count());
    EXPECT_EQ(0, wb.FormatTable().Count());
    EXPECT_EQ(0, wb.CellFormatTable().Count());
    EXPECT_EQ(0, wb.StyleTable().Count());
    EXPECT_EQ(9, wb.StyleNameTable().Count());
    EXPECT_EQ(1, wb.Theme().Count());
    EXPECT_NE(nullptr, wb.ClipboardSheet());
    EXPECT_EQ(CWorkbook::E1904, wb.GetDateSystem());
    EXPECT_NE(nullptr, wb.LinkTable().Table());
    // The workbook is destroyed by hand because deaths is declared after b and would go out of
    // scope before it. One death shows that Close and the destructor together delete the data
    // exactly once.
    b.workbook.reset();
    EXPECT_EQ(1, deaths);
}

TEST(BookLinkTable, EntriesFollowSheetChanges)
{
    NewBook b;
    CWorkbook& wb = *b.workbook;
    wb.InsertWorksheet(text("Two"), 1);
    wb.InsertWorksheet(text("Three"), 2);
    std::unique_ptr<XlLinkTable> empty(new XlLinkTable());
    // An empty table is completed with an internal link and one entry for each sheet of the
    // workbook.
    wb.LinkTable().Populate(*empty, wb);
    EXPECT_EQ("(0,0)(1,1)(2,2)", entries(wb));
    EXPECT_EQ(1u, wb.LinkTable().Table()->links.m_count);

    // For a move, a is the source and b the target. Removing sheet 1 marks the entry (1,1) as
    // deleted, shrinks (0,2) to (0,1) and shifts (2,2) to (1,1). Moving sheet 0 to 2 takes the
    // start of (0,1) past its end, so the span keeps only the old sheet 1, now at 0: (0,0).
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> before;
        int op; // 0 insert, 1 remove, 2 move
        int a, b;
        const char* after;
    } cases[] = {
        {"insert at 1", {{0, 2}, {1, 1}}, 0, 1, 0, "(0,3)(2,2)"},
        {"insert at 3", {{0, 2}}, 0, 3, 0, "(0,2)"},
        {"remove 1", {{1, 1}, {0, 2}, {2, 2}}, 1, 1, 0, "(65535,65535)(0,1)(1,1)"},
        {"move 0 to 2", {{0, 0}, {0, 1}}, 2, 0, 2, "(2,2)(0,0)"},
        {"move 2 to 0", {{1, 2}}, 2, 2, 0, "(2,2)"},
        {"deleted stays", {{65535, 65535}}, 0, 0, 0, "(65535,65535)"},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<XlLinkTable> t(tableOf(c.before));
        BookLinkTable links;
        // The workbook has one sheet although the entries name sheets up to 2. Populate keeps such
        // entries, and the handlers work on the numbers alone.
        NewBook one;
        links.Populate(*t, *one.workbook);
        // Populate adds the one sheet's own entry when it is missing.
        if (c.op == 0)
            links.HandleSheetInsertion(c.a);
        else if (c.op == 1)
            links.HandleSheetRemoval(c.a);
        else
            links.HandleSheetReordering(c.a, c.b);
        std::string out;
        const XlLinkTable* lt = links.Table();
        // Only the entries given by the case are read, as Populate may have appended one behind
        // them.
        for (uint32_t i = 0; i < c.before.size(); ++i)
        {
            const XlXti* e = lt->lookup.getExternRef(i);
            out += "(" + std::to_string(static_cast<uint16_t>(e->firstSheet)) + "," +
                   std::to_string(static_cast<uint16_t>(e->lastSheet)) + ")";
        }
        EXPECT_EQ(c.after, out) << c.what;
    }

    // Resolving: inside, outside, not internal, not valid.
    const ISpreadSheet* first = nullptr;
    const ISpreadSheet* last = nullptr;
    const CWorkbook& cwb = wb;
    wb.LinkTable().ResolveInternal(2, cwb, first, last);
    EXPECT_EQ(wb.Sheet(2), first);
    // The ends are passed in reverse. The span is stored from the lower to the higher sheet, so
    // either order finds the same entry. Entries 0 to 2 are the sheets' own, hence the new index
    // 3.
    const int span = wb.LinkTable().AddOrFindLink(wb, wb.Sheet(2), wb.Sheet(0));
    EXPECT_EQ(3, span);
    EXPECT_EQ(span, wb.LinkTable().FindLinkOrAssert(wb.Sheet(0), wb.Sheet(2)));
    EXPECT_EQ(3, wb.LinkTable().NumSheetsLinkSpans(span, wb));
    EXPECT_EQ(span, wb.LinkTable().AddOrFindLink(wb, wb.Sheet(0), wb.Sheet(2)));
    // Finding never adds an entry, so the span of sheets 0 and 1 is refused. Adding refuses a null
    // sheet and the clipboard sheet, which has no position in the list.
    EXPECT_EQ(22541, codeOf([&] { wb.LinkTable().FindLinkOrAssert(wb.Sheet(0), wb.Sheet(1)); }));
    EXPECT_EQ(22541, codeOf([&] { wb.LinkTable().AddOrFindLink(wb, nullptr, wb.Sheet(1)); }));
    EXPECT_EQ(22541, codeOf([&] { wb.LinkTable().AddOrFindLink(wb, wb.ClipboardSheet(), wb.Sheet(1)); }));

    // An entry naming sheets past the workbook, and one whose link lies
    // outside the table (0xFFFF).
    std::unique_ptr<XlLinkTable> odd(tableOf({{0, 9}}));
    odd->lookup.appendExternRef(new XlXti(-1, 0, 0));
    XlLink* external = new XlLink();
    external->kind = 1;
    external->appendTabName(new XlString());
    odd->appendLink(external);
    odd->lookup.appendExternRef(new XlXti(1, 0, 0));
    // This replaces the earlier entries. The three odd ones keep indexes 0 to 2 and the three
    // sheets' own entries are added, which makes the 6 counted in the copy below.
    wb.LinkTable().Populate(*odd, wb);
    // Both outputs start as a real sheet, so the null checks prove that resolving clears them.
    first = last = wb.Sheet(0);
    wb.LinkTable().ResolveInternal(0, cwb, first, last);
    EXPECT_EQ(nullptr, first);
    EXPECT_EQ(nullptr, last);
    // A span reaching past the last sheet counts as one sheet, neither the 10 it names nor the 3
    // that exist.
    EXPECT_EQ(1, wb.LinkTable().NumSheetsLinkSpans(0, wb));
    EXPECT_FALSE(wb.LinkTable().IsInternalToBook(1));
    EXPECT_FALSE(wb.LinkTable().IsInternalToBook(2));
    EXPECT_FALSE(wb.LinkTable().IsValid(99));
    // Sheets out of range only give null, whereas an entry that is not internal, or an index
    // without an entry, raises an error.
    EXPECT_EQ(22541, codeOf([&] { wb.LinkTable().ResolveInternal(1, cwb, first, last); }));
    EXPECT_EQ(22541, codeOf([&] { wb.LinkTable().ResolveInternal(2, cwb, first, last); }));
    EXPECT_EQ(22541, codeOf([&] { wb.LinkTable().ResolveInternal(99, cwb, first, last); }));
    // The external link survives a copy with its sheet name.
    std::unique_ptr<XlLinkTable> copy(wb.LinkTable().GenerateXlLinkTableCopy());
    EXPECT_EQ(1u, copy->getLink(1)->tabNames.m_count);
    EXPECT_EQ(6u, copy->lookup.entries.m_count);
}

TEST(BookLinkTable, CopiesKeepCachedValuesAndRefuseIndexedStrings)
{
    // A link with an XCT and a CRN holding a number and a string.
    const std::vector<unsigned char> crn = {0x5A, 0, 18, 0, 1, 1, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F,
                                            2,    1, 0,  0, 'x'};
    SsrwOOVectorStream in(crn);
    XlParserVisitor p(&in);
    XlHeader h;
    p.getHeader(h, 9);
    // The record is made from its header and then filled from the stream, so the copy is tested on
    // a record as the reader builds it.
    std::unique_ptr<XlRecord> record(XlRecordFactory::createRecord(h));
    record->accept(p);
    XlLink link;
    link.kind = 1;
    // The link takes over the record, hence the release.
    link.operands.append(record.release());
    std::unique_ptr<XlLink> copy(BookLinkTable::DuplicateLink(link));
    ASSERT_EQ(1u, copy->operands.records.count());
    // The cast checks that the copy has the same concrete record type, without which the cached
    // values could not be reached.
    const XlCrn* c = dynamic_cast<const XlCrn*>(copy->operands.getOperand(0));
    ASSERT_NE(nullptr, c);
    ASSERT_EQ(2u, c->getOperandCount());
    EXPECT_EQ(1.0, c->getOperand(0)->number);
    EXPECT_EQ(1u, c->getOperand(1)->string->getCharCount());

    XlString indexed;
    indexed.setIndex(3);
    // An indexed string is refused, as are null strings and operands. The delete frees the copy
    // should the call return one after all, so a failing test does not leak.
    EXPECT_EQ(22541, codeOf([&] { delete BookLinkTable::DuplicateXlString(&indexed); }));
    EXPECT_EQ(22541, codeOf([&] { delete BookLinkTable::DuplicateXlString(nullptr); }));
    EXPECT_EQ(22541, codeOf([&] { delete BookLinkTable::DuplicateXlOperand(nullptr); }));
}

TEST(BookLinkTable, RemappingMatchesAModelOfSheetPositions)
{
    // Every sheet of the model carries an identity; an entry names the
    // identities at its ends, which must stay the ones it resolves to.
    NewBook b;
    CWorkbook& wb = *b.workbook;
    // A fixed seed repeats the same sequence on each run, so the step printed with a failure can
    // be reached again.
    std::mt19937 rng(7);
    int nextName = 0;
    // The counter never repeats a name, so no insertion can fail on the duplicate rule.
    auto name = [&]() { return text("S" + std::to_string(++nextName)); };
    for (int i = 0; i < 4; ++i)
        wb.InsertWorksheet(name(), i + 1);
    // Entries over random spans: the sheets each names at its ends.
    std::vector<std::pair<const ISpreadSheet*, const ISpreadSheet*>> model;
    // The entry index for each model row. Two rows may share an index, because an equal span is
    // found again and not added twice.
    std::vector<int> xtis;
    for (int i = 0; i < 6; ++i)
    {
        int a = static_cast<int>(rng() % wb.SheetCount());
        int c = static_cast<int>(rng() % wb.SheetCount());
        if (a > c)
            std::swap(a, c);
        xtis.push_back(wb.LinkTable().AddOrFindLink(wb, wb.Sheet(a), wb.Sheet(c)));
        model.emplace_back(wb.Sheet(a), wb.Sheet(c));
    }
    for (int step = 0; step < 1000; ++step)
    {
        const int op = static_cast<int>(rng() % 3);
        const int n = wb.SheetCount();
        // With fewer than three sheets the step always inserts, so removals never leave fewer than
        // two.
        if (op == 0 || n < 3)
        {
            // The n + 1 possible positions include the one behind the last sheet.
            wb.InsertWorksheet(name(), static_cast<int>(rng() % (n + 1)));
        }
        else if (op == 1)
        {
            const int victim = static_cast<int>(rng() % n);
            const ISpreadSheet* gone = wb.Sheet(victim);
            // A span loses an end that is removed: the model moves it inward.
            for (auto& m : model)
            {
                if (!m.first)
                    continue;
                const int f = wb.SheetIndex(m.first), l = wb.SheetIndex(m.second);
                if (f == victim && l == victim)
                    m.first = m.second = nullptr;
                else if (m.first == gone)
                    m.first = wb.Sheet(f + 1);
                else if (m.second == gone)
                    m.second = wb.Sheet(l - 1);
            }
            wb.DeleteWorksheet(victim);
        }
        else
        {
            const int from = static_cast<int>(rng() % n);
            const int to = static_cast<int>(rng() % n);
            // This also has to run before the move, since it compares positions in the old order.
            // Single-sheet entries are skipped because they simply follow their sheet.
            for (auto& m : model)
            {
                if (!m.first || m.first == m.second)
                    continue;
                const int f = wb.SheetIndex(m.first), l = wb.SheetIndex(m.second);
                // A moved end of a span that would pass the other end stays
                // a neighbour inside the span.
                if (from == f && to >= l)
                    m.first = wb.Sheet(f + 1);
                else if (from == l && to <= f)
                    m.second = wb.Sheet(l - 1);
            }
            wb.ReorderWorksheet(from, to);
        }
        for (size_t i = 0; i < model.size(); ++i)
        {
            const XlXti* e = wb.LinkTable().Table()->lookup.getExternRef(static_cast<unsigned long>(xtis[i]));
            // A row whose whole span was removed stays in the model as null, which checks at each
            // later step that its entry remains marked as deleted and is never reused.
            if (!model[i].first)
            {
                ASSERT_EQ(0xFFFF, static_cast<uint16_t>(e->firstSheet)) << step;
                continue;
            }
            ASSERT_EQ(wb.SheetIndex(model[i].first), static_cast<uint16_t>(e->firstSheet)) << step << " " << i;
            ASSERT_EQ(wb.SheetIndex(model[i].second), static_cast<uint16_t>(e->lastSheet)) << step << " " << i;
        }
        ASSERT_EQ(wb.SheetCount(), wb.LinkTable().Table()->getLink(0)->sheetCount);
    }
}

TEST(WorkbookChecks, PaletteAndFormatsAgreeWithXlrdAndOpenpyxl)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    NewBook b;
    const std::vector<std::string> palette = zvsheet::runPythonOnLines(kScript, {"palette"});
    // The script prints one colour per line for entries 8 to 63, hence the offset of 8 below.
    ASSERT_EQ(56u, palette.size());
    for (int i = 8; i < 64; ++i)
    {
        unsigned v = 0, low = 0;
        b.workbook->ColorTable().GetL(i, v);
        EXPECT_EQ(palette[static_cast<size_t>(i - 8)], std::to_string(v)) << i;
        // The first eight colours repeat the next eight, so entry 2 must equal entry 10.
        if (i < 16)
        {
            b.workbook->ColorTable().GetL(i - 8, low);
            EXPECT_EQ(v, low) << i;
        }
    }
    // openpyxl spells these codes otherwise.
    const std::vector<int> spelled = {14, 22, 37, 38, 39, 40, 41, 42, 43, 44, 47};
    const std::vector<std::string> formats = zvsheet::runPythonOnLines(kScript, {"formats"});
    ASSERT_EQ(36u, formats.size());
    for (int pos = 0; pos < 36; ++pos)
    {
        const ExcelContentFormat* f = b.workbook->FormatTable().GetL(pos);
        // Each line holds an id, a tab and the format code, in table order. The id is compared at
        // every position, the code only where the id is not in the list above.
        const std::string line = formats[static_cast<size_t>(pos)];
        EXPECT_EQ(std::to_string(f->GetId()), line.substr(0, line.find('\t'))) << pos;
        if (std::find(spelled.begin(), spelled.end(), f->GetId()) == spelled.end())
        {
            EXPECT_EQ(line.substr(line.find('\t') + 1), narrow(f->GetOriginalFormatCode())) << pos;
        }
    }
}

TEST(WorkbookChecks, SelfReferenceCountsTheSheetsAsLibreOfficeWritesIt)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::vector<std::string> count = zvsheet::runPythonOnLines(
        kScript, {"supbook " + std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/data/links.xls"});
    ASSERT_EQ(1u, count.size());
    NewBook b;
    // Two sheets added to the factory's one give three, the count to be compared with the one read
    // from the file.
    b.workbook->InsertWorksheet(text("Second"), 1);
    b.workbook->InsertWorksheet(text("Third"), 2);
    EXPECT_EQ(count[0], std::to_string(b.workbook->LinkTable().Table()->getLink(0)->sheetCount));
}

// A sheet-level name stays on its sheet when sheets are moved, inserted or
// removed: the name table keeps the sheet's position, which the save writes
// and typed formulas look names up by.
TEST(Workbook, SheetLevelNamesFollowTheirSheets)
{
    struct Case
    {
        const char* what;
        std::function<void(CWorkbook&)> edit;
        const char* order;  // the sheets afterwards
        const char* scopes; // 1-based sheet of each name, 0 for the workbook
    };
    // Before each edit the scopes are "1 3 0 4". Moving the first sheet third gives B, C, A, D, so
    // the name on A goes from 1 to 3, the one on C from 3 to 2, and the workbook name keeps 0.
    // Removing C turns its name's scope into 0 and lowers D's from 4 to 3.
    const Case cases[] = {
        {"first sheet moved third", [](CWorkbook& wb) { wb.ReorderWorksheet(0, 2); }, "BCAD", "3 2 0 4"},
        {"last sheet moved first", [](CWorkbook& wb) { wb.ReorderWorksheet(3, 0); }, "DABC", "2 4 0 1"},
        {"sheet moved within", [](CWorkbook& wb) { wb.ReorderWorksheet(1, 2); }, "ACBD", "1 2 0 4"},
        {"sheet inserted second", [](CWorkbook& wb) { wb.InsertWorksheet(text("N"), 1); }, "ANBCD", "1 4 0 5"},
        {"sheet inserted first", [](CWorkbook& wb) { wb.InsertWorksheet(text("N"), 0); }, "NABCD", "2 4 0 5"},
        {"sheet appended", [](CWorkbook& wb) { wb.InsertWorksheet(text("N"), 4); }, "ABCDN", "1 3 0 4"},
        {"sheet without names removed", [](CWorkbook& wb) { wb.DeleteWorksheet(1); }, "ACD", "1 2 0 3"},
        {"sheet with a name removed", [](CWorkbook& wb) { wb.DeleteWorksheet(2); }, "ABD", "1 0 0 3"},
        {"first sheet removed", [](CWorkbook& wb) { wb.DeleteWorksheet(0); }, "BCD", "0 2 0 3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        NewBook b;
        CWorkbook& wb = *b.workbook;
        wb.RenameWorksheet(0, text("A"));
        wb.InsertWorksheet(text("B"), 1);
        wb.InsertWorksheet(text("C"), 2);
        wb.InsertWorksheet(text("D"), 3);
        // "loc" on A and on C, "all" for the workbook, "onD" on D.
        XlNameTable table;
        const std::pair<const char*, int> defined[] = {{"loc", 1}, {"loc", 3}, {"all", 0}, {"onD", 4}};
        for (const auto& d : defined)
        {
            XlHeader header(0x18, 0, 0);
            std::unique_ptr<XlName> name(new XlName(header));
            std::unique_ptr<XlString> s(new XlString);
            s->setString(d.first);
            name->setName(s.release());
            name->sheet = static_cast<int16_t>(d.second);
            // The name takes over the array. Its length is stored separately in cce, so both must
            // be set to the same 3 bytes.
            unsigned char* bytes = new unsigned char[3]{0x1E, 1, 0}; // the number 1
            name->setFormula(bytes, 3);
            name->cce = 3;
            table.append(name.release());
        }
        // The names are loaded once all four sheets exist, so each scope refers to a real sheet
        // before the edit.
        wb.NameTable().populate(table);

        c.edit(wb);
        std::string order;
        for (int i = 0; i < wb.SheetCount(); ++i)
            order += narrow(wb.Sheet(i)->Name());
        EXPECT_EQ(c.order, order);
        std::string scopes;
        // Names of a removed sheet are not dropped, so there are four scopes in each case.
        for (uint32_t i = 0; i < wb.NameTable().Table().records.count(); ++i)
        {
            const XlName* name = dynamic_cast<const XlName*>(wb.NameTable().Table().records.at(i));
            ASSERT_NE(nullptr, name);
            scopes += (i ? " " : "") + std::to_string(name->sheet);
        }
        EXPECT_EQ(c.scopes, scopes);
        // Formula text on A and on C finds its own sheet's name, on B none.
        const unsigned short loc[] = {'l', 'o', 'c'};
        for (int i = 0; i < wb.SheetCount(); ++i)
        {
            const std::string sheet = narrow(wb.Sheet(i)->Name());
            // The result of find is the name's 1-based place in the table, 0 for none, while the
            // sheet is passed as a 0-based index. The places stay 1 and 2 wherever the sheets go,
            // and an inserted sheet finds nothing.
            const unsigned want = sheet == "A" ? 1 : sheet == "C" ? 2 : 0;
            EXPECT_EQ(want, wb.NameTable().find(loc, 3, i)) << "loc on " << sheet;
        }
        // The copy a save writes carries the same sheets.
        std::unique_ptr<XlNameTable> copy(wb.NameTable().generateXlNameTableCopy());
        ASSERT_EQ(4u, copy->records.count());
        // The scopes begin with the first name's single digit, so subtracting '0' gives its
        // expected sheet.
        EXPECT_EQ(c.scopes[0] - '0', dynamic_cast<const XlName&>(*copy->records.at(0)).sheet);
    }
}

// The names of a removed sheet keep their places in the table (formulas hold
// names by place) but become hidden workbook names of texts of their own,
// defined as #REF!: no other sheet takes them over, and a second removal
// does not give two names one text.
TEST(Workbook, ARemovedSheetsNamesAreRetired)
{
    NewBook b;
    CWorkbook& wb = *b.workbook;
    wb.RenameWorksheet(0, text("A"));
    wb.InsertWorksheet(text("B"), 1);
    wb.InsertWorksheet(text("C"), 2);
    XlNameTable table;
    // The sheet numbers are 1-based: one "loc" on A, one on C, and "all" for the workbook.
    const std::pair<const char*, int> defined[] = {{"loc", 1}, {"loc", 3}, {"all", 0}};
    for (const auto& d : defined)
    {
        XlHeader header(0x18, 0, 0);
        std::unique_ptr<XlName> name(new XlName(header));
        std::unique_ptr<XlString> s(new XlString);
        s->setString(d.first);
        name->setName(s.release());
        name->sheet = static_cast<int16_t>(d.second);
        name->setFormula(new unsigned char[3]{0x1E, 1, 0}, 3);
        name->cce = 3;
        table.append(name.release());
    }
    wb.NameTable().populate(table);

    // Positions shift between the two calls: once A is gone, B is at 0 and C at 1, so the second
    // call removes C.
    wb.DeleteWorksheet(0); // A: B C
    wb.DeleteWorksheet(1); // C: B
    ASSERT_EQ(1, wb.SheetCount());
    // The first retired name takes "_Removed_loc". The second finds that text in use and gets the
    // suffix _2, while "all" belongs to no removed sheet and is left as it was.
    const char* texts[] = {"_Removed_loc", "_Removed_loc_2", "all"};
    for (unsigned i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const XlName& name = dynamic_cast<const XlName&>(*wb.NameTable().Table().records.at(i));
        // The display text is asked for by 1-based place, hence i + 1, and the string returned
        // belongs to the caller.
        std::unique_ptr<CsString> shown(wb.NameTable().getDisplayText(i + 1));
        EXPECT_EQ(texts[i], narrow(*shown));
        EXPECT_EQ(0, name.sheet);
        EXPECT_EQ(i < 2 ? 1 : 0, name.hidden);
        if (i < 2)
        {
            // The length has to shrink from 3 to 2 along with the replaced formula. Checking it
            // first also stops the test before it reads bytes of a formula with another length.
            ASSERT_EQ(2, name.cce);
            EXPECT_EQ(0x1C, name.formula[0]);
            EXPECT_EQ(0x17, name.formula[1]);
        }
    }
    const unsigned short loc[] = {'l', 'o', 'c'};
    // Neither retired name answers to its former text from the remaining sheet, although both now
    // have the workbook's scope.
    EXPECT_EQ(0u, wb.NameTable().find(loc, 3, 0));
}

}  // namespace workbook_test
