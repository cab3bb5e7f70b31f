// The spreadsheet clipboard over a blank workbook: border widths and the
// border panel's reading and writing, cell snapshots in the archive, the
// store file and the pasteboard, copy, cut and paste, and damaged stores.
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/spreadsheet/clipboard/CellInfo.h"
#include "apps/spreadsheet/clipboard/TBClipboard.h"
#include "apps/spreadsheet/clipboard/TBClipboardHandler.h"
#include "apps/spreadsheet/core/CellBorderState.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorContainer.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellFacade.h"
#include "engines/spreadsheet/workbook/Tabulor_DOM.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfPasteboard.h"
#include "platform/store/PfPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace clipboard_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_App;

// The application's folders (the store file, the general pasteboard) in a
// folder of this run's own, set before anything asks for them.
const bool g_home = zvtest::useTempHome("zv-sheet-clip");

CsString cs(const std::string& text)
{
    CsString s;
    s.append(text.c_str());
    return s;
}

std::string narrow(const CsString* s)
{
    std::string out;
    if (s)
        for (uint32_t i = 0; i < s->m_ulCount; ++i)
            out += s->m_pBuffer[i] < 128 ? static_cast<char>(s->m_pBuffer[i]) : '?';
    delete s;
    return out;
}

std::string narrow(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

TEST(CellBorder, WidthPerStyleAndSetStyle)
{
    const int widths[] = {0, 0, 1, 2, 1, 1, 3, 3, 1, 2, 1, 2, 1, 2, 2};
    for (int style = -1; style <= 13; ++style)
        EXPECT_EQ(widths[style + 1], CellBorder::GetBorderWidthForStyle(style)) << style;
    // Unknown styles (a file may carry 14 or 15) are logged and have no width.
    for (int style : {-2, 14, 15, 1000})
        EXPECT_EQ(0, CellBorder::GetBorderWidthForStyle(style)) << style;

    CellBorder border;
    EXPECT_EQ(0, border.style);
    border.SetStyle(6);
    border.SetStyle(6);
    EXPECT_EQ(3, border.width);
    border.SetStyle(0);
    EXPECT_EQ(0, border.width);
    // The width follows only a change of style.
    border.width = 9;
    border.SetStyle(0);
    EXPECT_EQ(9, border.width);

    CellBorderState state;
    for (bool flag : state.changed)
        EXPECT_FALSE(flag);
}

// A snapshot with every field away from its default.
pf::Ref<CellInfo> fullInfo()
{
    auto info = pf::make<CellInfo>();
    info->text = u"=A1*2";
    info->displayableText = u"4";
    info->formulaData = {0x44, 0x00, 0x00, 0x00, 0x00, 0x1E, 0x02, 0x00, 0x05};
    info->tokenLength = 9;
    info->totalStreamLength = 9;
    info->bold = info->italic = info->strikeOut = info->superScript = info->subScript = true;
    info->underline = 2;
    info->fontName = u"Times New Roman";
    info->fontHeight = 280;
    info->fontColor = 0x00123456;
    info->cellColor = -1;
    info->horAlign = 3;
    info->verAlign = 2;
    info->wrapText = true;
    info->numberFormat = u"0.00%";
    info->altBorders = true;
    info->leftBorderStyle = 1;
    info->rightBorderStyle = 2;
    info->topBorderStyle = 5;
    info->bottomBorderStyle = 13;
    info->diagBorder = 3;
    info->diagBorderStyle = 7;
    info->leftBorderColor = 0xFF;
    info->rightBorderColor = 0xFF00;
    info->topBorderColor = 0xFF0000;
    info->bottomBorderColor = 0xFFFFFFFF;
    info->diagColor = 0x80000000;
    info->hasExtraSettings = true;
    info->rot = 255;
    info->xfPar = -2;
    info->indent = 15;
    info->readOrder = -1;
    info->locked = info->hidden = info->style = info->prefix123 = info->justLast = true;
    info->shrinkToFit = info->mergeCell = info->altProt = info->sxButton = true;
    info->styleName = u"Heading Mine";
    info->styleBuiltInId = 26;
    info->styleLevel = 3;
    info->styleLook = std::make_shared<CellInfo>(u"");
    info->styleLook->fontName = u"Arial";
    info->styleLook->fontHeight = 280;
    info->styleLook->bold = true;
    info->styleLook->cellColor = 0x00FFFF;
    info->styleLook->numberFormat = u"0.000";
    return info;
}

void expectSameInfo(const CellInfo& a, const CellInfo& b)
{
    EXPECT_TRUE(a.text == b.text && a.displayableText == b.displayableText && a.formulaData == b.formulaData);
    EXPECT_EQ(a.tokenLength, b.tokenLength);
    EXPECT_EQ(a.totalStreamLength, b.totalStreamLength);
    EXPECT_TRUE(a.bold == b.bold && a.italic == b.italic && a.strikeOut == b.strikeOut &&
                a.superScript == b.superScript && a.subScript == b.subScript);
    EXPECT_EQ(a.underline, b.underline);
    EXPECT_TRUE(a.fontName == b.fontName && a.numberFormat == b.numberFormat);
    EXPECT_EQ(a.fontHeight, b.fontHeight);
    EXPECT_EQ(a.fontColor, b.fontColor);
    EXPECT_EQ(a.cellColor, b.cellColor);
    EXPECT_EQ(a.horAlign, b.horAlign);
    EXPECT_EQ(a.verAlign, b.verAlign);
    EXPECT_EQ(a.wrapText, b.wrapText);
    EXPECT_EQ(a.altBorders, b.altBorders);
    EXPECT_EQ(a.leftBorderStyle, b.leftBorderStyle);
    EXPECT_EQ(a.rightBorderStyle, b.rightBorderStyle);
    EXPECT_EQ(a.topBorderStyle, b.topBorderStyle);
    EXPECT_EQ(a.bottomBorderStyle, b.bottomBorderStyle);
    EXPECT_EQ(a.diagBorder, b.diagBorder);
    EXPECT_EQ(a.diagBorderStyle, b.diagBorderStyle);
    EXPECT_EQ(a.leftBorderColor, b.leftBorderColor);
    EXPECT_EQ(a.rightBorderColor, b.rightBorderColor);
    EXPECT_EQ(a.topBorderColor, b.topBorderColor);
    EXPECT_EQ(a.bottomBorderColor, b.bottomBorderColor);
    EXPECT_EQ(a.diagColor, b.diagColor);
    EXPECT_EQ(a.hasExtraSettings, b.hasExtraSettings);
    EXPECT_EQ(a.rot, b.rot);
    EXPECT_EQ(a.xfPar, b.xfPar);
    EXPECT_EQ(a.indent, b.indent);
    EXPECT_EQ(a.readOrder, b.readOrder);
    EXPECT_TRUE(a.locked == b.locked && a.hidden == b.hidden && a.style == b.style && a.prefix123 == b.prefix123 &&
                a.justLast == b.justLast && a.shrinkToFit == b.shrinkToFit && a.mergeCell == b.mergeCell &&
                a.altProt == b.altProt && a.sxButton == b.sxButton);
    EXPECT_TRUE(a.styleName == b.styleName);
    EXPECT_EQ(a.styleBuiltInId, b.styleBuiltInId);
    EXPECT_EQ(a.styleLevel, b.styleLevel);
    ASSERT_EQ(a.styleLook != nullptr, b.styleLook != nullptr);
    if (a.styleLook)
    {
        // A style's look carries no style of its own.
        EXPECT_TRUE(b.styleLook->styleName.empty() && !b.styleLook->styleLook);
        expectSameInfo(*a.styleLook, *b.styleLook);
    }
}

// An object archived under the snapshot's class name with only some keys,
// or under another class name.
class PartialInfo : public pf::Coding
{
public:
    PartialInfo(std::string name, std::function<void(pf::Coder&)> encode)
        : m_name(std::move(name)), m_encode(std::move(encode))
    {
    }
    std::string className() const override { return m_name; }
    void encodeWithCoder(pf::Coder& coder) const override { m_encode(coder); }
    void initWithCoder(pf::Coder&) override {}

private:
    std::string m_name;
    std::function<void(pf::Coder&)> m_encode;
};

// A store archive with the given counts and one row of cells.
std::vector<uint8_t> storeBytes(int64_t appId, int64_t rows, int64_t cols, const pf::Coder::Objects& cells,
                                int64_t startRow = 0)
{
    pf::KeyedArchiver archiver;
    archiver.encodeInt64("app_id", appId);
    archiver.encodeInt64("num_rows", rows);
    archiver.encodeInt64("num_cols", cols);
    archiver.encodeInt64("start_row", startRow);
    archiver.encodeInt64("start_col", 0);
    archiver.encodeObjectRows("cells_data", {cells});
    return archiver.finishEncoding();
}

TEST(CellInfo, ArchiveRoundTripKeepsEveryFieldAndMissingKeysGiveDefaults)
{
    TBClipboard clipboard(2);
    clipboard.logicalRowsCount = 1;
    clipboard.logicalColsCount = 2;
    clipboard.startRow = 4000000000u;
    clipboard.cells = {{fullInfo(), nullptr}};
    clipboard.rows = {fullInfo()};
    clipboard.colSizes = {-1, 3113};
    const pf::Ref<TBClipboard> back = TBClipboard::Read(clipboard.Archive());
    ASSERT_TRUE(back);
    EXPECT_EQ(2u, back->appId);
    EXPECT_EQ(4000000000u, back->startRow);
    ASSERT_EQ(1u, back->NumRowsWithData());
    ASSERT_EQ(2u, back->NumColsWithData());
    ASSERT_TRUE(back->cells[0][0]);
    EXPECT_FALSE(back->cells[0][1]);
    expectSameInfo(*fullInfo(), *back->cells[0][0]);
    ASSERT_EQ(1u, back->rows.size());
    expectSameInfo(*fullInfo(), *back->rows[0]);
    EXPECT_EQ((std::vector<int32_t>{-1, 3113}), back->colSizes);

    // An older writer's snapshot: only the text.
    auto partial = std::make_shared<PartialInfo>("CellInfo", [](pf::Coder& c) {
        c.encodeString("celltext", u"12.5");
        c.encodeInt32("bold", 1); // not a boolean: false
    });
    const pf::Ref<TBClipboard> old = TBClipboard::Read(storeBytes(2, 1, 1, {partial}));
    ASSERT_TRUE(old && old->cells[0][0]);
    CellInfo expected(u"12.5");
    expectSameInfo(expected, *old->cells[0][0]);

    // A snapshot of typed text.
    const pf::Ref<TBClipboard> typed = TBClipboard::FromText(u"12.5");
    ASSERT_EQ(1u, typed->cells.size());
    const CellInfo& line = *typed->cells[0][0];
    EXPECT_EQ("12.5", narrow(line.text));
    EXPECT_EQ("12.5", narrow(line.displayableText));
    EXPECT_EQ("General", narrow(line.numberFormat));
    EXPECT_TRUE(line.fontName.empty() && line.formulaData.empty());
}

TEST(TBClipboard, PasteboardTextAndLinesOfAnotherProgram)
{
    auto cell = [](const char16_t* shown) {
        auto info = pf::make<CellInfo>();
        info->displayableText = shown;
        return info;
    };
    TBClipboard clipboard(2);
    clipboard.cells = {{cell(u"a"), cell(u"b"), nullptr},
                       {nullptr, nullptr, nullptr},
                       {nullptr, cell(u" c "), cell(u"d")},
                       {cell(u"x\ny"), nullptr, cell(u"\u3000")}};
    // Empty middle row: a line feed alone; a leading empty cell leaves no
    // tab; spaces inside a line stay, line feeds inside a cell too.
    EXPECT_TRUE(clipboard.PlainText() == u"a\tb\n\nc \td\nx\ny\n");

    struct Case
    {
        std::u16string text;
        std::vector<std::u16string> cells;
    } cases[] = {
        {u"a\tb\nc", {u"a\tb", u"c"}},
        {u"1\n2\n", {u"1", u"2", u""}},
        {u"r\r\ns", {u"r\r", u"s"}},
    };
    for (const Case& c : cases)
    {
        const pf::Ref<TBClipboard> made = TBClipboard::FromText(c.text);
        EXPECT_EQ(2u, made->appId);
        EXPECT_EQ(c.cells.size(), made->logicalRowsCount);
        EXPECT_EQ(1u, made->logicalColsCount);
        ASSERT_EQ(c.cells.size(), made->cells.size());
        for (size_t i = 0; i < c.cells.size(); ++i)
            EXPECT_TRUE(made->cells[i][0]->text == c.cells[i]) << narrow(c.text) << " " << i;
    }
}

TEST(TBClipboard, SaveLoadMarkerAndDamagedFiles)
{
    ASSERT_TRUE(g_home);
    pf::Pasteboard& board = pf::Pasteboard::general();
    const std::string path = TBClipboard::clipPath();
    ASSERT_FALSE(path.empty());
    EXPECT_NE(std::string::npos, path.find("/Library/Application Support/Zelvane/Clipboard/clipTB.bin"));

    TBClipboard clipboard(2);
    clipboard.logicalRowsCount = clipboard.logicalColsCount = 1;
    clipboard.cells = {{fullInfo()}};
    ASSERT_TRUE(clipboard.Save());
    EXPECT_EQ(2u, board.numberOfItems());
    EXPECT_TRUE(TBClipboard::isInternalBoardValid());
    EXPECT_TRUE(TBClipboard::isPasteAvailable());
    EXPECT_TRUE(board.string() == u"4\n");
    pf::Ref<TBClipboard> loaded = TBClipboard::Load();
    ASSERT_TRUE(loaded && loaded->cells.size() == 1 && loaded->cells[0][0]);
    expectSameInfo(*fullInfo(), *loaded->cells[0][0]);

    // A damaged file: none; a missing one: an empty clipboard.
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "ZVKA damaged";
    }
    EXPECT_FALSE(TBClipboard::Load());
    ASSERT_EQ(0, ::unlink(path.c_str()));
    loaded = TBClipboard::Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(0u, loaded->appId);

    // Another program copied text: the marker is gone.
    board.setString(u"x\ny");
    EXPECT_FALSE(TBClipboard::isInternalBoardValid());
    loaded = TBClipboard::Load();
    ASSERT_TRUE(loaded && loaded->cells.size() == 2);
    board.setString(u"");
    EXPECT_FALSE(TBClipboard::isPasteAvailable());
    EXPECT_FALSE(TBClipboard::Load());
}

