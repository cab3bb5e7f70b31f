// Tables of a .doc: in-table paragraphs become table rows and cells on load
// (cell marks become paragraph marks, row-end paragraphs leave the text,
// nested tables at their level inside the cell holding them) and come back
// in Word's form on save. The documents are written here by the project's
// Word writer, paragraph by paragraph with the flags a Word file carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "engines/wordprocessing/filters/WordDocFilterWriter.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_TableUtils.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextRun.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/operations/SC_RangeDeleterCore.h"
#include "engines/wordprocessing/operations/SC_TextInserter.h"
#include "formats/word/WrdTableCellDescriptor.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"

namespace word_doc_table_import_test {

using namespace ORX::SCEngine;
using ORX::Smart_ptr;
using ORX::WrdFilter::DocLoad;
using ORX::WrdFilter::DocSave;

// One paragraph of a written document: its text with its last character
// (7 a cell or row mark, 13 a paragraph mark) and the table flags of its
// paragraph properties; cells > 0 gives it table properties of that many
// cells.
struct TablePara
{
    std::u16string text;
    bool inTable = false;
    int level = -1; // stored nesting level; -1 none stored
    bool rowEnd = false;
    bool innerCell = false;
    bool innerRowEnd = false;
    int cells = 0;
};

TablePara plainPara(const std::u16string& text, int level = -1)
{
    TablePara p;
    p.text = text;
    p.level = level;
    return p;
}

TablePara cellPara(const std::u16string& text, int level = -1)
{
    TablePara p = plainPara(text, level);
    p.inTable = true;
    return p;
}

TablePara rowEndPara(int cells, int level = -1, const std::u16string& text = u"\x07")
{
    TablePara p = cellPara(text, level);
    p.rowEnd = true;
    p.cells = cells;
    return p;
}

TablePara innerCellPara(const std::u16string& text, int level)
{
    TablePara p = cellPara(text, level);
    p.innerCell = true;
    return p;
}

TablePara innerRowEndPara(int cells, int level)
{
    TablePara p = cellPara(u"\r", level);
    p.innerCell = true;
    p.innerRowEnd = true;
    p.cells = cells;
    return p;
}

std::string writeTableDoc(const std::vector<TablePara>& paragraphs)
{
    std::u16string all;
    for (const TablePara& p : paragraphs)
        all += p.text;
    std::vector<unsigned short> buffer(all.begin(), all.end());
    FILE* out = std::tmpfile();
    if (!out)
        return std::string();
    WrdBinaryWriter writer;
    writer.start(out);
    WrdText text(eMainText, 0, 0);
    text.text.setBuffer(buffer.data(), static_cast<uint32_t>(buffer.size()), CharacterEncoding_utf16);
    text.text.m_tag = 0;
    text.text.m_length = static_cast<uint32_t>(buffer.size());
    writer.write(text);
    WrdCharacterTextRun characters(eMainText, 0, new WrdCharacterProperties(), new WrdCharacterProperties(), true);
    characters.length = static_cast<uint32_t>(buffer.size());
    writer.write(characters);
    uint32_t cp = 0;
    for (const TablePara& p : paragraphs)
    {
        WrdParagraphProperties* word = new WrdParagraphProperties();
        if (p.inTable)
            word->setParagraphInTable(1);
        if (p.level >= 0)
            word->setTableNestingLevel(p.level);
        if (p.rowEnd)
            word->setTableTrailerParagraph(1);
        if (p.innerCell)
            word->setInnerTableCell(1);
        if (p.innerRowEnd)
            word->setInnerTableTrailerParagraph(1);
        WrdTableProperties* table = new WrdTableProperties();
        if (p.cells > 0)
            table->insertCells(0, static_cast<int16_t>(p.cells), 1000);
        WrdParagraphTextRun run(eMainText, cp, word, new WrdParagraphProperties(), table, new WrdTableProperties(),
                                true);
        run.length = static_cast<uint32_t>(p.text.size());
        writer.write(run);
        cp += run.length;
    }
    writer.finish();
    std::string bytes;
    std::rewind(out);
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, out)) > 0)
        bytes.append(chunk, n);
    std::fclose(out);
    return bytes;
}

