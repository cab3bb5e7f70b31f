#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_HeadersAndFootersStory.h"
#include "engines/wordprocessing/model/SC_PictureData.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_Operations.h"
#include "engines/wordprocessing/operations/SC_ResolveDocDrawState.h"
#include "engines/wordprocessing/testsupport/TestPicture.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "engines/wordprocessing/undo/SC_TransactionManager.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "formats/word/WrdCPTable.h"

namespace operations_test {

using namespace ORX::SCEngine;
using namespace ORX::SC_Operations;
using ORX::Smart_ptr;
using zvwp::kBold;
using zvwp::kItalic;
using zvwp::kPlain;

namespace {

CsString units(const std::string& ascii)
{
    CsString s;
    s.append(ascii.c_str());
    return s;
}

// "ab" plain, "cd" bold, "ef" italic; "gh".
std::unique_ptr<Scribent_DOM> sample()
{
    return zvwp::DocumentBuilder().Paragraph({{"ab", kPlain}, {"cd", kBold}, {"ef", kItalic}}).Paragraph("gh").Build();
}

SC_CharUpdateProps shownAt(Scribent_DOM& doc, uint32_t p)
{
    return SC_CharUpdateProps(*SC_ResolveDocDrawState()(doc, 0, SC_CursorRange(p, p)));
}

int undoSteps(Scribent_DOM& doc)
{
    int n = 0;
    while (doc.CanUndo())
    {
        doc.Undo();
        ++n;
    }
    return n;
}

} // namespace

// The formatting at a caret is the character's before it, except at the
// story's and a paragraph's start.
TEST(SC_ResolveDocDrawState, CaretTakesTheCharacterBefore)
{
    std::unique_ptr<Scribent_DOM> doc = sample();
    struct Case
    {
        uint32_t caret;
        bool bold, italic;
    } cases[] = {{0, false, false}, {2, false, false}, {3, true, false}, {4, true, false},
                 {5, false, true},  {7, false, false}, {8, false, false}};
    for (const Case& c : cases)
    {
        Smart_ptr<SC_CharacterProperties> p = SC_ResolveDocDrawState()(*doc, 0, SC_CursorRange(c.caret, c.caret));
        EXPECT_EQ(c.bold, p->GetBold() == kPropsOn) << c.caret;
        EXPECT_EQ(c.italic, p->GetItalic() == kPropsOn) << c.caret;
    }
    // Over a range: what the pieces share.
    EXPECT_NE(kPropsOn, SC_ResolveDocDrawState()(*doc, 0, SC_CursorRange(1, 4))->GetBold());
    EXPECT_EQ(kPropsOn, SC_ResolveDocDrawState()(*doc, 0, SC_CursorRange(2, 4))->GetBold());
}

// Typing with the shown formatting grows the run; other properties give the
// text a run of its own; a picture over a selection takes the given
// properties and the special-character flag.
TEST(SC_Operations, TypingAndPictures)
{
    std::unique_ptr<Scribent_DOM> doc = sample();
    SC_InsertText()(*doc, 0, SC_CursorRange(1, 1), shownAt(*doc, 1), units("x"));
    EXPECT_EQ("axb|cd:B|ef\n:I|gh\n", zvwp::DescribeRuns(*doc));
    SC_CharUpdateProps bold = shownAt(*doc, 1);
    bold.SetBold(kPropsOn);
    SC_InsertText()(*doc, 0, SC_CursorRange(1, 1), bold, units("y"));
    EXPECT_EQ("a|y:B|xb|cd:B|ef\n:I|gh\n", zvwp::DescribeRuns(*doc));

    doc = sample();
    SC_CharUpdateProps italic;
    italic.SetItalic(kPropsOn);
    SC_AddPicture()(*doc, 0, SC_CursorRange(4, 1), italic, new zvwp::TestPicture());
    EXPECT_EQ("a\x01" "ef\ngh\n", zvwp::StoryText(doc->MainTextStory()));
    Smart_ptr<SC_AttributeRun> placeholder = doc->MainTextStory().RunList().GetAttributeRunFromTextOffset(1);
    const SC_CharacterProperties* p = SC_CharPropsRetriever::GetProperties(*doc, 0, *placeholder);
    EXPECT_EQ(kPropsOn, p->GetItalic());
    EXPECT_EQ(1u, p->GetSpecialChar());
    EXPECT_TRUE(doc->MainTextStory().PictureList().GetPictureFromTextOffset(1));
    EXPECT_EQ("", zvwp::CheckInvariants(*doc));
    EXPECT_EQ(1, undoSteps(*doc));
    EXPECT_EQ("ab|cd:B|ef\n:I|gh\n", zvwp::DescribeRuns(*doc));
}

// Bad arguments throw 1005 before anything changes and leave no
// transaction open; the document keeps no step.
TEST(SC_Operations, BadArgumentsChangeNothing)
{
    std::unique_ptr<Scribent_DOM> doc = sample();
    const std::string before = zvwp::Snapshot(*doc);
    auto expect1005 = [&](const char* what, const std::function<void()>& edit) {
        try
        {
            edit();
            ADD_FAILURE() << what << ": no exception";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1005, e.m_code) << what;
        }
        EXPECT_EQ(before, zvwp::Snapshot(*doc)) << what;
        EXPECT_FALSE(doc->GetTransactionManager().HasOpenTransaction()) << what;
        EXPECT_FALSE(doc->CanUndo()) << what;
    };
    SC_CharUpdateProps none;
    expect1005("typing past the end", [&] { SC_InsertText()(*doc, 0, SC_CursorRange(11, 11), none, units("x")); });
    expect1005("a range past the end", [&] { SC_RemoveCharRange()(*doc, 0, SC_CursorRange(3, 12)); });
    expect1005("overlapping pieces",
               [&] { SC_RemoveCharRange_MultiRange()(*doc, 0, {SC_CursorRange(1, 4), SC_CursorRange(3, 5)}); });
    expect1005("pieces out of order",
               [&] { SC_Backspace_MultiRange()(*doc, 0, {SC_CursorRange(5, 6), SC_CursorRange(1, 2)}); });
    expect1005("Enter past the end", [&] { SC_AddParagraph()(*doc, 0, SC_CursorRange(20, 20), none); });
    expect1005("formatting past the end", [&] { SC_UpdateAttrRunProps()(*doc, 0, SC_CursorRange(0, 99), none); });
}