TEST(TBClipboard, DamagedStoresAreRefused)
{
    auto snapshot = [](std::function<void(pf::Coder&)> f) { return std::make_shared<PartialInfo>("CellInfo", f); };
    auto withFormula = [&](std::vector<uint8_t> data, int32_t tokens, int32_t total) {
        return snapshot([=](pf::Coder& c) {
            c.encodeData("formula_data", data);
            c.encodeInt32("token_len", tokens);
            c.encodeInt32("total_stream_len", total);
        });
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"not an archive", {'Z', 'V', 'K', 'A', 1, 0}},
        {"foreign class", storeBytes(2, 1, 1, {std::make_shared<PartialInfo>("ClipRun", [](pf::Coder&) {})})},
        {"negative count", storeBytes(2, -1, 1, {})},
        {"count past 32 bits", storeBytes(2, 1, int64_t(1) << 32, {})},
        {"more stored columns than the block", storeBytes(2, 1, 1, {nullptr, nullptr})},
        {"formula data shorter than its tokens", storeBytes(2, 1, 1, {withFormula({1, 2}, 3, 2)})},
        {"total length not the data's", storeBytes(2, 1, 1, {withFormula({1, 2}, 1, 5)})},
        {"formula data over 64 KiB", storeBytes(2, 1, 1, {withFormula(std::vector<uint8_t>(65537, 0x1E), 3, 65537)})},
        {"string over 1 MiB", storeBytes(2, 1, 1, {snapshot([](pf::Coder& c) {
                                             c.encodeString("celltext", std::u16string(512 * 1024 + 1, u'x'));
                                         })})},
    };
    for (const Case& c : cases)
        EXPECT_THROW(TBClipboard::Read(c.bytes), CsException) << c.what;
    // 2^31 rows as the block's size is a size, not an allocation.
    const pf::Ref<TBClipboard> tall = TBClipboard::Read(storeBytes(2, int64_t(1) << 31, 1, {}));
    ASSERT_TRUE(tall);
    EXPECT_EQ(2147483648u, tall->logicalRowsCount);
}