std::unique_ptr<Scribent_DOM> loadTableBytes(const std::string& bytes)
{
    FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    int status = 0;
    std::unique_ptr<Scribent_DOM> document;
    try
    {
        document = DocLoad(f, ORX::zvstring(), status);
    }
    catch (...)
    {
        std::fclose(f);
        throw;
    }
    std::fclose(f);
    return document;
}

int tableLoadCode(const std::vector<TablePara>& paragraphs)
{
    try
    {
        loadTableBytes(writeTableDoc(paragraphs));
    }
    catch (const CsException& e)
    {
        return e.m_code;
    }
    return 0;
}

std::u16string tableStoryUnits(const SC_Story& story)
{
    std::u16string out;
    const SC_DocumentText& text = story.GetDocText();
    for (uint32_t i = 0; i < text.GetNumChars(); ++i)
        out += static_cast<char16_t>(text.GetChar(i));
    return out;
}

// "level:anchor+length" per row, then per cell (with its index in its row).
std::vector<std::string> tableRuns(Scribent_DOM& document, Story_t story = 0)
{
    std::vector<std::string> out;
    SC_Story& s = document.GetStory(story);
    for (auto it = s.TableRowList().begin(); it != s.TableRowList().end(); ++it)
    {
        const SC_TableRow& row = static_cast<const SC_TableRow&>(**it);
        out.push_back("R" + std::to_string(SC_TableUtils::GetTableRowNestingLevel(document, story, row)) + ":" +
                      std::to_string(row.Anchor()) + "+" + std::to_string(row.NumChars()));
    }
    for (auto it = s.TableCellList().begin(); it != s.TableCellList().end(); ++it)
    {
        const SC_TableCell& cell = static_cast<const SC_TableCell&>(**it);
        out.push_back("C" + std::to_string(cell.GetTableCellDesc()->GetCellIndexInRow()) + ":" +
                      std::to_string(cell.Anchor()) + "+" + std::to_string(cell.NumChars()));
    }
    return out;
}

const std::vector<TablePara> kTwoByTwo = {cellPara(u"a\x07"), cellPara(u"b\x07"), rowEndPara(2),
                                          cellPara(u"c\x07"), cellPara(u"d\x07"), rowEndPara(2),
                                          plainPara(u"after\r")};

// A 2 x 2 table of one-paragraph cells: two rows, four cells, the four cell
// marks paragraph marks and the two row ends gone; the stored level 0 reads
// as 1 and is kept as 1.
TEST(WordDocTableImport, TwoByTwoTable)
{
    std::unique_ptr<Scribent_DOM> doc = loadTableBytes(writeTableDoc(kTwoByTwo));
    ASSERT_TRUE(doc);
    EXPECT_EQ(u"a\u2029b\u2029c\u2029d\u2029after\u2029", tableStoryUnits(doc->MainTextStory()));
    EXPECT_EQ((std::vector<std::string>{"R1:0+4", "R1:4+4", "C0:0+2", "C1:2+2", "C0:4+2", "C1:6+2"}),
              tableRuns(*doc));
    EXPECT_EQ("", zvwp::CheckInvariants(*doc, false));
    SC_ParagraphList& paragraphs = doc->MainTextStory().ParagraphList();
    ASSERT_EQ(5u, paragraphs.size());
    for (auto it = paragraphs.begin(); it != paragraphs.end(); ++it)
    {
        const SC_Paragraph& p = static_cast<const SC_Paragraph&>(**it);
        const SC_ParagraphProperties* props = doc->MainTextStory().ParagraphPropertyTable().Retrieve(p.PropertiesIndex());
        EXPECT_EQ(props->IsInTable() ? 1 : 0, props->getVeltrixObject()->getTableNestingLevel()) << p.Anchor();
    }
    // A file counting its outermost tables from 1 reads the same.
    std::vector<TablePara> fromOne = kTwoByTwo;
    for (TablePara& p : fromOne)
        if (p.inTable)
            p.level = 1;
    std::unique_ptr<Scribent_DOM> same = loadTableBytes(writeTableDoc(fromOne));
    EXPECT_EQ(tableRuns(*doc), tableRuns(*same));
}

