// The elementary commands: table entries and their indices across undo and
// redo, cell and cell-format swaps, compound order, the effective format of a
// position; undoing random edits restores the sheet while the tables only
// grow; new number-format ids as a LibreOffice-written file numbers them.
#include <gtest/gtest.h>

#include <random>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/tests/DocumentTestSupport.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace commands_test {

using namespace ORX::TB_Engine;
using namespace zvdoc;

namespace {

// The tests rely on no font of a fresh fixture being equal to this one: adding it must create a
// new entry at the old Count().
TCellFont boldFont()
{
    TCellFont font;
    font.weight = 700;
    font.height = 260;
    return font;
}

// As with boldFont, the result must differ from every format of a fresh fixture, or the expected
// new index would be wrong.
TCellFormat formatWithFont(int font)
{
    TCellFormat format;
    format.fontIndex = font;
    format.wrapText = true;
    return format;
}

// Every entry of the shared tables as text, by index.
struct Tables
{
    // Copies the entries into text, so a snapshot stays as it was while the workbook changes. Only
    // the fields written here are compared; a change in another field of a font or format goes
    // unnoticed.
    explicit Tables(const CWorkbook& wb)
    {
        for (int i = 0; i < wb.FontTable().Count(); ++i)
        {
            const TCellFont& f = wb.FontTable().GetLForOutput(i);
            fonts.push_back(std::to_string(f.nameIndex) + "/" + std::to_string(f.height) + "/" +
                            std::to_string(f.weight) + "/" + std::to_string(f.styleFlags));
        }
        for (int i = 0; i < wb.CellFormatTable().Count(); ++i)
        {
            const TCellFormat& f = wb.CellFormatTable().GetLForOutput(i);
            cellFormats.push_back(std::to_string(f.fontIndex) + "/" + std::to_string(f.contentFormatIndex) + "/" +
                                  std::to_string(f.wrapText) + "/" + std::to_string(f.horAlign));
        }
        // Number formats are recorded by id alone, not by their code.
        for (int i = 0; i < wb.FormatTable().Count(); ++i)
            numberFormats.push_back(std::to_string(wb.FormatTable().GetL(i)->GetId()));
        for (unsigned i = 0; i < wb.StringTable().Count(); ++i)
        {
            // A null entry is written as "-" to keep the later indices in step. Characters are
            // narrowed to char, which loses nothing for the ASCII strings used here.
            const CsString* s = wb.StringTable().GetL(static_cast<int>(i));
            strings.push_back(s ? std::string(s->m_pBuffer, s->m_pBuffer + s->m_ulCount) : "-");
        }
        // Only the value is recorded, not the reference count, since adding an existing colour
        // raises that count and undo leaves it raised. Slot is read for the invalid entries of the
        // gap after the palette too.
        for (int i = 0; i < wb.ColorTable().Count(); ++i)
            colors.push_back(std::to_string(wb.ColorTable().Slot(i).value));
    }

    // Each table of the later state starts with this state's entries.
    static void expectGrownFrom(const std::vector<std::string>& before, const std::vector<std::string>& after)
    {
        // Stops this comparison before the loop could read past the end of the later list. With 3
        // entries before and 5 after, indices 0 to 2 must match and the two new ones are free.
        ASSERT_LE(before.size(), after.size());
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(before[i], after[i]) << i;
    }
    void expectGrownFrom(const Tables& before) const
    {
        expectGrownFrom(before.fonts, fonts);
        expectGrownFrom(before.cellFormats, cellFormats);
        expectGrownFrom(before.numberFormats, numberFormats);
        expectGrownFrom(before.strings, strings);
        expectGrownFrom(before.colors, colors);
    }

    std::vector<std::string> fonts, cellFormats, numberFormats, strings, colors;
};

// Records its calls in a shared log.
class NamedCommand : public TB_Command
{
public:
    // The log is held by reference and must outlive the command.
    NamedCommand(Log& log, const std::string& name) : m_log(log), m_name(name) {}
    bool Apply(CWorkbook&) override { return put("apply"); }
    bool Undo(CWorkbook&) override { return put("undo"); }
    bool Redo(CWorkbook&) override { return put("redo"); }

private:
    // Reports a change on each call, so a compound of these commands has something to report as
    // well.
    bool put(const std::string& what)
    {
        m_log.push_back(what + " " + m_name);
        return true;
    }
    Log& m_log;
    std::string m_name;
};

} // namespace