// What a paste reads is bounded: bytes past the store's limit are refused
// before any is parsed, and a block of empty cells past the cell limit
// (4,097 rows of 256) before any snapshot is made; 4,096 rows still read.
TEST(TBClipboard, StoresPastTheLimitsAreRefused)
{
    EXPECT_THROW(TBClipboard::Read(std::vector<uint8_t>(TBClipboard::kMaxStoreBytes + 1, 0)), CsException);
    auto block = [](uint32_t rows) {
        TBClipboard clipboard(2);
        clipboard.logicalRowsCount = 65536;
        clipboard.logicalColsCount = 256;
        clipboard.cells.assign(rows, std::vector<pf::Ref<CellInfo>>(256));
        clipboard.cells[0][0] = pf::make<CellInfo>(u"x");
        return clipboard.Archive();
    };
    ASSERT_EQ(size_t(1) << 20, size_t(4096) * 256);
    EXPECT_THROW(TBClipboard::Read(block(4097)), CsException);
    const pf::Ref<TBClipboard> most = TBClipboard::Read(block(4096));
    ASSERT_TRUE(most);
    EXPECT_EQ(4096u, most->NumRowsWithData());
}

// A blank workbook attached to a controller with a recording container, and
// the commands the screen registers.
class Clip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_home);
        SetDefaultLocale("en_US");
        SetDefaultTimeZone("Etc/UTC");
        ASSERT_TRUE(
            ZVLoadTabulorViewerBundle(std::string(ZV_SOURCE_DIR) + "/apps/spreadsheet/resources/TabulorViewerRes"));
        m_list = CommandList::create();
        for (uint32_t id : {51u, 52u, 53u, 54u, 61u, 62u, 81u, 82u})
            m_list->addCommandWithCommandId(pf::make<CommandController>(CommandController::kTypePlain), id);
        m_document.CreateEmptyDOM();
        m_controller.SetContainer(&m_container);
        m_controller.SetDocument(&m_document);
        settle();
    }
    void TearDown() override
    {
        m_controller.Reset();
        settle();
    }
    void settle() { pf::RunLoop::main().runUntilIdle(); }
    std::string alerts()
    {
        settle();
        std::string out;
        for (const std::string& c : m_container.takeCalls())
            if (c.compare(0, 6, "alert ") == 0)
                out += c;
        return out;
    }

    EngineProxy& engine() { return *m_controller.Engine(); }
    TabulorModel& model() { return *m_controller.Model(); }
    ISpreadSheet& sheet() { return *model().ActiveSheet(); }
    CWorkbook& workbook() { return *m_document.GetWorkbook(); }

    void select(int top, int left, int bottom, int right, int activeRow = -1, int activeCol = -1)
    {
        m_controller.SetActiveCell(TCellRef(activeRow < 0 ? top : activeRow, activeCol < 0 ? left : activeCol), false);
        m_controller.SetSelectedRange(TCellRange(top, left, bottom, right));
        settle();
    }
    void type(int row, int col, const std::string& text)
    {
        select(row, col, row, col);
        CsString error;
        ASSERT_TRUE(engine().ChangeCellValue(cs(text), error)) << text;
    }
    std::string edited(int row, int col)
    {
        return narrow(TCellFacade(sheet(), TCellRef(row, col)).GetCellTextForEditing());
    }
    std::string shown(int row, int col)
    {
        return narrow(TCellFacade(sheet(), TCellRef(row, col)).GetCellTextForDisplay(false));
    }
    TCellFormat format(int row, int col)
    {
        TCellFormat f;
        workbook().CellFormatTable().GetL(model().GetCellFormatId(TCellRefEx(row, col, &sheet())), f);
        return f;
    }
    std::string numberFormat(int row, int col)
    {
        const ExcelContentFormat* f = workbook().FormatTable().GetL(format(row, col).contentFormatIndex);
        return f ? narrow(new CsString(f->GetOriginalFormatCode())) : std::string();
    }
    // Own sides of a cell as "TBLR" digits.
    std::string sides(int row, int col)
    {
        const TCellFormat f = format(row, col);
        return std::to_string(f.topBorderStyle) + std::to_string(f.bottomBorderStyle) +
               std::to_string(f.leftBorderStyle) + std::to_string(f.rightBorderStyle);
    }
    void copy() { TBClipboardHandler::CopyToClipboard(m_controller, &m_container); }
    void paste() { TBClipboardHandler::PasteFromClipboard(m_controller, &m_container); }
    std::string selection()
    {
        const TCellRange r = model().GetSelectedRange();
        return std::to_string(r.topLeft.row) + "," + std::to_string(r.topLeft.col) + ":" +
               std::to_string(r.bottomRight.row) + "," + std::to_string(r.bottomRight.col);
    }

    pf::Ref<CommandList> m_list;
    TabulorDocument m_document;
    RecordingContainer m_container;
    TabulorController m_controller;
};