// A blank document's headers story made ready for a header and a footer:
// typing at 0 and at 1 fills them; a deletion across the header's end closes
// it on the deletion's start (the entry went below it, to -2). Undo puts
// every table back as it was before its step, redo as it was after; the
// table stayed moved by the undone typing.
TEST(SC_Operations, HeaderPiecesFollowEditsUndoAndRedo)
{
    std::unique_ptr<Scribent_DOM> doc = sample();
    SC_HeadersAndFootersStory& headers = doc->HeadersAndFootersStory();
    ASSERT_TRUE(headers.CreateFirstSectionPieces(1));
    EXPECT_FALSE(headers.CreateFirstSectionPieces(1));
    const auto table = [&headers] {
        std::string out;
        const ChVector<int32_t>& cps = headers.PositionTable().cps;
        for (uint32_t i = 0; i < cps.m_count; ++i)
            out += (i ? " " : "") + std::to_string(cps[i]);
        return out + " " + zvwp::StoryText(headers);
    };
    const std::string blank = "0 0 0 0 0 0 0 0 1 1 2 2 2 3 \n\n\n";
    EXPECT_EQ(blank, table());
    EXPECT_EQ(1, headers.GetNumberOfSections());
    // Later sections get empty pieces, which show the first section's.
    {
        std::unique_ptr<Scribent_DOM> three = sample();
        SC_HeadersAndFootersStory& h = three->HeadersAndFootersStory();
        ASSERT_TRUE(h.CreateFirstSectionPieces(3));
        EXPECT_EQ(3, h.GetNumberOfSections());
        uint32_t start = 99;
        EXPECT_EQ(1u, h.GetOddPageHeader(0, start));
        EXPECT_EQ(0u, h.GetOddPageHeader(2, start));
        EXPECT_EQ(0u, h.GetOddPageFooter(2, start));
    }

    std::vector<std::string> steps{table()};
    SC_InsertText()(*doc, 1, SC_CursorRange(1, 1), SC_CharUpdateProps(), units("Foot"));
    steps.push_back(table());
    SC_InsertText()(*doc, 1, SC_CursorRange(0, 0), SC_CharUpdateProps(), units("Head"));
    steps.push_back(table());
    EXPECT_EQ("0 0 0 0 0 0 0 0 5 5 10 10 10 11 Head\nFoot\n\n", steps.back());
    uint32_t start = 99;
    EXPECT_EQ(5u, headers.GetOddPageHeader(0, start));
    EXPECT_EQ(0u, start);
    EXPECT_EQ(5u, headers.GetOddPageFooter(0, start));
    EXPECT_EQ(5u, start);
    SC_RemoveCharRange()(*doc, 1, SC_CursorRange(2, 9));
    steps.push_back(table());
    EXPECT_EQ("0 0 0 0 0 0 0 0 2 2 3 3 3 4 He\n\n", steps.back());
    EXPECT_EQ("", zvwp::CheckInvariants(*doc));

    // Back through every step, then forward again.
    std::vector<std::string> undone;
    while (doc->CanUndo())
    {
        doc->Undo();
        undone.insert(undone.begin(), table());
    }
    undone.push_back(steps.back());
    ASSERT_EQ(steps.size(), undone.size());
    EXPECT_EQ(blank, undone.front());
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i], undone[i]) << i;
    while (doc->CanRedo())
        doc->Redo();
    EXPECT_EQ(steps.back(), table());
}

}  // namespace operations_test