// A table nested in the second cell of an outer row: its rows and cells at
// level 2 inside that cell; the outer cell closed by the paragraph after it.
TEST(WordDocTableImport, NestedTable)
{
    const std::vector<TablePara> nested = {
        cellPara(u"x\x07", 1),        cellPara(u"p\r", 1),      innerCellPara(u"in\r", 2),
        innerCellPara(u"ner\r", 2),   innerRowEndPara(2, 2),    cellPara(u"\x07", 1),
        rowEndPara(2, 1),             plainPara(u"end\r", 0)};
    std::unique_ptr<Scribent_DOM> doc = loadTableBytes(writeTableDoc(nested));
    ASSERT_TRUE(doc);
    EXPECT_EQ(u"x\u2029p\u2029in\u2029ner\u2029\u2029end\u2029", tableStoryUnits(doc->MainTextStory()));
    EXPECT_EQ((std::vector<std::string>{"R1:0+12", "R2:4+7", "C0:0+2", "C1:2+10", "C0:4+3", "C1:7+4"}),
              tableRuns(*doc));
    EXPECT_EQ(2u, SC_TableUtils::GetTableNestingLevel(*doc, 0, 5));
    EXPECT_EQ(1u, SC_TableUtils::GetTableNestingLevel(*doc, 0, 2));
    EXPECT_EQ(0u, SC_TableUtils::GetTableNestingLevel(*doc, 0, 13));

    // A nested table opening the outer cell: the outer cell and row, found
    // after the inner ones, start where they do and come first.
    const std::vector<TablePara> leading = {
        innerCellPara(u"in\r", 2), innerCellPara(u"ner\r", 2), innerRowEndPara(2, 2), cellPara(u"\x07", 1),
        cellPara(u"y\x07", 1),     rowEndPara(2, 1),           plainPara(u"end\r", 0)};
    doc = loadTableBytes(writeTableDoc(leading));
    ASSERT_TRUE(doc);
    EXPECT_EQ(u"in\u2029ner\u2029\u2029y\u2029end\u2029", tableStoryUnits(doc->MainTextStory()));
    EXPECT_EQ((std::vector<std::string>{"R1:0+10", "R2:0+7", "C0:0+8", "C0:0+3", "C1:3+4", "C1:8+2"}),
              tableRuns(*doc));
    EXPECT_EQ("", zvwp::CheckInvariants(*doc, false));
}