const char* const kSizeAlert =
    "alert \"Paste error\" \"The information cannot be pasted because copy and paste areas are not the same size\"";

TEST_F(Clip, CopyStoresTheUsedPartAndPasteClearsAndSelectsTheBlock)
{
    type(0, 0, "1");
    type(1, 1, "two");
    select(0, 0, 4, 4);
    copy();
    type(8, 7, "old"); // inside the target, cleared by the paste
    const pf::Ref<TBClipboard> stored = TBClipboard::Load();
    ASSERT_TRUE(stored);
    EXPECT_EQ(5u, stored->logicalRowsCount);
    EXPECT_EQ(5u, stored->logicalColsCount);
    EXPECT_EQ(3u, stored->NumRowsWithData());
    EXPECT_EQ(3u, stored->NumColsWithData());
    EXPECT_EQ(5u, stored->cols.size());
    EXPECT_EQ(3u, stored->rows.size());
    EXPECT_TRUE(pf::Pasteboard::general().string() == u"1\ntwo\n\n");

    select(6, 6, 6, 6);
    paste();
    EXPECT_EQ("", alerts());
    EXPECT_EQ("6,6:10,10", selection());
    EXPECT_EQ("1", edited(6, 6));
    EXPECT_EQ("two", edited(7, 7));
    EXPECT_EQ("", edited(8, 7));
    EXPECT_TRUE(m_controller.IsDirty());
    engine().Undo();
    EXPECT_EQ("old", edited(8, 7));
    EXPECT_EQ("", edited(6, 6));
}

