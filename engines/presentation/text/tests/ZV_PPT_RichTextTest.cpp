// The presentation rich text: lengths and the terminator, inserts, runs
// adopted from a style record and written back into one, copies, and a
// shape's text taken with the master's defaults and stored back.
#include "engines/presentation/text/ZV_PPT_RichText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/GenericObject.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "foundation/geometry/CsColour.h"

namespace zv_ppt_rich_text_test {

using namespace ORX::PZEngine;
using ORX::Smart_ptr;

namespace {

// Widens an 8-bit literal. Each call returns a new string, so one row's text can be handed to
// several calls.
CsString wide(const std::string& s)
{
    CsString out;
    out.append(s.c_str());
    return out;
}

// Keeps the low byte of each unit, so it suits texts of plain ASCII. A unit such as 0x201C has to
// be compared in the buffer itself.
std::string narrow(const CsString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        out += static_cast<char>(s.m_pBuffer[i]);
    return out;
}

std::string textOf(const ZV_PPT_RichText& t)
{
    std::string out;
    for (uint16_t u : t.GetText())
        out += static_cast<char>(u);
    return out;
}

// A style record with paragraph and character runs of the lengths and a
// text length.
PptStyleTextPropertyAtom* styleRecord(const std::vector<uint32_t>& lengths, uint16_t textLength)
{
    // The caller takes the new record: most tests hold it in a unique_ptr, while the outline text
    // below takes it into its list.
    PptStyleTextPropertyAtom* style = new PptStyleTextPropertyAtom;
    for (uint32_t length : lengths)
    {
        // One length makes both a paragraph run and a character run, so a single expected string
        // can serve for both lists.
        PptParaRun para;
        para.m_length = length;
        style->addParaRun(para);
        PptCharRun chars;
        chars.m_length = length;
        // Bold marks the character run, so a test can see that the properties came along and not
        // just the length.
        chars.m_properties.setBold(true);
        style->addCharRun(chars);
    }
    // Set apart from the run lengths, so the two may disagree on purpose, as with runs of 3 and 3
    // for a text length of 5.
    style->m_textLength = textLength;
    return style;
}

std::string paraLengths(const ZV_PPT_RichText& t)
{
    std::string out;
    for (uint32_t i = 0; i < t.GetParaRunCount(); ++i)
        out += (i ? "," : "") + std::to_string(t.GetParaRunByInd(i)->m_length);
    return out;
}

std::string charLengths(const ZV_PPT_RichText& t)
{
    std::string out;
    for (uint32_t i = 0; i < t.GetCharRunCount(); ++i)
        out += (i ? "," : "") + std::to_string(t.GetCharRunByInd(i)->m_length);
    return out;
}

// Paragraph lengths, a slash, character lengths, then the record's text length. Runs of 2 and 3 in
// both lists with a text length of 4 read "2,3/2,3 L4".
std::string recordLengths(const PptStyleTextPropertyAtom& style)
{
    std::string out;
    for (uint32_t i = 0; i < style.getParaRunCount(); ++i)
        out += (i ? "," : "") + std::to_string(style.getParaRun(i).m_length);
    out += "/";
    for (uint32_t i = 0; i < style.getCharRunCount(); ++i)
        out += (i ? "," : "") + std::to_string(style.getCharRun(i).m_length);
    return out + " L" + std::to_string(style.m_textLength);
}

const PptColorSchemeAtom kScheme;

} // namespace

TEST(ZV_PPT_RichTextTest, RunsOfAStyleRecordAreFittedToItsTextLength)
{
    struct Row
    {
        std::vector<uint32_t> runs;
        uint16_t textLength;
        // Runs are taken in order until the text length is used up. With 3, 3 and length 5 the
        // second is cut to 2; with 3, 1 and length 3 the second is dropped; with 2, 2 and length 5
        // the last is stretched to 3. Length 0 still keeps one run of length 1, provided the
        // record has a run at all.
        std::string fitted;
    } rows[] = {
        {{3, 3}, 5, "3,2"},       {{3, 1}, 3, "3"},         {{2, 2}, 5, "2,3"},
        {{1}, 0, "1"},            {{4}, 4, "4"},            {{5, 5}, 3, "3"},
        {{1}, 10, "10"},          {{2, 2}, 0, "1"},         {{}, 0, ""},
        {{40001}, 40000, "40000"}, // a text length above 32767 counts unsigned
    };
    for (const Row& row : rows)
    {
        std::unique_ptr<PptStyleTextPropertyAtom> style(styleRecord(row.runs, row.textLength));
        // The text itself stays empty here. The runs are fitted to the text length in the record,
        // not to the units the object holds.
        ZV_PPT_RichText text;
        text.ApplyParaFormat(0, *style, kScheme, static_cast<TTextMode>(0));
        text.ApplyCharFormat(0, *style, PZ_FontTable(), kScheme, static_cast<TTextMode>(0));
        EXPECT_EQ(row.fitted, paraLengths(text)) << row.fitted;
        EXPECT_EQ(row.fitted, charLengths(text)) << row.fitted;
        // Copies: changing the text's runs leaves the record's alone.
        if (text.GetCharRunCount() > 0)
        {
            EXPECT_TRUE(text.GetCharRunByInd(0)->m_properties.m_style & PptCharProperty::Bold);
            // Written through the text's own run. If the run were shared with the record, the
            // record would show 99 as well.
            text.GetCharRunByInd(0)->m_length = 99;
            EXPECT_NE(99u, style->getCharRun(0).m_length);
        }
    }
}

TEST(ZV_PPT_RichTextTest, MergingWritesTheTextAndRunsCoveringOneMore)
{
    struct Row
    {
        std::string text;
        std::vector<uint32_t> runs; // empty: no runs at all
        // Trace of the first row: runs 2, 2 cover the four units, and the last of each list is
        // written as 3 to take in the terminator, while L4 leaves the terminator out. For the
        // empty text the placeholder run of 1 already covers it, so nothing is added.
        std::string record;         // "" for null
    } rows[] = {
        {"abcd", {2, 2}, "2,3/2,3 L4"},
        {"", {1}, "1/1 L0"},
        {"abc", {}, ""},
    };
    for (const Row& row : rows)
    {
        ZV_PPT_RichText text;
        text.Insert(0, wide(row.text));
        // With no run lengths the record has empty run lists, so the text ends up without runs and
        // the merge returns null.
        std::unique_ptr<PptStyleTextPropertyAtom> style(styleRecord(row.runs, static_cast<uint16_t>(row.text.size())));
        text.ApplyParaFormat(0, *style, kScheme, static_cast<TTextMode>(0));
        text.ApplyCharFormat(0, *style, PZ_FontTable(), kScheme, static_cast<TTextMode>(0));
        PptTextCharsAtom chars;
        // Filled beforehand to show that merging replaces the atom's text and does not append to
        // it.
        chars.m_text = wide("old text");
        std::unique_ptr<PptStyleTextPropertyAtom> written(text.MergeTextChanges(chars, PZ_FontTable(), kScheme, false));
        EXPECT_EQ(row.text, narrow(chars.m_text));
        EXPECT_EQ(row.record, written ? recordLengths(*written) : "") << row.text;

        PptTextBytesAtom bytes;
        // The same text is merged a second time, into the 8-bit atom. The returned record is held
        // so that it is released; the checks below look at the atom alone.
        std::unique_ptr<PptStyleTextPropertyAtom> again(text.MergeTextChanges(bytes, PZ_FontTable(), kScheme, false));
        // The atom may give null for an empty text, which counts here as the empty string.
        EXPECT_EQ(row.text, bytes.getText() ? std::string(bytes.getText()) : "");
        EXPECT_EQ(static_cast<int32_t>(row.text.size()), bytes.getDataLength());
    }
    EXPECT_FALSE(ZV_PPT_RichText().CanUsePptTextBytesAtom());
}

TEST(ZV_PPT_RichTextTest, LengthsInsertsAndPlainText)
{
    ZV_PPT_RichText text;
    EXPECT_EQ(0u, text.DocumentLength());
    EXPECT_TRUE(text.IsRichTextEmpty());
    text.ConvertFromString(wide("ab"));
    EXPECT_EQ("ab", textOf(text));
    // Plain text brings no runs with it. They come from a style record or from
    // CreateDefaultParaAndCharRuns.
    EXPECT_EQ(0u, text.GetParaRunCount() + text.GetCharRunCount());
    // Without a position the text goes in front of the last unit, the
    // terminator; 8-bit text is read in code page 1252.
    text.Insert(wide("\v"));
    // Trace: "ab" becomes a, 0x0B, b and then a, 0x0B, 0x201C, b. Each insert lands before the b,
    // which counts as the terminator although it is an ordinary letter here.
    text.Insert("\x93");
    ASSERT_EQ(4u, text.GetLength());
    EXPECT_EQ('a', text.GetSymbol(0));
    EXPECT_EQ(0x0B, text.GetSymbol(1));
    EXPECT_EQ(0x201C, text.GetSymbol(2));
    EXPECT_EQ('b', text.GetSymbol(3));
    // DocumentLength leaves out the last unit and RawDocumentLength counts it, hence 3 and 4 for
    // the same four units.
    EXPECT_EQ(3u, text.DocumentLength());
    EXPECT_EQ(4u, text.RawDocumentLength());
    EXPECT_EQ(0u, text.LdDocumentLength());
    CsString plain;
    text.ConvertToString(plain);
    // The conversion also stops before the last unit, so the b is missing from the plain text.
    ASSERT_EQ(3u, plain.m_ulCount);
    EXPECT_EQ(0x201C, plain.m_pBuffer[2]);

    ZV_PPT_RichText five;
    five.Insert(0, wide("abcde"));
    // Valid positions run from 0 to the length, 5 here. Position 7, position -1 and an empty
    // string each leave the text as it was.
    five.Insert(7, wide("x"));
    five.Insert(-1, wide("x"));
    five.Insert(2, CsString());
    EXPECT_EQ("abcde", textOf(five));
    // The length itself is a valid position and appends.
    five.Insert(5, wide("x"));
    EXPECT_EQ("abcdex", textOf(five));
    EXPECT_EQ(0u, five.GetParaRunCount());
    five.CreateDefaultParaAndCharRuns();
    EXPECT_EQ("6", paraLengths(five));
    EXPECT_EQ("6", charLengths(five));

    ZV_PPT_RichText empty;
    // A text without units gets runs of length 1, and having runs is enough for it to count as not
    // empty.
    empty.CreateDefaultParaAndCharRuns();
    EXPECT_EQ("1", paraLengths(empty));
    EXPECT_FALSE(empty.IsRichTextEmpty());
}

TEST(ZV_PPT_RichTextTest, CopiesResetsAndFields)
{
    PZ_Presentation presentation;
    Smart_ptr<PZ_Slide> slide(PZ_Slide::NewL());
    ZV_PPT_RichText text;
    // Sets the slide and the default runs that are looked for further down. The copy does not take
    // them over, but Reset keeps them.
    text.SetDefaults(presentation, *slide, PptTextType_body);
    text.Insert(0, wide("abc"));
    text.CreateDefaultParaAndCharRuns();
    UrlInfoT link;
    link.m_id = 4;
    link.m_end = 2;
    text.InsertUrlFields({link}, 0);
    text.InsertSlideNumberFields({1}, 7, 0);
    EXPECT_EQ(7, text.GetSlideNumber());

    std::unique_ptr<ZV_PPT_RichText> copy(static_cast<ZV_PPT_RichText*>(text.Clone()));
    EXPECT_EQ("abc", textOf(*copy));
    EXPECT_EQ("3", paraLengths(*copy));
    // Different addresses: the copy has runs of its own, so editing one text cannot change the
    // formatting of the other.
    EXPECT_NE(text.GetCharRunByInd(0), copy->GetCharRunByInd(0));
    std::vector<int> numbers;
    std::vector<UrlInfoT> links;
    copy->GetFields(numbers, links);
    EXPECT_EQ(std::vector<int>{1}, numbers);
    ASSERT_EQ(1u, links.size());
    EXPECT_EQ(4, links[0].m_id);
    // No context, no defaults, slide number 1.
    EXPECT_EQ(nullptr, copy->GetSlide());
    EXPECT_EQ(nullptr, copy->GetDefCharRun().get());
    EXPECT_EQ(1, copy->GetSlideNumber());
    EXPECT_EQ(CsColour(0u), copy->GetSchemableColor(2));
    EXPECT_EQ(0u, copy->GetFontName(0).m_ulCount);

    std::unique_ptr<ZV_PPT_RichText> fresh(static_cast<ZV_PPT_RichText*>(text.CreateNew()));
    EXPECT_TRUE(fresh->IsRichTextEmpty());
    EXPECT_EQ(1, fresh->GetSlideNumber());

    // Drops the content but keeps the slide, the defaults, the slide number and the fields, so the
    // object can be filled again in the same context.
    text.Reset();
    EXPECT_TRUE(text.IsRichTextEmpty());
    EXPECT_EQ(slide.get(), text.GetSlide());
    EXPECT_NE(nullptr, text.GetDefParaRun().get());
    EXPECT_EQ(7, text.GetSlideNumber());
    // Both vectors still hold the copy's fields from above. A size of 1 therefore also shows that
    // GetFields replaces what it is given.
    text.GetFields(numbers, links);
    EXPECT_EQ(1u, links.size());
}

TEST(ZV_PPT_RichTextTest, AShapesTextTravelsWithTheMastersDefaultsAndBack)
{
    // A master (id 9) whose body style is 32 points at level 0; a slide on
    // it whose placeholder refers to outline text 1.
    PZ_Presentation presentation;
    Smart_ptr<PZ_MasterSlide> master(PZ_MasterSlide::NewL());
    master->SetSlideId(9);
    master->SetSlideAtom(new PptSlideAtom);
    PptTxMasterStyleAtom* body = new PptTxMasterStyleAtom(EshHeader(0, 1, PptTxMasterStyleAtom::RecordType, 0, 0));
    PptCharProperty size;
    size.m_size = 32;
    // Marks the size as present in the property, as the mask tells set values from unset ones.
    size.m_attributeMask = PptCharProperty::SizeDefined;
    body->addLevel(PptParaProperty(), size);
    body->m_levelCount = 1;
    master->AppendTxStyle(body);
    presentation.appendMasterSlide(master);

    Smart_ptr<PZ_Slide> slide(PZ_Slide::NewL());
    PptSlideAtom* atom = new PptSlideAtom;
    // Matches the id given to the master above. This is how the slide's text finds the master's
    // body style.
    atom->m_masterId = 9;
    slide->SetSlideAtom(atom);
    slide->SetPersistRef(4);
    presentation.appendSlide(slide);
    PptTextOnSlide* list = new PptTextOnSlide;
    // The list's layout matters at the end: index 0 is this atom, 1 to 3 are header, characters
    // and style of the title, and 4 to 6 those of the body.
    list->push_back(new PptSlidePersistAtom);
    for (int k = 0; k < 2; ++k)
    {
        PptTextHeaderAtom* header = new PptTextHeaderAtom;
        header->m_textType = k;
        list->push_back(header);
        PptTextCharsAtom* chars = new PptTextCharsAtom;
        chars->m_text = wide(k ? "Body" : "Title");
        list->push_back(chars);
        // The runs are one longer than the text, 6 for "Title" and 5 for "Body", to cover the
        // terminator that the text length leaves out.
        list->push_back(styleRecord({k ? 5u : 6u}, k ? 4 : 5));
    }
    slide->SetOutlineText(list);
    // Counts texts, not records: two texts, though the list holds seven entries.
    slide->SetOutlineTextCount(2);
    ClosedAutoShape* shape = new ClosedAutoShape(*new EshShape);
    GenericObject* box = new GenericObject(*new PptEshClientTextBox);
    PptOutlineTextRefAtom* reference = new PptOutlineTextRefAtom;
    // Counted from zero, so 1 picks the second text, "Body".
    reference->m_index = 1;
    box->AppendChild(*new GenericObject(*reference));
    shape->AppendChild(*box);
    slide->AppendChild(*shape);

    std::unique_ptr<ZV_PPT_RichText> text(ZV_PPT_RichText::GetRichText(presentation, *slide, *shape));
    EXPECT_EQ("Body", textOf(*text));
    // The record's run of 5 is fitted to the text length 4 on reading. Writing back adds the one
    // again.
    EXPECT_EQ("4", charLengths(*text));
    EXPECT_EQ(PptTextType_body, text->GetTextType());
    ASSERT_NE(nullptr, text->GetDefCharRun().get());
    EXPECT_EQ(32, text->GetDefCharRun()->m_properties.m_size);
    // Compares addresses: the text refers to the presentation's own font table and not to a copy.
    EXPECT_EQ(&presentation.FontTable(), text->GetFontTable());

    // Back unchanged: the outline text's records are as they were.
    text->ApplyRichText(*shape);
    // Index 6 is the style record of the body text and index 5, read below, its characters.
    const PptStyleTextPropertyAtom* style = dynamic_cast<const PptStyleTextPropertyAtom*>((*list)[6]);
    ASSERT_NE(nullptr, style);
    EXPECT_EQ("5/5 L4", recordLengths(*style));
    EXPECT_EQ("Body", narrow(dynamic_cast<const PptTextCharsAtom*>((*list)[5])->m_text));

    // An object without any text capability gives an empty text.
    GenericObject other(*new PptTextHeaderAtom);
    std::unique_ptr<ZV_PPT_RichText> none(ZV_PPT_RichText::GetRichText(presentation, *slide, other));
    EXPECT_TRUE(none->IsRichTextEmpty());
    // The slide was passed in, yet the empty result is not tied to it.
    EXPECT_EQ(nullptr, none->GetSlide());
}

} // namespace zv_ppt_rich_text_test