TEST(Commands, FontFormatAndNumberFormatIndicesAreForgottenOnUndoAndFoundAgainOnRedo)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    const int fonts = wb.FontTable().Count();
    const int formats = wb.CellFormatTable().Count();
    const int numberFormats = wb.FormatTable().Count();
    TB_Command_AddCellFont font(boldFont());
    TB_Command_AddCellFormat format(formatWithFont(1));
    TB_Command_AddContentFormat code(text("0.000;[Red]-0.000"));
    struct Case
    {
        TB_Command* command;
        // A function rather than a value, because the index is read again after each step.
        std::function<int()> index;
        int expected;
    };
    const std::vector<Case> cases = {
        {&font, [&] { return font.CellFontID(); }, fonts},
        {&format, [&] { return format.CellFormatID(); }, formats},
        {&code, [&] { return code.ContentFormatID(); }, numberFormats},
    };
    // The expected indices were counted before any command ran. A new entry goes to the end, so
    // its index is the old Count(). The three commands use different tables and do not shift each
    // other's results.
    for (const Case& c : cases)
    {
        EXPECT_EQ(-1, c.index());
        EXPECT_TRUE(c.command->Apply(wb));
        EXPECT_EQ(c.expected, c.index());
        c.command->Undo(wb);
        // Undo makes the command forget its index but leaves the entry in the table. Redo then
        // finds that entry, so the index is the same and the count does not rise a second time.
        EXPECT_EQ(-1, c.index());
        c.command->Redo(wb);
        EXPECT_EQ(c.expected, c.index());
    }
    // The tables kept one entry each; equal fonts and formats are shared.
    EXPECT_EQ(fonts + 1, wb.FontTable().Count());
    EXPECT_EQ(formats + 1, wb.CellFormatTable().Count());
    EXPECT_EQ(numberFormats + 1, wb.FormatTable().Count());
    TB_CompoundCommand commands;
    EXPECT_EQ(fonts, TB_Command_Utils::AddCellFont(wb, commands, boldFont()));
    EXPECT_EQ(formats, TB_Command_Utils::AddCellFormat(wb, commands, formatWithFont(1)));
    EXPECT_EQ(numberFormats, TB_Command_Utils::AddContentFormat(wb, commands, text("0.000;[Red]-0.000")));
    EXPECT_EQ(0, TB_Command_Utils::AddContentFormat(wb, commands, text("General")));
    // These helpers record a command even if the entry already exists: four calls, four commands,
    // and no new index. AddString behaves differently, as the next test shows.
    EXPECT_EQ(4, commands.Count());
}