// Inconsistent tables end the load: 21506 for a row or cell that does not
// fit, 2001 for inconsistent nesting.
TEST(WordDocTableImport, InconsistentTables)
{
    std::vector<TablePara> deep;
    for (int level = 1; level <= 100; ++level)
        deep.push_back(cellPara(u"n\r", level));
    for (int level = 100; level > 1; --level)
        deep.push_back(innerRowEndPara(1, level));
    deep.push_back(rowEndPara(1, 1));
    deep.push_back(plainPara(u"\r"));
    std::vector<TablePara> wide;
    for (int i = 0; i < 300; ++i)
        wide.push_back(cellPara(u"\x07"));
    wide.push_back(rowEndPara(300));
    wide.push_back(plainPara(u"\r"));
    const struct
    {
        const char* name;
        std::vector<TablePara> paragraphs;
        int code;
    } cases[] = {
        {"row end of two characters", {cellPara(u"a\x07"), rowEndPara(1, -1, u"b\x07"), plainPara(u"\r")}, 21506},
        {"more cells than described",
         {cellPara(u"a\x07"), cellPara(u"b\x07"), cellPara(u"c\x07"), rowEndPara(2), plainPara(u"\r")}, 21506},
        {"row end without table properties", {cellPara(u"a\x07"), rowEndPara(0), plainPara(u"\r")}, 21506},
        {"row with no row end", {cellPara(u"a\x07"), rowEndPara(1), cellPara(u"b\x07"), plainPara(u"\r")}, 21506},
        {"row end with no open row", {cellPara(u"a\x07"), rowEndPara(1), rowEndPara(1), plainPara(u"\r")}, 21506},
        {"more than 255 cells", wide, 21506},
        {"nesting level 100", deep, 2001},
        {"first table without a row end", {cellPara(u"a\x07"), cellPara(u"b\x07"), plainPara(u"\r")}, 2001},
        {"outermost level stored as 2", {cellPara(u"a\x07", 2), rowEndPara(1, 2), plainPara(u"\r")}, 2001},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, tableLoadCode(c.paragraphs)) << c.name;
    EXPECT_EQ(0, tableLoadCode(kTwoByTwo));
}

// A paragraph claiming a table level that no row of the file makes (a
// nested table without rows, a level past any nesting, one whose lower 16
// bits alone look right) is a paragraph of the cell holding it, and keeps
// the level of that cell: the layout once put it in a table of its claimed
// level, which had no rows, and showed its text nowhere. A row end claiming
// another level ends its row all the same.
TEST(WordDocTableImport, ClaimedLevelWithoutRowsStaysInItsCell)
{
    const std::vector<std::string> oneCell = {"R1:0+4", "C0:0+4"};
    const struct
    {
        const char* name;
        std::vector<TablePara> paragraphs;
        std::vector<std::string> runs;
    } cases[] = {
        {"level 3 in a cell",
         {cellPara(u"a\r", 1), cellPara(u"b\x07", 3), rowEndPara(1, 1), plainPara(u"after\r")}, oneCell},
        {"level 0x10000001 in a cell",
         {cellPara(u"a\r", 1), cellPara(u"b\x07", 0x10000001), rowEndPara(1, 1), plainPara(u"after\r")}, oneCell},
        {"level 0x10000001 first in a row",
         {cellPara(u"a\r", 0x10000001), cellPara(u"b\x07", 1), rowEndPara(1, 1), plainPara(u"after\r")}, oneCell},
        // (The first row end tells how the file counts levels: any but 0
        // and 1 there is refused, as InconsistentTables has it.)
        {"a second row end at level 0x10000001",
         {cellPara(u"a\x07", 1), rowEndPara(1, 1), cellPara(u"b\x07", 1), rowEndPara(1, 0x10000001),
          plainPara(u"after\r")},
         {"R1:0+2", "R1:2+2", "C0:0+2", "C0:2+2"}},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(0, tableLoadCode(c.paragraphs)) << c.name;
        std::unique_ptr<Scribent_DOM> doc = loadTableBytes(writeTableDoc(c.paragraphs));
        ASSERT_TRUE(doc) << c.name;
        EXPECT_EQ(u"a\u2029b\u2029after\u2029", tableStoryUnits(doc->MainTextStory())) << c.name;
        EXPECT_EQ(c.runs, tableRuns(*doc)) << c.name;
        EXPECT_EQ("", zvwp::CheckInvariants(*doc, false)) << c.name;
        for (uint32_t offset : {0u, 2u})
            EXPECT_EQ(1u, SC_TableUtils::GetTableNestingLevel(*doc, 0, offset)) << c.name << " " << offset;
        SC_ParagraphList& paragraphs = doc->MainTextStory().ParagraphList();
        for (auto it = paragraphs.begin(); it != paragraphs.end(); ++it)
        {
            const SC_Paragraph& p = static_cast<const SC_Paragraph&>(**it);
            const SC_ParagraphProperties* props =
                doc->MainTextStory().ParagraphPropertyTable().Retrieve(p.PropertiesIndex());
            EXPECT_EQ(props->IsInTable() ? 1u : 0u, props->GetTableNestingLevel()) << c.name << " " << p.Anchor();
        }
    }
}