TEST_F(Clip, FormulasMoveFromSourceToTarget)
{
    struct Case
    {
        const char* formula;
        const char* moved; // copied from B2, pasted at D5
    } cases[] = {{"=A1", "=C4"}, {"=$A$1", "=$A$1"}, {"=$A1+A$1", "=$A4+C$1"}, {"=SUM(A1:B1)*2", "=SUM(C4:D4)*2"}};
    for (const Case& c : cases)
    {
        type(1, 1, c.formula);
        select(1, 1, 1, 1);
        copy();
        select(4, 3, 4, 3);
        paste();
        EXPECT_EQ(c.moved, edited(4, 3)) << c.formula;
    }
    EXPECT_EQ("", alerts());
}

TEST_F(Clip, WholeColumnsAndRowsAndTheSizeChecks)
{
    m_controller.ChangeColumnWidth(5000, 1);
    type(2, 1, "b3");
    select(0, 1, 65535, 1);
    copy();
    // A selection starting at row 2: refused, nothing changes.
    type(3, 2, "keep");
    select(2, 2, 5, 3);
    paste();
    EXPECT_EQ(kSizeAlert, alerts());
    EXPECT_EQ("keep", edited(3, 2));
    // At C1: the whole column with B's width.
    select(0, 2, 0, 2);
    paste();
    EXPECT_EQ("", alerts());
    EXPECT_EQ("0,2:65535,2", selection());
    EXPECT_EQ("b3", edited(2, 2));
    ASSERT_TRUE(sheet().Columns().Find(2));
    EXPECT_EQ(5000, sheet().Columns().Find(2)->size);
    // A1:C5 with C5 active (starts at row 0): pasted from C5 down; the width
    // goes only to whole columns, so D keeps its own.
    select(0, 0, 4, 2, 4, 3);
    paste();
    EXPECT_EQ("", alerts());
    EXPECT_EQ("b3", edited(6, 3));
    EXPECT_FALSE(sheet().Columns().Find(3) && sheet().Columns().Find(3)->size == 5000);

    // Whole rows: accepted from column 0 or on whole rows only.
    type(1, 4, "row2");
    select(1, 0, 1, 255);
    copy();
    select(7, 1, 7, 1);
    paste();
    EXPECT_EQ(kSizeAlert, alerts());
    select(7, 0, 7, 0);
    paste();
    EXPECT_EQ("", alerts());
    EXPECT_EQ("row2", edited(7, 4));
    EXPECT_EQ("7,0:7,255", selection());
}

TEST_F(Clip, BlocksThatWouldLeaveTheSheet)
{
    type(0, 0, "a");
    type(0, 2, "c");
    select(0, 0, 0, 2);
    copy();
    struct Case
    {
        int row, col;
        bool refused;
    } cases[] = {{0, 254, true}, {0, 253, false}, {65535, 0, false}};
    for (const Case& c : cases)
    {
        select(c.row, c.col, c.row, c.col);
        paste();
        EXPECT_EQ(c.refused ? kSizeAlert : "", alerts()) << c.col;
        EXPECT_EQ(c.refused ? "" : "a", edited(c.row, c.col)) << c.col;
    }
    // Two rows from the last row would run below it: refused whole.
    select(0, 0, 1, 0);
    copy();
    select(65535, 5, 65535, 5);
    paste();
    EXPECT_EQ(kSizeAlert, alerts());
    EXPECT_EQ("", edited(65535, 5));
}