TEST(Commands, StringsAreKeptOnceColoursCountAndFormulasAppend)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    TB_CompoundCommand commands;
    // The fixture starts without strings, so the first one gets index 0.
    EXPECT_EQ(0, TB_Command_Utils::AddString(wb, commands, text("pear")));
    EXPECT_EQ(1, commands.Count());
    // An existing string: its index, no command.
    EXPECT_EQ(0, TB_Command_Utils::AddString(wb, commands, text("pear")));
    EXPECT_EQ(1, commands.Count());
    EXPECT_EQ(1, TB_Command_Utils::AddString(wb, commands, text("plum")));

    // An existing colour keeps its command and gains a reference, which undo
    // does not take back.
    const uint32_t red = 0x0000FF;
    const int at = wb.ColorTable().FindByValue(red);
    // Must stop the test on a miss, because at is used as a slot index right below.
    ASSERT_GE(at, 0);
    const int count = wb.ColorTable().Slot(at).refCount;
    EXPECT_EQ(at, TB_Command_Utils::AddColor(wb, commands, red));
    // Two new strings and one colour make three; the repeated string added none.
    EXPECT_EQ(3, commands.Count());
    EXPECT_EQ(count + 1, wb.ColorTable().Slot(at).refCount);
    // A new colour goes past the palette's 64 entries and the system
    // colours' indices 64 to 81 after them; the next one after it.
    ASSERT_EQ(64, wb.ColorTable().Count());
    EXPECT_EQ(82, TB_Command_Utils::AddColor(wb, commands, 0x123456));
    EXPECT_FALSE(wb.ColorTable().IsValid(64));
    EXPECT_EQ(83, TB_Command_Utils::AddColor(wb, commands, 0x654321));

    std::vector<unsigned char> bytes = {0x1E, 0x05, 0x00};
    const int formulas = wb.FormulaTable().Count();
    EXPECT_EQ(formulas, TB_Command_Utils::AddFormula(wb, commands, new Formula(bytes, {})));
    // Formulas are not looked up by content: equal bytes get a second entry with the next index.
    EXPECT_EQ(formulas + 1, TB_Command_Utils::AddFormula(wb, commands, new Formula(bytes, {})));
    commands.Undo(wb);
    // After the round trip the tables are no longer than before it: two strings, two formulas, and
    // still one extra reference on the colour.
    commands.Redo(wb);
    EXPECT_EQ(count + 1, wb.ColorTable().Slot(at).refCount);
    EXPECT_EQ(2u, wb.StringTable().Count());
    EXPECT_EQ(formulas + 2, wb.FormulaTable().Count());
    EXPECT_TRUE(*wb.FormulaTable().GetL(formulas) == Formula(bytes, {}));
    // A formula command never applied deletes its formula (the sanitizer
    // would report a leak).
    TB_Command_AddFormula unapplied(new Formula(bytes, {}));
    EXPECT_EQ(-1, unapplied.FormulaID());
}

TEST(Commands, NewNumberFormatIdsStartAt164AndFollowTheLargest)
{
    struct Case
    {
        std::vector<int> ids;
        int expected;
    };
    // The new id is one above the largest id present, but at least 164. 163 gives 164 either way,
    // and {0, 200, 170} gives 201 because the largest counts, not the last.
    const std::vector<Case> cases = {{{}, 164}, {{0, 14, 50}, 164}, {{0, 163}, 164}, {{0, 200, 170}, 201}};
    for (const Case& c : cases)
    {
        DocFixture f;
        TFormatTable& table = f.workbook().FormatTable();
        // Drops the fixture's own formats, so that the ids of the case are the only ones.
        table.Reset();
        for (int id : c.ids)
            table.AddL(new ExcelContentFormat(id, text("0." + std::to_string(id))));
        TB_CompoundCommand commands;
        const int index = TB_Command_Utils::AddContentFormat(f.workbook(), commands, text("#,##0.0000"));
        // Index and id are separate numbers: for {0, 200, 170} the new entry has index 3 and id
        // 201.
        EXPECT_EQ(static_cast<int>(c.ids.size()), index);
        EXPECT_EQ(c.expected, table.GetL(index)->GetId());
    }
}

