// The word-processor controller over a laid-out view: search-text
// conversion, statistics, formatting at a caret and over ranges, font
// heights, colours, indents, lists, undo and redo with the selection, the
// command states, and the model and its observers.
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/wordprocessor/core/Model/ChangesObserver.h"
#include "apps/wordprocessor/core/Model/ScribentModel.h"
#include "apps/wordprocessor/core/tests/WpEditFixture.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_Picture.h"
#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/undo/SC_DocEvents.h"
#include "foundation/base/CsException.h"
#include "platform/graphics/PgImage.h"
#include "platform/ui/PfImage.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace wp_controller_test {

using namespace ORX::SC_App;
using ORX::SCEngine::SC_CursorRange;
using wp_edit_fixture::WpEdit;

using WpController = WpEdit;

TEST(WpControllerSearch, TypedTextConversion)
{
    struct Case
    {
        std::u16string typed, searched;
    };
    const Case cases[] = {
        {u"a^^b", u"a^b"},         {u"^p", u"^p"},          {u"x\u00B6", u"x\u2029"}, {u"^t^t", u"\t\t"},
        {u"^^t", u"^t"},           {u"a^", u"a^"},          {u"^L", u"^L"},           {u"^l^m^s", u"\u2028\u000C\u00A0"},
        {u"\u00B6\u00B6", u"\u2029\u2029"}, {u"^", u"^"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.searched, ScribentController::ConvertSearchText(c.typed));
}

TEST_F(WpController, StatisticsOfTexts)
{
    struct Case
    {
        std::vector<const char*> paragraphs;
        int words, characters, whitespace;
    };
    // Paragraph marks are no characters: neither the final one nor those
    // between paragraphs count.
    const Case cases[] = {
        {{"ab cd"}, 2, 5, 1},
        {{"Hello, world!"}, 2, 13, 1},
        {{"one  two\tthree"}, 3, 14, 3},
        {{"3.14 is pi"}, 3, 10, 2},
        {{""}, 0, 0, 0},
        {{"a - b"}, 2, 5, 2},
        {{"ab cd", "ef", "g h i"}, 6, 12, 3},
        {{"ab", "", "", "cd"}, 2, 4, 0},
        {{"one two", "three"}, 3, 12, 1},
        // As LibreOffice counts them: an East Asian character is a word
        // (kana runs, Hangul, full-width forms and CJK punctuation too), a
        // character of the other planes is one character and a word; a
        // character is a cluster (a letter with its combining acute, a
        // letter joined by a zero-width joiner, a Hangul syllable of jamo).
        {{"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x80\x82\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88"}, 7, 7, 0},
        {{"\xE6\xBC\xA2\xE5\xAD\x97" "abc\xE6\xBC\xA2"}, 4, 6, 0},
        {{"\xEC\x95\x88\xEB\x85\x95 \xEC\x84\xB8\xEA\xB3\x84"}, 4, 5, 1},
        {{"\xEF\xBC\xA1\xEF\xBC\xA2 x"}, 3, 4, 1},
        {{"\xE3\x90\x80\xF0\xA0\x80\x80 a \xF0\x9F\x98\x80 b"}, 5, 8, 3},
        {{"e\xCC\x81t\xC3\xA9 a\xE2\x80\x8D" "b \xE1\x84\x80\xE1\x85\xA1"}, 3, 8, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.paragraphs.front());
        zvwp::DocumentBuilder builder;
        for (const char* p : c.paragraphs)
            builder.Paragraph(p);
        open(builder);
        DocumentStatistics s;
        controller->GetDocumentStatistics(s);
        EXPECT_EQ(c.words, s.words);
        EXPECT_EQ(c.characters, s.characters);
        EXPECT_EQ(c.whitespace, s.whitespace);
    }
    // Selections, one made backwards: all of a paragraph, and one across a
    // mark.
    struct Selected
    {
        uint32_t anchor, cursor;
        int words, characters, whitespace;
    } selections[] = {{5, 0, 2, 5, 1}, {0, 6, 2, 5, 1}, {3, 8, 2, 4, 0}, {4, 4, 3, 9, 1}};
    for (const Selected& k : selections)
    {
        SCOPED_TRACE(k.anchor);
        open(zvwp::DocumentBuilder().Paragraph("ab cd").Paragraph("efgh"));
        select(k.anchor, k.cursor);
        DocumentStatistics s;
        controller->GetDocumentStatistics(s);
        EXPECT_EQ(k.words, s.words);
        EXPECT_EQ(k.characters, s.characters);
        EXPECT_EQ(k.whitespace, s.whitespace);
    }
}

TEST_F(WpController, TextForRangeAndFormattingRange)
{
    open(zvwp::DocumentBuilder().Paragraph("alpha beta").Paragraph("").Paragraph("gamma"));
    EXPECT_EQ(u"beta\n\ngam", controller->GetTextForRange(SC_CursorRange(15, 6)));
    select(7, 7);
    EXPECT_EQ(SC_CursorRange(6, 10), controller->GetRangeForFormatting(true));
    EXPECT_EQ(SC_CursorRange(7, 7), controller->GetRangeForFormatting(false));
    // The empty paragraph: its mark.
    select(11, 11);
    EXPECT_EQ(SC_CursorRange(11, 12), controller->GetRangeForFormatting(true));
}

TEST_F(WpController, BoldAtCaretAndOverRange)
{
    open(zvwp::DocumentBuilder().Paragraph("alpha beta").Paragraph(""));
    // A caret inside a word: the whole word.
    select(7, 7);
    controller->ToggleBold();
    view->updateUIState();
    EXPECT_EQ("alpha |beta:B|\n|\n", runs());
    EXPECT_TRUE(controller->IsBold());
    EXPECT_TRUE(controller->GetFontBold());
    // Again: off.
    controller->ToggleBold();
    view->updateUIState();
    EXPECT_FALSE(controller->IsBold());
    // A caret in an empty paragraph: its mark.
    select(11, 11);
    controller->ToggleItalic();
    view->updateUIState();
    EXPECT_EQ("I", runs().substr(runs().size() - 1));
    // A caret before a space, no word around it, not before a mark: only the
    // draw state takes it and the caret is redrawn.
    open("a  b");
    select(2, 2);
    const std::string before = zvwp::Snapshot(dom());
    view->takeMessages();
    controller->ToggleBold();
    EXPECT_EQ(before, zvwp::Snapshot(dom()));
    EXPECT_EQ(std::vector<std::string>{"setNeedsDisplayToCursor"}, view->takeMessages());
    EXPECT_TRUE(controller->IsBold());
}

TEST_F(WpController, ToggleOfAnOppositeValue)
{
    open("alpha");
    select(0, 5);
    ORX::SCEngine::SC_CharUpdateProps opposite;
    opposite.SetBold(ORX::SCEngine::kPropsOppositeOfBase);
    view->MergeDrawState(opposite);
    EXPECT_FALSE(controller->IsBold());
    controller->ToggleBold();
    view->updateUIState();
    EXPECT_EQ(ORX::SCEngine::kPropsOff, view->DrawState()->GetBold());
}

TEST_F(WpController, FontHeights)
{
    zvwp::Run small{"ab", zvwp::kPlain, 240}, large{"cd", zvwp::kPlain, 280}, same{"ef", zvwp::kPlain, 240};
    open(zvwp::DocumentBuilder().Paragraph({small, large, same}));
    select(0, 4);
    EXPECT_EQ(240u | 0x80000000u, controller->GetFontHeight());
    select(4, 6);
    EXPECT_EQ(240u, controller->GetFontHeight());
    select(0, 2);
    EXPECT_EQ(240u, controller->GetFontHeight());
    select(3, 3);
    EXPECT_EQ(view->DrawState()->GetFontHeight(), controller->GetFontHeight());
}

TEST_F(WpController, FontFamilyAndSize)
{
    open("alpha");
    select(0, 5);
    // Nothing to apply: no step.
    controller->SetFont(u"", 0);
    EXPECT_FALSE(controller->CanUndo());
    controller->SetFont(u"Tahoma", 360);
    view->updateUIState();
    EXPECT_EQ(u"Tahoma", controller->GetFontName());
    EXPECT_EQ(360u, controller->GetFontHeight());
    // The same family and a new size: one more step.
    controller->SetFont(u"Tahoma", 480);
    view->updateUIState();
    EXPECT_EQ(u"Tahoma", controller->GetFontName());
    EXPECT_EQ(480u, controller->GetFontHeight());
    controller->Undo();
    view->updateUIState();
    EXPECT_EQ(360u, controller->GetFontHeight());
}

TEST_F(WpController, ColoursAndPalette)
{
    open("alpha");
    std::vector<pf::Color> palette;
    controller->Model()->BuildSmallColorArray(palette);
    ASSERT_EQ(16u, palette.size());
    EXPECT_EQ((pf::Color{0, 0, 0, 1}), palette.front());
    EXPECT_EQ((pf::Color{128 / 255.0, 128 / 255.0, 128 / 255.0, 1}), palette.back());
    select(0, 5);
    controller->SetFontColor(pf::Color{1, 0, 0, 1});
    view->updateUIState();
    EXPECT_EQ(2, controller->GetActiveFontColorIndexInTable(palette));
    controller->SetFontColor(pf::Color{0.1, 0.2, 0.3, 1});
    view->updateUIState();
    EXPECT_EQ(-2, controller->GetActiveFontColorIndexInTable(palette));
    // Transparent: black.
    controller->SetFontColor(pf::Color::clear());
    view->updateUIState();
    ORX::SCEngine::SC_Color c;
    EXPECT_TRUE(controller->GetActiveFontColor(c));
    EXPECT_EQ(ORX::SCEngine::SC_Color(0, 0, 0, 255), c);
    // Highlight: yellow is Word 97 colour 7; transparent removes it.
    EXPECT_EQ(-1, controller->GetActiveHighlightColorIndexInTable(palette));
    controller->SetTextHightlightColor(pf::Color{1, 1, 0, 1});
    view->updateUIState();
    EXPECT_EQ(5, controller->GetActiveHighlightColorIndexInTable(palette));
    EXPECT_TRUE(controller->GetActiveHighlightColor(c));
    // The dark yellow, magenta and cyan swatches (11 to 13) set the Word 97
    // colours 14, 12 and 10, which read back as their 128 forms and keep
    // their swatches chosen.
    for (int swatch : {11, 12, 13})
    {
        controller->SetTextHightlightColor(palette[static_cast<size_t>(swatch)]);
        view->updateUIState();
        EXPECT_EQ(swatch, controller->GetActiveHighlightColorIndexInTable(palette));
        EXPECT_TRUE(controller->GetActiveHighlightColor(c));
        EXPECT_EQ(128, std::max({c.Red(), c.Green(), c.Blue()})) << swatch;
    }
    controller->SetTextHightlightColor(pf::Color::clear());
    view->updateUIState();
    EXPECT_FALSE(controller->GetActiveHighlightColor(c));
    // No text colour in the draw state: none active.
    *view->DrawState() = ORX::SCEngine::SC_CharUpdateProps();
    EXPECT_EQ(-1, controller->GetActiveFontColorIndexInTable(palette));
}

TEST_F(WpController, IndentSteps)
{
    open("alpha");
    select(2, 2);
    auto leading = [&] {
        ORX::Smart_ptr<ORX::SCEngine::SC_ParagraphProperties> p;
        ORX::SCEngine::SC_RunResolver::ResolvePara(dom(), 0, SC_CursorRange(0, 0), p);
        return p->GetLeadingIndent();
    };
    auto first = [&] {
        ORX::Smart_ptr<ORX::SCEngine::SC_ParagraphProperties> p;
        ORX::SCEngine::SC_RunResolver::ResolvePara(dom(), 0, SC_CursorRange(0, 0), p);
        return p->GetFirstLineLeadingIndent();
    };
    controller->DecreaseLeadingIndent();
    EXPECT_EQ(0, leading());
    controller->IncreaseLeadingIndent();
    EXPECT_EQ(500, leading());
    ORX::SCEngine::SC_ParaUpdateProps at300;
    at300.SetLeadingIndent(300);
    controller->UpdateParagraph(at300);
    controller->DecreaseLeadingIndent();
    EXPECT_EQ(0, leading());
    controller->DecreaseFirstLineLeadingIndent();
    EXPECT_EQ(-500, first());
    controller->IncreaseFirstLineLeadingIndent();
    controller->IncreaseFirstLineLeadingIndent();
    EXPECT_EQ(500, first());
}

TEST_F(WpController, ListsAndTheirQueries)
{
    open(zvwp::DocumentBuilder().Paragraph("one").Paragraph("").Paragraph("three"));
    select(1, 1);
    EXPECT_FALSE(controller->IsSelectionInList());
    EXPECT_FALSE(controller->IsSelectionInStartOfList());
    controller->CreateList();
    view->updateUIState();
    EXPECT_TRUE(controller->IsSelectionInList());
    EXPECT_FALSE(controller->IsSelectionInStartOfList());
    EXPECT_FALSE(controller->IsListItemEmpty());
    // A backward selection asks about its lower end.
    select(2, 0);
    EXPECT_TRUE(controller->IsSelectionInStartOfList());
    // The empty paragraph, and one past the story: no paragraph there.
    select(4, 4);
    EXPECT_TRUE(controller->IsListItemEmpty());
    EXPECT_FALSE(controller->IsSelectionInList());
    // In a list the leading-indent commands change the list level.
    select(1, 1);
    ORX::Smart_ptr<ORX::SCEngine::SC_Paragraph> para = dom().MainTextStory().ParagraphList().GetParagraphFromTextOffset(1);
    controller->IncreaseLeadingIndent();
    EXPECT_EQ(1u, ORX::SCEngine::SC_ParaPropsRetriever::GetProperties(dom(), 0, *para)->GetListLevel());
    controller->DecreaseLeadingIndent();
    EXPECT_EQ(0u, ORX::SCEngine::SC_ParaPropsRetriever::GetProperties(dom(), 0, *para)->GetListLevel());
    // Toggling again removes the bullet.
    controller->CreateList();
    EXPECT_FALSE(controller->IsSelectionInList());
}

TEST_F(WpController, UndoAndRedoGiveTheSelectionBack)
{
    open("alpha beta");
    select(5, 5);
    controller->ReplaceOrInsertText(u" gamma", view->GetSelectionForReplacement());
    view->updateUIState();
    EXPECT_EQ("alpha gamma beta\n", text());
    select(0, 0);
    controller->Undo();
    view->updateUIState();
    EXPECT_EQ("alpha beta\n", text());
    EXPECT_EQ(SC_CursorRange(5, 5), selection());
    controller->Redo();
    view->updateUIState();
    EXPECT_EQ("alpha gamma beta\n", text());
    EXPECT_EQ(SC_CursorRange(11, 11), selection());
    // A selection replaced by a paragraph break, then backspace.
    select(6, 11);
    controller->InsertParagraph();
    view->updateUIState();
    EXPECT_EQ("alpha \n beta\n", text());
    EXPECT_EQ(SC_CursorRange(7, 7), selection());
    controller->Backspace();
    view->updateUIState();
    EXPECT_EQ("alpha  beta\n", text());
    controller->Undo();
    controller->Undo();
    view->updateUIState();
    EXPECT_EQ("alpha gamma beta\n", text());
    EXPECT_EQ(SC_CursorRange(6, 11), selection());
}

TEST_F(WpController, EventsReachTheViewAndTheCommands)
{
    pf::Ref<CommandList> list = CommandList::create();
    for (uint32_t id : {61u, 62u})
    {
        pf::Ref<CommandController> c = pf::make<CommandController>(CommandController::kTypePlain);
        c->setState(CommandController::kStateDisabled);
        list->addCommandWithCommandId(c, id);
    }
    open("alpha");
    select(2, 2);
    view->takeMessages();
    controller->ReplaceOrInsertText(u"x", view->GetSelectionForReplacement());
    const std::vector<std::string> expected = {"registerUndoOperation", "resetSelectionState", "UpdateDrawState",
                                               "setNeedsDisplayToCursor"};
    EXPECT_EQ(expected, view->takeMessages());
    EXPECT_TRUE(controller->IsDirty());
    EXPECT_EQ(CommandController::kStateNormal, list->getCommandByCommandId(61)->state());
    EXPECT_EQ(CommandController::kStateDisabled, list->getCommandByCommandId(62)->state());
    controller->Undo();
    EXPECT_EQ(CommandController::kStateDisabled, list->getCommandByCommandId(61)->state());
    EXPECT_EQ(CommandController::kStateNormal, list->getCommandByCommandId(62)->state());
    list->Reset();
}

TEST_F(WpController, FindSelectsAndReports)
{
    open(zvwp::DocumentBuilder().Paragraph("a needle and a Needle").Paragraph("no more"));
    select(0, 0);
    controller->Find(u"needle");
    view->updateUIState();
    EXPECT_EQ(SC_CursorRange(2, 8), selection());
    controller->FindNext();
    view->updateUIState();
    EXPECT_EQ(SC_CursorRange(15, 21), selection());
    view->takeMessages();
    // The end: the wrap is offered, and taken it finds the first again.
    controller->FindNext();
    EXPECT_EQ(std::vector<std::string>{"showSearchWrapDownMessage"}, view->takeMessages());
    controller->WrapSearch();
    view->updateUIState();
    EXPECT_EQ(SC_CursorRange(2, 8), selection());
    select(0, 0);
    view->takeMessages();
    controller->Find(u"haystack");
    EXPECT_EQ(std::vector<std::string>{"showSearchNotFoundMessage"}, view->takeMessages());
    select(10, 10);
    controller->Find(u"e\u00B6no");
    view->updateUIState();
    EXPECT_EQ(SC_CursorRange(20, 24), selection());
}

TEST_F(WpController, CallsWithoutTheWorkLockAreRefused)
{
    open("alpha");
    held.reset();
    EXPECT_THROW(controller->GetSelectedRange(), CsException);
    // A view that only tries the lock holds it as well while it has it.
    ASSERT_TRUE(ScribentWorkLock::TryHold(lock));
    EXPECT_NO_THROW(controller->GetSelectedRange());
    ScribentWorkLock::Release(lock);
    EXPECT_THROW(controller->GetSelectedRange(), CsException);
    held.reset(new ScribentWorkLock(lock));
    EXPECT_NO_THROW(controller->GetSelectedRange());
}

// An observer that counts what it is told and may ask to leave.
class CountingObserver : public SC_ModelObserver
{
public:
    CountingObserver(int& count, bool keep) : m_count(count), m_keep(keep) {}
    bool ReceiveAndKeep(ORX::SCEngine::SC_DocEvent&) override
    {
        ++m_count;
        return m_keep;
    }

private:
    int& m_count;
    bool m_keep;
};

TEST_F(WpController, ModelObserversLeaveAndStay)
{
    open("alpha");
    ScribentModel& model = *controller->Model();
    int leaving = 0, staying = 0;
    model.AddModelObserver(new CountingObserver(leaving, false));
    CountingObserver* stays = new CountingObserver(staying, true);
    model.AddModelObserver(stays);
    // Unknown and null observers change nothing.
    CountingObserver stranger(staying, true);
    model.RemoveModelObserver(&stranger);
    model.RemoveModelObserver(nullptr);
    select(1, 1);
    controller->ReplaceOrInsertText(u"x", view->GetSelectionForReplacement());
    controller->ReplaceOrInsertText(u"y", view->GetSelectionForReplacement());
    EXPECT_EQ(1, leaving);
    EXPECT_EQ(2, staying);
    model.RemoveModelObserver(stays);
    delete stays;
    // Reset of an unbound model does nothing; binding again registers anew.
    controller->Reset();
    controller->Reset();
    EXPECT_EQ(nullptr, model.GetDocument());
    controller->SetDocument(doc.get());
    view->takeMessages();
    controller->ReplaceOrInsertText(u"z", view->GetSelectionForReplacement());
    EXPECT_FALSE(view->takeMessages().empty());
}

} // namespace wp_controller_test