TEST_F(Clip, TextOfAnotherProgramAndCutThenPaste)
{
    type(4, 1, "x");
    select(4, 1, 4, 1);
    engine().SetCellColor(0x0000FF);
    pf::Pasteboard::general().setString(u"12.5\nabc\n=1+1");
    select(3, 1, 3, 1);
    paste();
    EXPECT_EQ("12.5", edited(3, 1));
    EXPECT_EQ("abc", edited(4, 1));
    EXPECT_EQ("=1+1", edited(5, 1));
    EXPECT_EQ("3,1:5,1", selection());
    uint32_t rgb = 0;
    select(4, 1, 4, 1);
    EXPECT_FALSE(engine().GetActiveCellColor(rgb)); // the fill went with the clear

    // Cut moves the value and its format in two undoable steps.
    type(0, 0, "moved");
    select(0, 0, 0, 0);
    engine().ToggleBold();
    TBClipboardHandler::CutToClipboard(m_controller, &m_container);
    EXPECT_EQ("", edited(0, 0));
    select(9, 9, 9, 9);
    paste();
    EXPECT_EQ("moved", edited(9, 9));
    EXPECT_TRUE(engine().IsBold());
    engine().Undo();
    EXPECT_EQ("", edited(9, 9));
    EXPECT_EQ("", edited(0, 0));
    engine().Undo();
    EXPECT_EQ("moved", edited(0, 0));
}

// A cut pasted on its own sheet, nothing edited in between, moves the block
// as LibreOffice moves it (the results below are LibreOffice's for the same
// move): references to its cells follow from everywhere, an area only when
// it lies wholly inside; the moved formulas keep naming the cells outside
// it. Any other paste of it copies.
TEST_F(Clip, CutThenPasteMovesTheBlockAndWhatReadsIt)
{
    struct Cell
    {
        int sheet, row, col;
        const char* formula;
        const char* moved;  // after cutting A1:C1 and pasting at E10
        const char* shown;  // its value then
    };
    const Cell cells[] = {
        {0, 0, 0, "1", nullptr, nullptr},
        {0, 1, 0, "2", "2", "2"},
        {0, 0, 1, "=A1*10", nullptr, nullptr},
        {0, 0, 2, "=$A$1+A$2+$A2", nullptr, nullptr},
        {0, 2, 2, "=B1", "=F10", "10"},
        {0, 0, 7, "=SUM(A1:C1)+SUM(A1:A2)+SUM(B1:B1)+SUM(A2:B3)", "=SUM(E10:G10)+SUM(A1:A2)+SUM(F10:F10)+SUM(A2:B3)",
         "30"},
        {0, 2, 4, "=A2+B2", "=A2+B2", "2"},
        {0, 9, 5, nullptr, "=E10*10", "10"},
        {0, 9, 6, nullptr, "=$E$10+A$2+$A2", "5"},
        {1, 0, 0, "=Sheet1!B1+Sheet1!$A$1+SUM(Sheet1!A1:C1)", "=Sheet1!F10+Sheet1!$E$10+SUM(Sheet1!E10:G10)", "27"},
    };
    model().AddSheet(cs("Other"));
    settle();
    for (const Cell& c : cells)
        if (c.formula)
        {
            model().SetActiveSheet(c.sheet);
            type(c.row, c.col, c.formula);
        }
    model().SetActiveSheet(0);
    const auto check = [&](bool movedState, const char* step) {
        for (const Cell& c : cells)
        {
            SCOPED_TRACE(std::string(step) + " " + std::to_string(c.row) + "," + std::to_string(c.col));
            model().SetActiveSheet(c.sheet);
            const char* expected = movedState ? c.moved : (c.row == 0 && c.col <= 2 && c.sheet == 0 ? "" : c.formula);
            if (expected)
                EXPECT_EQ(expected, edited(c.row, c.col));
            if (movedState && c.shown)
                EXPECT_EQ(c.shown, shown(c.row, c.col));
        }
        model().SetActiveSheet(0);
    };
    select(0, 0, 0, 2);
    TBClipboardHandler::CutToClipboard(m_controller, &m_container);
    select(9, 4, 9, 4);
    paste();
    EXPECT_EQ("", alerts());
    check(true, "pasted");
    engine().Undo();
    check(false, "undone");
    engine().Redo();
    check(true, "redone");

    // A cut moves once: its second paste copies.
    select(19, 7, 19, 7);
    paste();
    EXPECT_EQ("=H20*10", edited(19, 8));
    EXPECT_EQ("=F10", edited(2, 2));

    // An edit between the cut and the paste makes it a copy.
    select(9, 4, 9, 6);
    TBClipboardHandler::CutToClipboard(m_controller, &m_container);
    type(30, 0, "between");
    select(39, 4, 39, 4);
    paste();
    EXPECT_EQ("=E40*10", edited(39, 5));
    EXPECT_EQ("=F10", edited(2, 2));

    // So does a paste on another sheet.
    select(19, 7, 19, 9);
    TBClipboardHandler::CutToClipboard(m_controller, &m_container);
    model().SetActiveSheet(1);
    select(4, 0, 4, 0);
    paste();
    EXPECT_EQ("=A5*10", edited(4, 1));
    model().SetActiveSheet(0);
    EXPECT_EQ("", alerts());
}