TEST(Commands, CellSwapsExchangeWithTheSheetAndReportNoChange)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    ISpreadSheet& sheet = f.sheet();

    // Sheet 0, row 3, column 4. The command holds one cell and exchanges it with the sheet's, so
    // Undo and Redo are the same swap again.
    TB_Command_SetCell create(0, numberCell(3, 4, 2.5));
    EXPECT_TRUE(create.Apply(wb));
    EXPECT_FALSE(sheet.IsCellEmpty(3, 4));
    // The same cell again changes nothing.
    TB_Command_SetCell same(0, numberCell(3, 4, 2.5));
    // A false result tells the caller that there is nothing to undo; the random edits below delete
    // such a command instead of recording it.
    EXPECT_FALSE(same.Apply(wb));
    EXPECT_TRUE(create.Undo(wb));
    // Undoing a creation removes the cell altogether rather than leaving an empty one, which would
    // still be counted.
    EXPECT_EQ(0, sheet.GetCellCount());
    EXPECT_TRUE(create.Redo(wb));
    EXPECT_EQ(1, sheet.GetCellCount());

    // Format 0 on an empty position changes nothing; another index makes a
    // cell with an empty value, and undo takes it away again.
    TB_Command_SetCellFormat nothing(0, TCellRef(7, 7), 0);
    EXPECT_FALSE(nothing.Apply(wb));
    TB_Command_SetCellFormat format(0, TCellRef(7, 7), 5);
    EXPECT_TRUE(format.Apply(wb));
    // The cell passed to GetCellCopy carries the position to look up and receives the content.
    TCell cell(7, 7);
    ASSERT_TRUE(sheet.GetCellCopy(cell));
    EXPECT_EQ(5, cell.formatIndex);
    EXPECT_TRUE(cell.value.IsEmpty());
    // After Apply the command holds the index it displaced, here 0 from the empty position, and no
    // longer the 5 it was built with.
    EXPECT_EQ(0, format.FormatIndex());
    EXPECT_TRUE(format.Undo(wb));
    EXPECT_TRUE(sheet.IsCellEmpty(7, 7));
    // The value stays when only the format changes.
    TB_Command_SetCellFormat onValue(0, TCellRef(3, 4), 9);
    EXPECT_TRUE(onValue.Apply(wb));
    // The assignment moves the probe to row 3, column 4 before the lookup; without it the old
    // position would be read.
    ASSERT_TRUE(sheet.GetCellCopy(cell = TCell(3, 4)));
    EXPECT_EQ(2.5, cell.value.GetNumber());
    EXPECT_EQ(9, cell.formatIndex);

    // A sheet outside the list: 22541 and nothing changed.
    const std::string snapshot = sheetSnapshot(sheet);
    // The fixture has one sheet, so 1 is the first index past the end; -1 below tests the other
    // side.
    EXPECT_EQ(22541, codeOf([&] { TB_Command_SetCell(1, numberCell(0, 0, 1)).Apply(wb); }));
    EXPECT_EQ(22541, codeOf([&] { TB_Command_SetCellFormat(-1, TCellRef(0, 0), 3).Apply(wb); }));
    EXPECT_EQ(22541, codeOf([&] { TB_Override_RowColumnSet_CellHasOwnFormat(5, TCellRef(0, 0))(wb); }));
    EXPECT_EQ(snapshot, sheetSnapshot(sheet));
}

TEST(Commands, ACompoundUndoesBackwardsAndRedoesForwards)
{
    Log log;
    DocFixture f;
    TB_CompoundCommand outer;
    // An empty compound reports no change.
    EXPECT_FALSE(outer.Apply(f.workbook()));
    outer.AddCommand(new NamedCommand(log, "a"));
    TB_CompoundCommand* nested = new TB_CompoundCommand();
    nested->AddCommand(new NamedCommand(log, "b"));
    nested->AddCommand(new NamedCommand(log, "c"));
    // AddCommand only stores the command: each "apply" appears once in the log, from outer.Apply.
    // The compound also takes ownership, so nothing is deleted here.
    outer.AddCommand(nested);
    EXPECT_TRUE(outer.Apply(f.workbook()));
    outer.Undo(f.workbook());
    outer.Redo(f.workbook());
    // The nested compound acts as one step of the outer one. Undo therefore runs c and b inside it
    // before it reaches a.
    EXPECT_EQ((Log{"apply a", "apply b", "apply c", "undo c", "undo b", "undo a", "redo a", "redo b", "redo c"}),
              log);
    outer.Reset();
    EXPECT_TRUE(outer.IsEmpty());

    // A cell written after a string is taken back first.
    TB_CompoundCommand commands;
    CWorkbook& wb = f.workbook();
    TCell cell(0, 0);
    // AddString has to come first, since the cell stores the index it returns. Backward undo takes
    // the cell away before the string command it depends on.
    cell.value = TCellData::String(TB_Command_Utils::AddString(wb, commands, text("kiwi")));
    setCell(wb, commands, 0, cell);
    ASSERT_EQ(2, commands.Count());
    EXPECT_NE(nullptr, dynamic_cast<TB_Command_SetCell*>(commands.At(1)));
    commands.Undo(wb);
    EXPECT_TRUE(f.sheet().IsCellEmpty(0, 0));
}