// The save puts the tables back in Word's form: outermost cells end with 7,
// nested ones keep their paragraph mark, each row gets its row end back
// (7 outermost, a paragraph mark nested) with the row's properties; a saved
// and reloaded document has the same tables, and the export's edits are
// rolled back after the save.
TEST(WordDocTableImport, ExportPutsRowEndsBack)
{
    const std::vector<TablePara> nested = {
        cellPara(u"x\x07", 1),        cellPara(u"p\r", 1),      innerCellPara(u"in\r", 2),
        innerCellPara(u"ner\r", 2),   innerRowEndPara(2, 2),    cellPara(u"\x07", 1),
        rowEndPara(2, 1),             plainPara(u"end\r", 0)};
    for (const std::vector<TablePara>* paragraphs : {&kTwoByTwo, &nested})
    {
        std::unique_ptr<Scribent_DOM> doc = loadTableBytes(writeTableDoc(*paragraphs));
        const std::string before = zvwp::Snapshot(*doc);
        SC_TransactionManager& transactions = doc->GetTransactionManager();
        transactions.OpenTransaction(Smart_ptr<SC_EditContext>());
        WordDocFilterWriter::ExportTableRuns(*doc, 0);
        std::u16string word;
        for (const TablePara& p : *paragraphs)
            word += p.text;
        std::u16string exported = tableStoryUnits(doc->MainTextStory());
        for (char16_t& c : exported)
            if (c == 0x2029)
                c = u'\r';
        EXPECT_EQ(word, exported);
        std::vector<std::string> lengths, expected;
        for (auto it = doc->MainTextStory().ParagraphList().begin(); it != doc->MainTextStory().ParagraphList().end();
             ++it)
        {
            const SC_Paragraph& p = static_cast<const SC_Paragraph&>(**it);
            const WrdParagraphProperties* w =
                doc->MainTextStory().ParagraphPropertyTable().Retrieve(p.PropertiesIndex())->getVeltrixObject();
            lengths.push_back(std::to_string(p.NumChars()) + (w->getTableTrailerParagraph() ? "T" : "") +
                              (w->getInnerTableTrailerParagraph() ? "t" : ""));
        }
        for (const TablePara& p : *paragraphs)
            expected.push_back(std::to_string(p.text.size()) + (p.rowEnd ? "T" : "") + (p.innerRowEnd ? "t" : ""));
        EXPECT_EQ(expected, lengths);
        transactions.RollbackTransaction();
        EXPECT_EQ(before, zvwp::Snapshot(*doc));

        FILE* out = std::tmpfile();
        DocSave(*doc, out, "", ORX::zvstring());
        EXPECT_EQ(before, zvwp::Snapshot(*doc));
        std::string bytes;
        std::rewind(out);
        char chunk[4096];
        size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, out)) > 0)
            bytes.append(chunk, n);
        std::fclose(out);
        std::unique_ptr<Scribent_DOM> back = loadTableBytes(bytes);
        EXPECT_EQ(tableStoryUnits(doc->MainTextStory()), tableStoryUnits(back->MainTextStory()));
        EXPECT_EQ(tableRuns(*doc), tableRuns(*back));
    }
}