TEST_F(Clip, RowFormatsPasteWithGeneralCellsKeepTheirNumberFormat)
{
    select(1, 0, 1, 255);
    engine().SetNumberFormat(cs("d-mmm-yy"));
    type(1, 1, "45000");
    select(1, 2, 1, 2);
    type(1, 2, "0.5");
    select(1, 2, 1, 2);
    engine().SetNumberFormat(cs("0.00%"));
    select(1, 0, 1, 255);
    copy();
    select(5, 0, 5, 0);
    paste();
    EXPECT_EQ("", alerts());
    ASSERT_TRUE(sheet().Rows().Find(5));
    EXPECT_EQ("General", numberFormat(5, 7)); // a position only the row formats
    EXPECT_EQ("d-mmm-yy", numberFormat(5, 1));
    EXPECT_EQ("0.00%", numberFormat(5, 2));
    EXPECT_EQ("50.00%", shown(5, 2));
}

TEST_F(Clip, BadFormulaBytesShowTheFormulaAlertAndChangeNothing)
{
    type(0, 0, "keep");
    auto bad = pf::make<CellInfo>(u"=?");
    bad->formulaData = {0xFF, 0xFF, 0xFF};
    bad->tokenLength = bad->totalStreamLength = 3;
    TBClipboard clipboard(2);
    clipboard.logicalRowsCount = 1;
    clipboard.logicalColsCount = 2;
    clipboard.cells = {{pf::make<CellInfo>(u"other"), bad}};
    select(0, 0, 0, 0);
    TBClipboardHandler::Paste(m_controller, clipboard);
    EXPECT_EQ("alert \"Paste error\" \"Invalid formula\"", alerts());
    EXPECT_EQ("keep", edited(0, 0));
    // Another application's clipboard and an empty block: nothing.
    clipboard.cells = {{pf::make<CellInfo>(u"x")}};
    clipboard.appId = 1;
    TBClipboardHandler::Paste(m_controller, clipboard);
    clipboard.appId = 2;
    clipboard.logicalColsCount = 0;
    TBClipboardHandler::Paste(m_controller, clipboard);
    EXPECT_EQ("keep", edited(0, 0));
    EXPECT_EQ("", alerts());
    // None of them stored a step: one undo takes the typing back.
    engine().Undo();
    EXPECT_EQ("", edited(0, 0));
}

// Stores that cannot be pasted as they are: a 100 MB text, a block of 2^31
// rows; the paste does nothing or shows the size alert, and the sheet
// stays as it was.
TEST_F(Clip, HugeStoresPasteNothing)
{
    type(0, 0, "keep");
    const std::string path = TBClipboard::clipPath();
    {
        auto huge = std::make_shared<PartialInfo>("CellInfo", [](pf::Coder& c) {
            c.encodeString("celltext", std::u16string(50u << 20, u'x')); // 100 MB of UTF-16
        });
        ASSERT_TRUE(pf::KeyedArchiver::writeFile(path, storeBytes(2, 1, 1, {huge})));
    }
    pf::Pasteboard& board = pf::Pasteboard::general();
    board.setString(u"x");
    board.addItems({pf::Value::Dictionary{{TBClipboard::kMarkerType, pf::Value::data({'z'})}}});
    ASSERT_TRUE(TBClipboard::isInternalBoardValid());
    select(0, 0, 0, 0);
    paste();
    EXPECT_EQ("", alerts());
    EXPECT_EQ("keep", edited(0, 0));

    ASSERT_TRUE(pf::KeyedArchiver::writeFile(path, storeBytes(2, int64_t(1) << 31, 1, {pf::make<CellInfo>(u"1")})));
    paste();
    EXPECT_EQ(kSizeAlert, alerts());
    EXPECT_EQ("keep", edited(0, 0));
}

// Another program's line longer than a cell holds (32,768 units) is
// refused as typing refuses it, the whole paste with it; 32,767 paste.
TEST_F(Clip, TextsLongerThanACellHoldsAreNotPasted)
{
    type(0, 0, "keep");
    pf::Pasteboard& board = pf::Pasteboard::general();
    board.setString(u"short\n" + std::u16string(32768, u'x'));
    select(0, 0, 0, 0);
    paste();
    EXPECT_EQ("alert \"Paste error\" \"The cell cannot take this content: check the formula.\"", alerts());
    EXPECT_EQ("keep", edited(0, 0));
    EXPECT_EQ("", edited(1, 0));
    board.setString(u"short\n" + std::u16string(32767, u'x'));
    paste();
    EXPECT_EQ("", alerts());
    EXPECT_EQ("short", edited(0, 0));
    EXPECT_EQ(std::string(32767, 'x'), edited(1, 0));
}

// A selection whose stored block would pass the cell limit (the whole sheet
// with a cell in its last row and column) is not copied: the copy alert,
// the clipboard as it was, and a cut clears nothing.
TEST_F(Clip, BlocksPastTheCellLimitAreNotCopied)
{
    type(0, 0, "keep");
    select(0, 0, 0, 0);
    copy();
    type(65535, 255, "far");
    select(0, 0, 65535, 255);
    copy();
    EXPECT_EQ("alert \"Copy error\" \"The information cannot be copied because the selection is too large\"",
              alerts());
    TBClipboardHandler::CutToClipboard(m_controller, &m_container);
    EXPECT_NE("", alerts());
    EXPECT_EQ("keep", edited(0, 0));
    EXPECT_EQ("far", edited(65535, 255));
    const pf::Ref<TBClipboard> kept = TBClipboard::Load();
    ASSERT_TRUE(kept);
    EXPECT_EQ(1u, kept->logicalRowsCount);
    EXPECT_EQ(1u, kept->logicalColsCount);
}