TEST(Commands, TheEffectiveFormatIsTheCellsThenTheRowsThenTheColumns)
{
    DocFixture f;
    ISpreadSheet& sheet = f.sheet();
    // The first argument is the size and the second the format index; -1 leaves either unset. Row
    // 5 thus has only a format and row 6 only a size.
    sheet.Rows().Set(5, 5, TRowColInfo(-1, 5, 0, false));
    sheet.Rows().Set(6, 6, TRowColInfo(400, -1, 0, false));
    sheet.Columns().Set(2, 2, TRowColInfo(-1, 7, 0, false));
    TCell stored(5, 2);
    stored.formatIndex = 3;
    stored.value = TCellData::Number(1);
    sheet.SetCellL(stored);
    // A stored cell with format -1, to tell "has a cell" apart from "has a format".
    TCell unformatted(6, 3);
    unformatted.formatIndex = -1;
    unformatted.value = TCellData::Number(1);
    sheet.SetCellL(unformatted);
    struct Case
    {
        int row, col, expected;
    };
    const std::vector<Case> cases = {
        {5, 3, 5}, // the row wins over the column
        {4, 2, 7}, // no row format: the column's
        {6, 2, 7}, // a row run with a size only does not count
        {4, 4, 0}, // neither
        {5, 2, 3}, // a stored cell's own format
        {6, 3, 0}, // -1 on a stored cell reads as 0
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, TB_Command_Utils::GetEffectiveCellFormat(sheet, TCellRef(c.row, c.col)))
            << c.row << "," << c.col;
        // Both predicates ask only whether a cell is stored. The cell at row 6, column 3 counts as
        // having its own format although its index is -1.
        const bool storedHere = !sheet.IsCellEmpty(c.row, c.col);
        EXPECT_EQ(storedHere, TB_Override_RowColumnSet_CellHasOwnFormat(0, TCellRef(c.row, c.col))(f.workbook()));
        EXPECT_EQ(storedHere, TB_Override_RowColumnSet_CellHasOwnFont(0, TCellRef(c.row, c.col))(f.workbook()));
    }
}

TEST(UndoModelCheck, UndoingEditsRestoresTheSheetWhileTablesOnlyGrow)
{
    // The fixed seed repeats the same edits on each run, so the round number printed on a failure
    // is enough to find it again.
    std::mt19937 random(4646);
    for (int round = 0; round < 60; ++round)
    {
        DocFixture f;
        CWorkbook& wb = f.workbook();
        ISpreadSheet& sheet = f.sheet();
        // Rows 2 to 4 and column 1 carry formats inside the edited area of rows 0 to 5 and columns
        // 0 to 3, so edits hit positions with and without an inherited format.
        sheet.Rows().Set(2, 4, TRowColInfo(500, 1, 0, false));
        sheet.Columns().Set(1, 1, TRowColInfo(-1, 2, 0, false));
        const std::string before = sheetSnapshot(sheet);
        const Tables tablesBefore(wb);
        const int edits = 1 + static_cast<int>(random() % 15);
        for (int e = 0; e < edits; ++e)
        {
            const int kind = static_cast<int>(random() % 4);
            const int row = static_cast<int>(random() % 6);
            const int col = static_cast<int>(random() % 4);
            // Only five values, so that strings, fonts and colours soon repeat and the edits also
            // take the path where an entry already exists.
            const int n = static_cast<int>(random() % 5);
            // The operation and the locals it captures end with this pass of the loop. Later Undo
            // and Redo can rest only on the commands collected here.
            LambdaOperation op([&](CWorkbook& w, TB_CompoundCommand& commands) {
                TCell cell(row, col);
                // Reads the stored cell first, so that a string written over it keeps its format
                // index.
                sheet.GetCellCopy(cell);
                if (kind == 0)
                {
                    cell.value = TCellData::String(TB_Command_Utils::AddString(w, commands, text("s" + std::to_string(n))));
                    setCell(w, commands, 0, cell);
                }
                else if (kind == 1)
                {
                    TCellFont font = boldFont();
                    // Heights run from 200 to 280 in steps of 20; n = 3 gives 260, the height
                    // boldFont already has.
                    font.height = static_cast<int16_t>(200 + 20 * n);
                    TCellFormat format = formatWithFont(TB_Command_Utils::AddCellFont(w, commands, font));
                    // The code has n decimals: n = 3 gives "0.000" and n = 0 just "0.".
                    format.contentFormatIndex =
                        TB_Command_Utils::AddContentFormat(w, commands, text("0." + std::string(n, '0')));
                    // The font and number format must be added before this, because the format
                    // stores their indices and is looked up by its content.
                    const int index = TB_Command_Utils::AddCellFormat(w, commands, format);
                    TB_Command* command = new TB_Command_SetCellFormat(0, TCellRef(row, col), index);
                    // The command is applied before it is recorded. Once added it belongs to the
                    // compound; if it changed nothing it is deleted here, as nobody else owns it.
                    if (command->Apply(w))
                        commands.AddCommand(command);
                    else
                        delete command;
                }
                else if (kind == 2)
                {
                    // Gives greys such as 0x020202 for n = 2. No cell uses the colour; it only
                    // makes the colour table take part in the edit.
                    TB_Command_Utils::AddColor(w, commands, 0x10101u * static_cast<uint32_t>(n));
                    setCell(w, commands, 0, numberCell(row, col, n));
                }
                else
                {
                    // Writes a newly constructed cell, which drops the value the position held.
                    setCell(w, commands, 0, TCell(row, col));
                }
            });
            f.dom.Execute(op, new CountingContext(&sheet, TCellRef(row, col)));
        }
        // Both snapshots must be taken before the undo loop, as they are what redo has to reach
        // again.
        const std::string edited = sheetSnapshot(sheet);
        const Tables tablesEdited(wb);
        // Runs until nothing is left instead of counting edits, so it does not depend on how many
        // steps were recorded.
        while (f.dom.CanUndo())
            f.dom.Undo();
        EXPECT_EQ(before, sheetSnapshot(sheet)) << round;
        // The tables are compared as a prefix only: undo restores the sheet but may leave added
        // entries behind. Their indices must not move, since redone cells refer to them.
        Tables(wb).expectGrownFrom(tablesBefore);
        while (f.dom.CanRedo())
            f.dom.Redo();
        EXPECT_EQ(edited, sheetSnapshot(sheet)) << round;
        // Redo has to leave the entries of the edited state at their old indices as well.
        Tables(wb).expectGrownFrom(tablesEdited);
    }
}