// A text that ends with a row end (as LibreOffice writes a package whose
// body ends with a table): the row end leaves the text like any other, an
// empty paragraph outside the table ends the story, and the document saves
// and loads again with the same table (the row end once stayed behind as a
// character of the table, which the save wrote as a row the load refused).
TEST(WordDocTableImport, TextEndingWithARowEnd)
{
    const std::vector<TablePara> lastRow = {cellPara(u"a\x07"), cellPara(u"b\x07"), rowEndPara(2)};
    std::unique_ptr<Scribent_DOM> doc = loadTableBytes(writeTableDoc(lastRow));
    ASSERT_TRUE(doc);
    EXPECT_EQ(u"a\u2029b\u2029\u2029", tableStoryUnits(doc->MainTextStory()));
    EXPECT_EQ((std::vector<std::string>{"R1:0+4", "C0:0+2", "C1:2+2"}), tableRuns(*doc));
    EXPECT_EQ(0u, SC_TableUtils::GetTableNestingLevel(*doc, 0, 4));
    EXPECT_EQ("", zvwp::CheckInvariants(*doc, false));

    FILE* out = std::tmpfile();
    ASSERT_NE(nullptr, out);
    DocSave(*doc, out, "", ORX::zvstring());
    std::string bytes;
    std::rewind(out);
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, out)) > 0)
        bytes.append(chunk, n);
    std::fclose(out);
    std::unique_ptr<Scribent_DOM> back;
    ASSERT_NO_THROW(back = loadTableBytes(bytes));
    ASSERT_TRUE(back);
    EXPECT_EQ(tableStoryUnits(doc->MainTextStory()), tableStoryUnits(back->MainTextStory()));
    EXPECT_EQ(tableRuns(*doc), tableRuns(*back));
}

// The rows of a story as lo_tables.py prints LibreOffice's: in text order,
// outer rows before the rows nested in them, each with its level, its cells
// (a cell continuing a vertical merge left out, as LibreOffice covers it)
// and each cell's own paragraphs (not those of nested tables).
std::string rowLines(Scribent_DOM& document, Story_t story)
{
    SC_Story& s = document.GetStory(story);
    struct Row
    {
        uint32_t anchor, end, level;
    };
    std::vector<Row> rows;
    for (auto it = s.TableRowList().begin(); it != s.TableRowList().end(); ++it)
    {
        const SC_TableRow& row = static_cast<const SC_TableRow&>(**it);
        rows.push_back({row.Anchor(), row.EndPos(), SC_TableUtils::GetTableRowNestingLevel(document, story, row)});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.anchor != b.anchor ? a.anchor < b.anchor : a.level < b.level;
    });
    const SC_DocumentText& text = s.GetDocText();
    std::string out;
    for (const Row& row : rows)
    {
        std::vector<std::string> cells;
        for (auto it = s.TableCellList().begin(); it != s.TableCellList().end(); ++it)
        {
            const SC_TableCell& cell = static_cast<const SC_TableCell&>(**it);
            if (cell.Anchor() < row.anchor || cell.EndPos() > row.end ||
                SC_TableUtils::GetTableNestingLevel(document, story, cell.Anchor()) != row.level ||
                SC_TableUtils::GetTableCell(document, story, cell.Anchor(), static_cast<uint16_t>(row.level)).get() !=
                    &cell)
                continue;
            const WrdTableCellDescriptor* word = cell.GetTableCellDesc()->getVeltrixObject();
            if (word && word->getIsVerticallyMergedCell() && !word->getIsFirstInSetOfVerticallyMergedCells())
                continue;
            std::string own;
            bool first = true;
            for (auto p = s.ParagraphList().begin(); p != s.ParagraphList().end(); ++p)
            {
                if ((*p)->Anchor() < cell.Anchor() || (*p)->EndPos() > cell.EndPos() ||
                    SC_TableUtils::GetTableNestingLevel(document, story, (*p)->Anchor()) != row.level)
                    continue;
                if (!first)
                    own += '/';
                first = false;
                for (uint32_t i = (*p)->Anchor(); i + 1 < (*p)->EndPos(); ++i)
                {
                    const unsigned short c = text.GetChar(i);
                    if (c < 0x80)
                        own += static_cast<char>(c);
                    else
                        own += '?';
                }
            }
            cells.push_back(own);
        }
        out += "T " + std::to_string(row.level) + " " + std::to_string(cells.size());
        for (const std::string& c : cells)
            out += "|" + c;
        out += "\n";
    }
    return out;
}