// The border panel: reading.
TEST_F(Clip, BorderReadingWithNeighboursAndMixedSides)
{
    auto read = [&](int top, int left, int bottom, int right) {
        select(top, left, bottom, right);
        CellBorderState state;
        engine().GetCellBorderStyle(state);
        std::string out;
        for (const CellBorder& b : state.borders)
            out += std::to_string(b.style) + " ";
        return out; // inner top bottom left right
    };
    // The top line of B3 shows as B2's bottom line.
    select(2, 1, 2, 1);
    CellBorderState state;
    state.borders[CellBorderState::kTop].SetStyle(2);
    state.changed[CellBorderState::kTop] = true;
    engine().SetCellBorderStyle(state);
    uint32_t rgb = 1;
    EXPECT_EQ(2, engine().GetBottomBorderStyle(1, 1, rgb));
    EXPECT_EQ(0u, rgb);
    EXPECT_EQ(0, engine().GetBottomBorderStyle(65535, 1, rgb));
    EXPECT_EQ("-1 0 2 0 0 ", read(1, 1, 1, 1)); // a single cell: inner -1
    EXPECT_EQ("0 0 -1 0 0 ", read(1, 0, 1, 1)); // B2 has the line, A2 not
    // One row: inner lines from the right sides only.
    select(6, 0, 6, 4);
    CellBorderState inner;
    inner.borders[CellBorderState::kInner].SetStyle(4);
    inner.changed[CellBorderState::kInner] = true;
    engine().SetCellBorderStyle(inner);
    EXPECT_EQ("4 0 0 0 0 ", read(6, 0, 6, 4));
    EXPECT_EQ(1, state.borders[CellBorderState::kTop].width == 2);
    // Changing only a colour changes nothing and stores no step.
    const bool couldUndo = engine().CanUndo();
    engine().Undo();
    EXPECT_EQ("0 0 0 0 0 ", read(6, 0, 6, 4));
    CellBorderState colours;
    colours.borders[CellBorderState::kTop].colour = 0xFF;
    engine().SetCellBorderStyle(colours);
    EXPECT_EQ("0 0 0 0 0 ", read(6, 0, 6, 4));
    EXPECT_TRUE(couldUndo);
}

// The border panel: writing, as a table of selections and the own sides
// ("TBLR") it leaves on chosen cells.
TEST_F(Clip, BorderWritingPiecesPerSelection)
{
    struct Probe
    {
        int row, col;
        const char* sides;
    };
    struct Case
    {
        const char* what;
        int top, left, bottom, right;
        int entry, style;
        std::vector<Probe> probes;
    } cases[] = {
        {"2x2 inner", 1, 1, 2, 2, CellBorderState::kInner, 1,
         {{1, 1, "0101"}, {1, 2, "0110"}, {2, 1, "1001"}, {2, 2, "1010"}, {0, 1, "0000"}, {1, 3, "0000"}}},
        {"1x5 inner", 4, 1, 4, 5, CellBorderState::kInner, 2,
         {{4, 1, "0002"}, {4, 2, "0022"}, {4, 3, "0022"}, {4, 5, "0020"}, {4, 6, "0000"}, {3, 3, "0000"}}},
        {"3x3 inner", 1, 1, 3, 3, CellBorderState::kInner, 3,
         {{1, 1, "0303"}, {2, 2, "3333"}, {3, 3, "3030"}, {1, 2, "0333"}, {2, 1, "3303"}, {0, 2, "0000"}}},
        {"whole row inner", 6, 0, 6, 255, CellBorderState::kInner, 5,
         {{6, 0, "0055"}, {6, 128, "0055"}, {6, 255, "0055"}}},
        {"1x1 inner", 8, 8, 8, 8, CellBorderState::kInner, 1, {{8, 8, "0000"}}},
        {"top at row 0", 0, 10, 0, 11, CellBorderState::kTop, 6, {{0, 10, "6000"}, {0, 11, "6000"}}},
        {"bottom at the last row", 65535, 10, 65535, 10, CellBorderState::kBottom, 7, {{65535, 10, "0700"}}},
        {"left clears the right of the column before", 10, 3, 11, 3, CellBorderState::kLeft, 8,
         {{10, 3, "0080"}, {11, 3, "0080"}, {10, 2, "0000"}}},
    };
    for (const Case& c : cases)
    {
        select(c.top, c.left, c.bottom, c.right);
        CellBorderState state;
        state.borders[c.entry].SetStyle(c.style);
        state.changed[c.entry] = true;
        engine().SetCellBorderStyle(state);
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.sides, sides(p.row, p.col)) << c.what << " at " << p.row << "," << p.col;
    }
    // A right side set on B11 clears the left side of C11 (set before).
    select(12, 2, 12, 2);
    CellBorderState left;
    left.borders[CellBorderState::kLeft].SetStyle(1);
    left.changed[CellBorderState::kLeft] = true;
    engine().SetCellBorderStyle(left);
    select(12, 1, 12, 1);
    CellBorderState right;
    right.borders[CellBorderState::kRight].SetStyle(2);
    right.changed[CellBorderState::kRight] = true;
    engine().SetCellBorderStyle(right);
    EXPECT_EQ("0002", sides(12, 1));
    EXPECT_EQ("0000", sides(12, 2));
    // One step: one undo brings C11's line back.
    engine().Undo();
    EXPECT_EQ("0010", sides(12, 2));
}

} // namespace clipboard_test