TEST(CommandsCheck, NewNumberFormatsFollowTheIdsOfALibreOfficeFile)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::vector<std::string> records = zvsheet::runPythonOnLines(
        "engines/spreadsheet/workbook/tests/check_workbook.py",
        {"numformats " + std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/data/styles97.xls"});
    // With no records largest would stay 0, and the check at the end would expect id 1.
    ASSERT_FALSE(records.empty());
    DocFixture f;
    TFormatTable& table = f.workbook().FormatTable();
    // Leaves only the file's formats in the table, so the largest id is the file's own.
    table.Reset();
    int largest = 0;
    for (const std::string& line : records)
    {
        // A record is the decimal id, a tab, and the format code with four hex digits for each
        // character.
        const size_t tab = line.find('\t');
        ASSERT_NE(std::string::npos, tab) << line;
        const int id = std::stoi(line.substr(0, tab));
        // Custom codes are numbered from 164.
        EXPECT_GE(id, 164) << line;
        CsString code;
        // Takes four digits at a time, so "0030" becomes the character 0. An incomplete group at
        // the end is left out.
        for (size_t i = tab + 1; i + 4 <= line.size(); i += 4)
            code.append(static_cast<unsigned short>(std::stoi(line.substr(i, 4), nullptr, 16)));
        table.AddL(new ExcelContentFormat(id, code));
        largest = std::max(largest, id);
    }
    TB_CompoundCommand commands;
    const int index = TB_Command_Utils::AddContentFormat(f.workbook(), commands, text("0.0000%"));
    // The ids were checked to be at least 164, so the lower bound for new ids plays no part and
    // the result is exactly one above the largest.
    EXPECT_EQ(largest + 1, table.GetL(index)->GetId());
    // A code of the file is found, not added again.
    EXPECT_EQ(1, TB_Command_Utils::AddContentFormat(f.workbook(), commands, table.GetL(1)->GetOriginalFormatCode()));
}

}  // namespace commands_test
