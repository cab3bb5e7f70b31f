// Shape text editing and formatting through the shape controller: the end
// marker, one undo step per editing period, the character operations, the
// copies of ranges, and the formats merged over ranges and set on them
// (mixed sizes, fonts, styles and colours, alignment, bullets, indents).
#include "apps/presentation/core/tests/ControllerFixture.h"
#include "apps/presentation/core/tests/FieldRecords.h"

#include <gtest/gtest.h>

#include "apps/presentation/core/PrezmoShapeController.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "foundation/geometry/CsColour.h"

namespace shape_text_test {

using namespace prezmo_controller_fixture;
using namespace field_records;

size_t steps(Loaded& loaded)
{
    return loaded.dom().GetUndoManager().undoCount();
}

CsString units(const std::u16string& text)
{
    CsString out;
    for (char16_t c : text)
        out.append(static_cast<unsigned short>(c));
    return out;
}

std::u16string stored(PrezmoShapeController& shape)
{
    return shape.CopyText(0, shape.GetTextLength());
}

// The text box of slide 1 selected, its text replaced (without an undo
// step) by text whose character runs are given as (length, format) pairs.
PrezmoShapeController& boxWith(Loaded& loaded, const std::u16string& text,
                               const std::vector<std::pair<uint32_t, PptCharRun>>& runs = {})
{
    PZEngine::PZ_Object& box = *loaded.slide(0).GetChild(1);
    std::unique_ptr<PZEngine::ZV_PPT_RichText> rich(
        PZEngine::ZV_PPT_RichText::GetRichText(loaded.presentation(), loaded.slide(0), box));
    rich->ConvertFromString(units(text));
    rich->CreateDefaultParaAndCharRuns();
    uint32_t at = 0;
    for (const auto& run : runs)
    {
        rich->MergeCharProps(at, at + run.first, run.second);
        at += run.first;
    }
    rich->ApplyRichText(box);
    EXPECT_TRUE(loaded.controller->SelectObjectByShapeInd(1, false));
    return *loaded.controller->GetSelectedShapeController();
}

PptCharRun sized(uint16_t points)
{
    PptCharRun run;
    run.m_properties.m_size = points;
    run.m_properties.m_attributeMask = PptCharProperty::SizeDefined;
    return run;
}

PptCharRun bold(bool on)
{
    PptCharRun run;
    run.m_properties.setBold(on);
    return run;
}

PptCharRun coloured(uint32_t rgb, int32_t index = PptColor::Explicit)
{
    PptCharRun run;
    run.m_properties.m_colour.m_colour = CsColour(rgb);
    run.m_properties.m_colour.m_index = index;
    run.m_properties.m_attributeMask = PptCharProperty::ColourDefined;
    return run;
}

PptCharRun font(uint16_t index)
{
    PptCharRun run;
    run.m_properties.m_font = index;
    run.m_properties.m_attributeMask = PptCharProperty::FontDefined;
    return run;
}

TEST(ShapeText, EditingIsOneUndoStep)
{
    Loaded loaded;
    NotificationLog log;
    PrezmoShapeController& shape = boxWith(loaded, u"Hi");
    shape.StartTextEditing();
    EXPECT_TRUE(shape.IsTextEditing());
    EXPECT_EQ(3, shape.GetTextLength());
    EXPECT_EQ(u"Hi\u000B", stored(shape));
    shape.InsertChar(2, '!', nullptr);
    EXPECT_EQ(u"Hi!\u000B", stored(shape));
    EXPECT_EQ(0u, steps(loaded));
    EXPECT_TRUE(shape.IsTextDirty());
    shape.FinishTextEditing();
    EXPECT_EQ(1u, steps(loaded));
    EXPECT_EQ(u"Hi!", stored(shape));
    EXPECT_TRUE(loaded.controller->IsDirty());
    ASSERT_TRUE(loaded.controller->Undo());
    EXPECT_EQ(u"Hi", stored(shape));
    ASSERT_TRUE(loaded.controller->Redo());
    EXPECT_EQ(u"Hi!", stored(shape));
    EXPECT_EQ(1, log.count("TextEditModeChangedNotification:1"));
    EXPECT_EQ(1, log.count("TextEditModeChangedNotification:0"));

    // Without a change: no step, the document's flag as it was; the next
    // editing posts the text flag NO at its start and YES at its change.
    loaded.controller->SetDirty(false);
    log.names.clear();
    shape.StartTextEditing();
    shape.FinishTextEditing();
    EXPECT_EQ(1u, steps(loaded));
    EXPECT_FALSE(loaded.controller->IsDirty());
    EXPECT_EQ(u"Hi!", stored(shape));
    EXPECT_EQ((std::vector<std::string>{"DocumentIsDirtyNotification:0", "TextEditModeChangedNotification:1",
                                        "TextEditModeChangedNotification:0"}),
              log.names);
    log.names.clear();
    shape.StartTextEditing();
    shape.InsertChar(0, '>', nullptr);
    EXPECT_EQ((std::vector<std::string>{"TextEditModeChangedNotification:1", "DocumentIsDirtyNotification:1"}),
              log.names);
    shape.FinishTextEditing();
    EXPECT_EQ(u">Hi!", stored(shape));
    EXPECT_EQ(2u, steps(loaded));
}

// The slide selected again (which leaves the shape selection without
// finishing it) and then another shape, while the box's typing is still
// open: the step the editing records applies the screen's state, which
// names no shape and so deletes the box's controller while it records.
TEST(ShapeText, EditingFinishedByASelectionThatReplacesItsController)
{
    Loaded loaded;
    PrezmoShapeController& shape = boxWith(loaded, u"Hi");
    shape.StartTextEditing();
    shape.InsertChar(2, '!', nullptr);
    loaded.controller->SetSelectedSlideIndex(0, false);
    PZEngine::PZ_Object& box = *loaded.slide(0).GetChild(1);
    EXPECT_TRUE(loaded.controller->SelectObjectByShapeInd(0, false));
    EXPECT_EQ(0, loaded.controller->GetSelectedShapeIndex());
    EXPECT_EQ(1u, steps(loaded));
    std::unique_ptr<PZEngine::ZV_PPT_RichText> rich(
        PZEngine::ZV_PPT_RichText::GetRichText(loaded.presentation(), loaded.slide(0), box));
    EXPECT_EQ(3u, rich->GetLength());
}

// A slide-number field is plain text while editing and a field again when
// the editing changed nothing.
TEST(ShapeText, NumberFieldsComeBackAfterAnUnchangedEditing)
{
    Loaded loaded(ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/handouts.ppt");
    ASSERT_TRUE(loaded.controller->SelectObjectByShapeInd(0, false));
    PrezmoShapeController& shape = *loaded.controller->GetSelectedShapeController();
    std::vector<int> fields;
    std::vector<PZEngine::UrlInfoT> links;
    shape.GetRichText()->GetFields(fields, links);
    ASSERT_EQ(1u, fields.size());
    shape.StartTextEditing();
    shape.GetRichText()->GetFields(fields, links);
    EXPECT_TRUE(fields.empty());
    shape.FinishTextEditing();
    shape.GetRichText()->GetFields(fields, links);
    EXPECT_EQ(1u, fields.size());
    EXPECT_EQ(0u, steps(loaded));
    EXPECT_FALSE(loaded.controller->IsDirty());
}

// A slide-number field shown as its digits while editing is a field again
// when the editing ends, moved with the text typed and deleted before it;
// an edit of its digits leaves them as text.
TEST(ShapeText, NumberFieldsFollowTheEditedText)
{
    // "Sans text, page *, date ...": the field at 16, slide 1's digit while
    // editing.
    const struct
    {
        const char* what;
        int at, count;
        const char16_t* typed; // null: the range removed
        const char16_t* start;
        std::vector<int> fields;
    } rows[] = {
        {"typed at the start", 0, 0, u"New ", u"New Sans text, page *, date", {20}},
        {"typed just after the digits", 17, 0, u"x", u"Sans text, page *x, date", {16}},
        {"typed just before the digits", 16, 0, u"#", u"Sans text, page #*, date", {17}},
        {"the character before deleted", 16, 0, nullptr, u"Sans text, page*, date", {15}},
        {"a word before removed", 5, 6, nullptr, u"Sans page *, date", {10}},
        {"its digits deleted", 17, 0, nullptr, u"Sans text, page , date", {}},
        {"its digits replaced", 15, 3, u"Z", u"Sans text, pageZ date", {}},
        {"typed after it", 24, 0, u"d", u"Sans text, page *, date d1", {16}},
    };
    for (const auto& row : rows)
    {
        Loaded loaded(ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/handouts.ppt");
        ASSERT_TRUE(loaded.controller->SelectObjectByShapeInd(0, false));
        PrezmoShapeController& shape = *loaded.controller->GetSelectedShapeController();
        shape.StartTextEditing();
        ASSERT_EQ(u"Sans text, page 1, date", shape.CopyText(0, 23));
        if (row.typed)
            shape.InsertText(PzTextRange{row.at, row.count}, row.typed);
        else
            shape.RemoveChars(PzTextRange{row.at, row.count});
        shape.FinishTextEditing();
        const std::u16string start(row.start);
        EXPECT_EQ(start, shape.CopyText(0, int(start.size()))) << row.what;
        std::vector<int> fields;
        std::vector<PZEngine::UrlInfoT> links;
        shape.GetRichText()->GetFields(fields, links);
        EXPECT_EQ(row.fields, fields) << row.what;
        // The editing is one step; undone, the field is back where it was.
        EXPECT_EQ(1u, steps(loaded)) << row.what;
        PZEngine::PZ_Object& box = shape.GetShape();
        ASSERT_TRUE(loaded.controller->Undo());
        std::unique_ptr<PZEngine::ZV_PPT_RichText> undone(
            PZEngine::ZV_PPT_RichText::GetRichText(loaded.presentation(), loaded.slide(0), box));
        undone->GetFields(fields, links);
        EXPECT_EQ(std::vector<int>{16}, fields) << row.what;
    }
}

// The date, header and footer fields keep their characters through typing,
// deleting and pasting before them, and the undo of the editing puts them
// back; a field whose character goes is gone.
TEST(ShapeText, OtherFieldsFollowTheEditedText)
{
    const std::string all = "n16 d21 f26 g31 h39 r42";
    const struct
    {
        const char* what;
        int at, count;
        const char16_t* typed; // null: the range removed; u"|": the copy of 0 to 5 pasted
        std::string records;
    } rows[] = {
        {"typed at the start", 0, 0, u"New ", "n20 d25 f30 g35 h43 r46"},
        {"typed just before the date", 21, 0, u"#", "n16 d22 f27 g32 h40 r43"},
        {"typed just after the date", 22, 0, u"#", "n16 d21 f27 g32 h40 r43"},
        {"the character before the footer deleted", 26, 0, nullptr, "n16 d21 f25 g30 h38 r41"},
        {"a word before removed", 5, 6, nullptr, "n10 d15 f20 g25 h33 r36"},
        {"the date deleted", 22, 0, nullptr, "n16 f25 g30 h38 r41"},
        {"the footer and generic date replaced", 25, 7, u"Z", "n16 d21 h33 r36"},
        {"the slide number's digit replaced", 16, 1, u"xy", "d22 f27 g32 h40 r43"},
        {"the paragraph break removed", 32, 1, nullptr, "n16 d21 f26 g31 h38 r41"},
        {"pasted before the header", 38, 0, u"|", "n16 d21 f26 g31 h44 r47"},
        {"typed at the end", 60, 0, u"!", all},
    };
    for (const auto& row : rows)
    {
        Loaded loaded(ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/handouts.ppt");
        ASSERT_TRUE(loaded.controller->SelectObjectByShapeInd(0, false));
        PrezmoShapeController& shape = *loaded.controller->GetSelectedShapeController();
        addOtherFields(shape.GetShape());
        ASSERT_EQ(all, fieldRecords(shape.GetShape()));
        shape.StartTextEditing();
        // The slide number's digit stands for its '*' while editing.
        ASSERT_EQ(u"Sans text, page 1, d *", shape.CopyText(0, 22));
        if (row.typed && std::u16string(row.typed) == u"|")
            shape.InsertPptRichText(uint32_t(row.at), shape.Copy(PzTextRange{0, 5}).get());
        else if (row.typed)
            shape.InsertText(PzTextRange{row.at, row.count}, row.typed);
        else
            shape.RemoveChars(PzTextRange{row.at, row.count});
        shape.FinishTextEditing();
        EXPECT_EQ(row.records, fieldRecords(shape.GetShape())) << row.what;
        // Each field's record names a '*' of the text.
        const std::u16string text = stored(shape);
        for (size_t at = 0, from = 0; (from = row.records.find_first_of("dfghnr", at)) != std::string::npos;
             at = from + 1)
        {
            const size_t place = std::stoul(row.records.substr(from + 1));
            EXPECT_TRUE(place < text.size() && text[place] == u'*') << row.what << " " << row.records.substr(from);
        }
        EXPECT_EQ(1u, steps(loaded)) << row.what;
        ASSERT_TRUE(loaded.controller->Undo());
        EXPECT_EQ(all, fieldRecords(shape.GetShape())) << row.what;
        ASSERT_TRUE(loaded.controller->Redo());
        EXPECT_EQ(row.records, fieldRecords(shape.GetShape())) << row.what;
    }
}

// A text box without a style record keeps its slide-number, date, header
// and footer fields and its links through an editing, moved with the text
// typed before them as in a box with one.
TEST(ShapeText, FieldsAndLinksOfATextWithoutRunsFollowTheEditedText)
{
    auto links = [](PrezmoShapeController& shape) {
        std::vector<int> fields;
        std::vector<PZEngine::UrlInfoT> found;
        shape.GetRichText()->GetFields(fields, found);
        std::string out;
        for (const PZEngine::UrlInfoT& link : found)
            out += (out.empty() ? "" : ",") + std::to_string(link.m_id) + ":" + std::to_string(link.m_begin) + "-" +
                   std::to_string(link.m_end);
        return out;
    };
    for (bool styled : {true, false})
    {
        Loaded loaded(ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/handouts.ppt");
        ASSERT_TRUE(loaded.controller->SelectObjectByShapeInd(0, false));
        PrezmoShapeController& shape = *loaded.controller->GetSelectedShapeController();
        addOtherFields(shape.GetShape());
        if (!styled)
        {
            clientTextBox(shape.GetShape()).DeleteChild(PptStyleTextPropertyAtom::RecordType, 1);
            ASSERT_TRUE(loaded.controller->SelectObjectByShapeInd(0, false));
        }
        EXPECT_EQ("n16 d21 f26 g31 h39 r42", fieldRecords(shape.GetShape())) << styled;
        EXPECT_EQ("1:49-61", links(shape)) << styled;
        shape.StartTextEditing();
        ASSERT_EQ(u"Sans text, page 1, d *", shape.CopyText(0, 22)) << styled;
        shape.InsertText(PzTextRange{0, 0}, u"New ");
        shape.FinishTextEditing();
        EXPECT_EQ("n20 d25 f30 g35 h43 r46", fieldRecords(shape.GetShape())) << styled;
        EXPECT_EQ("1:53-65", links(shape)) << styled;
    }
}

// Typing and deleting in a text moves its links with the words they are on,
// and a link whose words are deleted goes, before and after the editing ends.
TEST(ShapeText, LinksFollowTheTypedText)
{
    // "Read the first page and the second page today": links over "the first
    // page" (5-19) and "the second page" (24-39).
    Loaded loaded(ZV_SOURCE_DIR "/formats/powerpoint/tests/data/hyperlinks.ppt");
    ASSERT_TRUE(loaded.controller->SelectObjectByShapeInd(0, false));
    PrezmoShapeController& shape = *loaded.controller->GetSelectedShapeController();
    auto ranges = [&shape] {
        std::vector<int> fields;
        std::vector<PZEngine::UrlInfoT> links;
        shape.GetRichText()->GetFields(fields, links);
        std::string out;
        for (const PZEngine::UrlInfoT& link : links)
            out += (out.empty() ? "" : ",") + std::to_string(link.m_begin) + "-" + std::to_string(link.m_end);
        return out;
    };
    ASSERT_EQ("5-19,24-39", ranges());
    shape.StartTextEditing();
    shape.InsertText(PzTextRange{0, 0}, u"Now ");
    EXPECT_EQ("9-23,28-43", ranges());
    shape.InsertText(PzTextRange{28, 15}, u"X");
    EXPECT_EQ("9-23", ranges());
    shape.FinishTextEditing();
    EXPECT_EQ("9-23", ranges());
    EXPECT_EQ(u"Now Read the first page and X today", shape.CopyText(0, 200));
}

TEST(ShapeText, CharacterOperations)
{
    Loaded loaded;
    PrezmoShapeController& shape = boxWith(loaded, u"Hello world");
    shape.StartTextEditing();
    const struct
    {
        PzTextRange range;
        std::u16string insert; // removal when empty
        std::u16string result;
    } rows[] = {
        {{0, 0}, u"", u"Hello world\u000B"},        // nothing
        {{5, 0}, u"", u"Hell world\u000B"},         // the character before 5
        {{4, 6}, u"", u"Hell\u000B"},              // up to the marker
        {{3, 1}, u"a\nb", u"Hela\rb\u000B"},        // line feeds become breaks
        {{0, 0}, u">", u">Hela\rb\u000B"},
    };
    for (const auto& row : rows)
    {
        if (row.insert.empty())
            shape.RemoveChars(row.range);
        else
            shape.InsertText(row.range, row.insert);
        EXPECT_EQ(row.result, stored(shape));
    }
    EXPECT_EQ(0u, steps(loaded));
    // Copies: the character before a caret; whole paragraphs get a break.
    EXPECT_EQ(u"H", shape.CopyText(1, 1));
    EXPECT_EQ(u"b\u000B", shape.CopyText(6, 50)); // only what lies inside
    boost::shared_ptr<PZEngine::ZV_PPT_RichText> caret = shape.Copy(PzTextRange{3, 0});
    ASSERT_TRUE(caret);
    EXPECT_EQ(1u, caret->GetLength());
    EXPECT_EQ('e', caret->GetSymbol(0));
    boost::shared_ptr<PZEngine::ZV_PPT_RichText> line = shape.Copy(PzTextRange{0, 5});
    ASSERT_TRUE(line);
    EXPECT_EQ(6u, line->GetLength());
    EXPECT_EQ(0x000A, line->GetSymbol(5));
    boost::shared_ptr<PZEngine::ZV_PPT_RichText> part = shape.Copy(PzTextRange{1, 3});
    EXPECT_EQ(3u, part->GetLength());
    EXPECT_FALSE(shape.Copy(PzTextRange{0, 0}));
    int first = 0, last = 0;
    shape.GetParaPosFromCharPos(6, first, last);
    EXPECT_EQ(6, first);
    shape.GetWordPosFromCharPos(2, first, last);
    EXPECT_EQ(1, first);
    shape.FinishTextEditing();
    EXPECT_EQ(u">Hela\rb", stored(shape));
    EXPECT_EQ(1u, steps(loaded));
}

TEST(ShapeText, BackwardDeleteAtTheEndKeepsTheFormatBefore)
{
    Loaded loaded;
    PrezmoShapeController& shape = boxWith(loaded, u"ab", {{1, bold(false)}, {1, bold(true)}});
    EXPECT_EQ(1, shape.IsBold(1, 1));
    shape.StartTextEditing();
    shape.RemoveChars(PzTextRange{2, 0});
    EXPECT_EQ(u"a\u000B", stored(shape));
    shape.InsertChar(1, 'c', nullptr);
    EXPECT_EQ(0, shape.IsBold(1, 1));
    // Bold over the last word while editing takes the marker along.
    shape.SetBold(0, 2, true);
    shape.InsertChar(2, 'd', nullptr);
    EXPECT_EQ(1, shape.IsBold(2, 1));
    EXPECT_EQ(0u, steps(loaded));
    shape.FinishTextEditing();
    EXPECT_EQ(u"acd", stored(shape));
    EXPECT_EQ(1u, steps(loaded));
}

TEST(ShapeText, AnchorChangedWhileEditingUndoneWithTheText)
{
    Loaded loaded;
    PrezmoShapeController& shape = boxWith(loaded, u"Hi");
    PZEngine::StyledTextable& text = *PZEngine::StyledTextable::queryForCapability(shape.GetShape());
    const ObjectOrNothing<int32_t> before = text.GetTextAnchor();
    shape.StartTextEditing();
    shape.SetSelectedTextRange(PzTextRange{0, 1});
    ASSERT_TRUE(shape.SetAlignment(2, 2));
    EXPECT_EQ(0u, steps(loaded));
    shape.FinishTextEditing();
    EXPECT_EQ(1u, steps(loaded));
    EXPECT_EQ(2, *text.GetTextAnchor().get());
    EXPECT_EQ(2, shape.GetHorizontalAlignment());
    ASSERT_TRUE(loaded.controller->Undo());
    EXPECT_EQ(before.hasValue(), text.GetTextAnchor().hasValue());
    EXPECT_NE(2, shape.GetHorizontalAlignment());
    // Outside editing: one step of its own for anchor and alignment.
    ASSERT_TRUE(shape.SetAlignment(4, 0));
    EXPECT_EQ(1, shape.GetHorizontalAlignment()); // centred anchors count as centred
    EXPECT_EQ(4, shape.GetVerticalAlignment());
    ASSERT_TRUE(loaded.controller->Undo());
    EXPECT_EQ(before.hasValue(), text.GetTextAnchor().hasValue());
}

TEST(ShapeText, MergedCharacterFormats)
{
    Loaded loaded;
    PrezmoShapeController& shape = boxWith(
        loaded, u"aabbccdd",
        {{2, sized(12)}, {2, sized(18)}, {2, coloured(0xFF0000)}, {2, coloured(0x0000FF)}});
    EXPECT_EQ(240u | 0x80000000u, shape.GetFontSize(0, 4));
    EXPECT_EQ(360u, shape.GetFontSize(2, 2));
    CsColour colour;
    EXPECT_FALSE(shape.GetTextColor(colour, 4, 4));
    ASSERT_TRUE(shape.GetTextColor(colour, 4, 2));
    EXPECT_EQ(255, colour.red);
    EXPECT_EQ(0, colour.blue);

    PrezmoShapeController& styled = boxWith(loaded, u"aabbcc", {{2, bold(true)}, {2, bold(false)}, {2, coloured(0, 4)}});
    EXPECT_EQ(1, styled.IsBold(0, 4));
    EXPECT_EQ(0, styled.IsBold(2, 2));
    // A scheme colour reads as the text's scheme gives it.
    const CsColour* fills = loaded.presentation().GetColorScheme(loaded.slide(0))->getSchemeColor(4);
    ASSERT_TRUE(styled.GetTextColor(colour, 4, 2));
    EXPECT_EQ(fills->red, colour.red);
    EXPECT_EQ(fills->green, colour.green);
    EXPECT_EQ(fills->blue, colour.blue);

    ASSERT_LE(2u, loaded.presentation().FontTable().FontCount());
    PrezmoShapeController& fonts = boxWith(loaded, u"aabb", {{2, font(0)}, {2, font(1)}});
    EXPECT_EQ(u"", fonts.GetFontName(0, 4));
    EXPECT_FALSE(fonts.GetFontName(0, 2).empty());
}

TEST(ShapeText, CharacterSetters)
{
    Loaded loaded;
    PrezmoShapeController& shape = boxWith(loaded, u"word");
    // A bare caret bolds the one character after it; one step each.
    ASSERT_TRUE(shape.SetBold(1, 0, true));
    EXPECT_EQ(1, shape.IsBold(1, 1));
    EXPECT_EQ(0, shape.IsBold(0, 1));
    EXPECT_EQ(0, shape.IsBold(2, 1));
    EXPECT_EQ(1u, steps(loaded));
    ASSERT_TRUE(shape.SetItalic(0, -1, true));
    EXPECT_EQ(1, shape.IsItalic(0, -1));
    ASSERT_TRUE(shape.SetUnderline(0, 2, true));
    EXPECT_EQ(1, shape.IsUnderline(0, 2));
    ASSERT_TRUE(shape.SetFontColor(CsColour(0x00FF00), 0, -1));
    CsColour colour;
    ASSERT_TRUE(shape.GetTextColor(colour, 0, -1));
    EXPECT_EQ(255, colour.green);
    EXPECT_EQ(4u, steps(loaded));
    // Nothing to set: nothing recorded.
    EXPECT_FALSE(shape.SetFont(u"", 0, 0, -1));
    EXPECT_FALSE(shape.SetFont(u"", 19, 0, -1));
    EXPECT_EQ(4u, steps(loaded));
    // A size alone, then a font the presentation lacks: added and used.
    ASSERT_TRUE(shape.SetFont(u"", 480, 0, -1));
    EXPECT_EQ(480u, shape.GetFontSize(0, -1));
    const uint32_t fonts = loaded.presentation().FontTable().FontCount();
    ASSERT_TRUE(shape.SetFont(u"Zelvane Sans", 0, 0, -1));
    EXPECT_EQ(fonts + 1, loaded.presentation().FontTable().FontCount());
    EXPECT_EQ(u"Zelvane Sans", shape.GetFontName(0, -1));
    EXPECT_EQ(480u, shape.GetFontSize(0, -1));
    // The same name again is found, not added.
    ASSERT_TRUE(shape.SetFont(u"Zelvane Sans", 240, 0, 2));
    EXPECT_EQ(fonts + 1, loaded.presentation().FontTable().FontCount());
    EXPECT_EQ(240u | 0x80000000u, shape.GetFontSize(0, -1));
    EXPECT_EQ(7u, steps(loaded));
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(loaded.controller->Undo());
    EXPECT_EQ(0, shape.IsBold(1, 1));
    EXPECT_EQ(0, shape.IsItalic(0, -1));
}

// Paragraph runs of the text box, given as (length, bulleted, left margin,
// first-line indent).
void paragraphs(Loaded& loaded, const std::u16string& text,
                const std::vector<std::tuple<uint32_t, bool, int16_t, int16_t>>& runs)
{
    PrezmoShapeController& shape = boxWith(loaded, text);
    boost::shared_ptr<PZEngine::ZV_PPT_RichText> rich = shape.GetRichText();
    uint32_t at = 0;
    for (const auto& run : runs)
    {
        PptParaRun para;
        para.m_properties.m_mask =
            PptParaProperty::HasBullet | PptParaProperty::LeftMarginDefined | PptParaProperty::IndentDefined;
        para.m_properties.m_bulletFlags = std::get<1>(run) ? 1 : 0;
        para.m_properties.m_leftMargin = std::get<2>(run);
        para.m_properties.m_indent = std::get<3>(run);
        rich->MergeParaProps(at, at + std::get<0>(run), para);
        at += std::get<0>(run);
    }
    rich->ApplyRichText(shape.GetShape());
}

bool bulleted(PrezmoShapeController& shape, int position)
{
    boost::shared_ptr<PZEngine::ZV_PPT_RichText> rich = shape.GetRichText();
    PptParaProperty property;
    shape.GetMergedParaRun(*rich, property, position, 1);
    return (property.m_mask & PptParaProperty::HasBullet) && (property.m_bulletFlags & 1);
}

TEST(ShapeText, Bullets)
{
    const struct
    {
        bool first, second;
        bool after; // both paragraphs afterwards
    } rows[] = {{false, true, false}, {true, false, true}, {true, true, false}, {false, false, true}};
    for (const auto& row : rows)
    {
        Loaded loaded;
        paragraphs(loaded, u"one\rtwo", {{4, row.first, 0, 0}, {3, row.second, 0, 0}});
        PrezmoShapeController& shape = *loaded.controller->GetSelectedShapeController();
        shape.BulletAction();
        EXPECT_EQ(row.after, bulleted(shape, 0)) << row.first << row.second;
        EXPECT_EQ(row.after, bulleted(shape, 5)) << row.first << row.second;
        EXPECT_EQ(1u, steps(loaded));
    }
}

TEST(ShapeText, IndentSteps)
{
    const struct
    {
        bool firstLine, increase;
        int16_t left, indent;
        bool stored;
        int16_t leftAfter, indentAfter;
    } rows[] = {
        {false, true, 1150, 1150, true, 1200, 1200}, // from 1000 up a step, the first line along
        {false, true, 1200, 1200, false, 0, 0},      // at the limit: nothing stored
        {false, true, 0, 0, true, 200, 200},
        {false, false, 400, 600, true, 200, 400},
        {false, false, 0, 0, false, 0, 0},
        {true, true, 200, 200, true, 200, 400},
        {true, true, 200, 1200, false, 0, 0},        // 1000 beyond the left margin
        {true, false, 0, 0, false, 0, 0},            // first line at 0: nothing
        {true, false, 400, 600, true, 400, 400},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.left) + " " + std::to_string(row.indent));
        Loaded loaded;
        paragraphs(loaded, u"text", {{4, false, row.left, row.indent}});
        PrezmoShapeController& shape = *loaded.controller->GetSelectedShapeController();
        shape.ChangeParagraphIndents(row.firstLine, row.increase);
        EXPECT_EQ(row.stored ? 1u : 0u, steps(loaded));
        if (!row.stored)
            continue;
        boost::shared_ptr<PZEngine::ZV_PPT_RichText> rich = shape.GetRichText();
        PptParaProperty property;
        rich->MergeParaProperty(property, 0);
        EXPECT_EQ(row.leftAfter, property.m_leftMargin);
        EXPECT_EQ(row.indentAfter, property.m_indent);
    }
}

} // namespace shape_text_test