namespace wp_controller_test {

// A picture is shown at its pixels' size (15 twips a pixel) unless that is
// wider than the text column: then at the column's width, its proportions
// kept, also when a side is beyond the picture header's 0xFFFF twips; an
// inserted picture deleted and brought back by undo keeps its scale.
TEST_F(WpController, APictureWiderThanTheColumnIsShownAtItsWidth)
{
    open("alpha beta");
    // The builder's section: Letter, 1800 twips of margin at either side.
    const int32_t column = 12240 - 2 * 1800;
    struct Case
    {
        int w, h;
        int32_t shownWidth, shownHeight; // within 0.1 % of the natural size
    } cases[] = {{48, 32, 720, 480},
                 {760, 400, column, column * 400 / 760},
                 {4032, 3024, column, column * 3024 / 4032},
                 {100, 5000, 1500, 75000}};
    auto shown = [&](uint32_t index) {
        const auto& list = dom().MainTextStory().PictureList();
        auto run = list.begin();
        for (uint32_t i = 0; i < index; ++i)
            ++run;
        auto* picture = dynamic_cast<ORX::SCEngine::SC_PictureProperties*>(run->get());
        std::unique_ptr<ORX::SCEngine::SC_Picture> p = dom().pictureAccessor()->readPicture(*picture->getKey());
        return std::make_pair(p->getFinalWidthInTwips(), p->getFinalHeightInTwips());
    };
    uint32_t at = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        select(at, at);
        controller->InsertImage(pf::Image::withBitmap(pg::Image::blank(c.w, c.h)));
        view->updateUIState();
        const auto [w, h] = shown(at);
        EXPECT_LE(w, std::max(c.shownWidth, column));
        EXPECT_NEAR(w, c.shownWidth, 66);
        EXPECT_NEAR(h, c.shownHeight, std::max(66, c.shownHeight / 1000));
        ++at;
    }
    // The wide one deleted and brought back.
    select(2, 2);
    controller->Backspace();
    view->updateUIState();
    controller->Undo();
    view->updateUIState();
    EXPECT_LE(shown(1).first, column);
    EXPECT_NEAR(shown(1).second, column * 400 / 760, 66);
}

} // namespace wp_controller_test