std::string documentRowLines(Scribent_DOM& document)
{
    return "== main\n" + rowLines(document, 0) + "== headers\n" + rowLines(document, 1);
}

// The tables of tables.doc and nested.doc as LibreOffice reads them: the
// same rows, levels, cells and cell texts, in the main text and the header;
// saved over their source unchanged, after text typed inside a cell, and
// after a whole row deleted, LibreOffice reads the saved file's tables as
// the edited document holds them.
TEST(WordDocTableImport, AgreesWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string data = ZV_SOURCE_DIR "/formats/word/tests/data/";
    const std::string dir = zvtest::makeTempDir("zvtest-doctables-lo");
    std::vector<std::string> inputs;
    std::vector<std::pair<std::string, std::string>> expected; // name -> our lines
    for (const char* name : {"tables", "nested"})
    {
        const std::string source = data + name + ".doc";
        inputs.push_back(source);
        std::unique_ptr<Scribent_DOM> doc = DocLoad(source);
        expected.emplace_back(name, documentRowLines(*doc));
        // Unchanged, text typed in the second cell of the first row, and the
        // first row deleted.
        for (int edit = 0; edit < 3; ++edit)
        {
            std::unique_ptr<Scribent_DOM> edited = DocLoad(source);
            SC_Story& main = edited->MainTextStory();
            std::vector<Smart_ptr<SC_TableRow>> rows;
            for (auto it = main.TableRowList().begin(); it != main.TableRowList().end(); ++it)
                rows.push_back(main.TableRowList().RunAt(it));
            ASSERT_GE(rows.size(), 2u);
            SC_TransactionManager& transactions = edited->GetTransactionManager();
            transactions.OpenTransaction(Smart_ptr<SC_EditContext>());
            if (edit == 1)
            {
                Smart_ptr<SC_TableCell> cell = SC_TableUtils::GetCellInRowByIndex(*edited, 0, *rows[0], 1);
                ASSERT_TRUE(cell);
                CsString typed;
                typed.append("typed");
                SC_TextInserterInParagraph()(*edited, 0, typed, cell->Anchor() + 1);
            }
            else if (edit == 2)
                SC_TextDeleter()(*edited, 0, SC_CursorRange(rows[0]->Anchor(), rows[0]->EndPos()));
            transactions.CloseTransaction(true);
            const std::string name2 = std::string(name) + "-edit" + std::to_string(edit);
            const std::string out = dir + "/" + name2 + ".doc";
            FILE* f = std::fopen(out.c_str(), "w+b");
            ASSERT_NE(f, nullptr);
            DocSave(*edited, f, source, ORX::zvstring());
            std::fclose(f);
            inputs.push_back(out);
            const std::string lines = documentRowLines(*edited);
            expected.emplace_back(name2, lines);
            // The saved file loads with the same tables.
            EXPECT_EQ(lines, documentRowLines(*DocLoad(out))) << name2;
        }
    }
    std::vector<std::string> argv = {ZV_PYTHON, ZV_SOURCE_DIR "/engines/wordprocessing/filters/tests/lo_tables.py",
                                     dir};
    argv.insert(argv.end(), inputs.begin(), inputs.end());
    ASSERT_EQ(0, zvtest::runCommand(argv, dir + "/log.txt", 600)) << zvtest::readFile(dir + "/log.txt");
    for (const auto& e : expected)
        EXPECT_EQ(e.second, zvtest::readFile(dir + "/" + e.first + ".tables")) << e.first;
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace word_doc_table_import_test
