// The slide's outline texts: reading them into a rich text, writing a rich
// text back into their records, the placeholder links, the post-construction
// queue and the comments moved out of the binary tag. Outline lists are built
// here record by record; a recording rich text shows what reading calls.
#include "engines/presentation/model/PZ_Slide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/Postconstructable.h"
#include "engines/presentation/model/tests/RecordingRichText.h"
#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "formats/powerpoint/PptObjectContainer.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "formats/powerpoint/PptTextRulerAtom.h"
#include "formats/powerpoint/PptTextSpecInfoAtom.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace pz_slide_outline_test {

using namespace ORX::PZEngine;
using namespace outlinetest;
using ORX::Smart_ptr;

namespace {

const TTextMode kEditor = static_cast<TTextMode>(0);

// One record of an outline list, written as the tests describe lists:
// "H0" header of type 0, "T:abc" characters, "B:abc" bytes, "S" style, "I3"
// special info with three runs, "N5" slide number at 5, "L7" hyperlink
// container for id 7, "R2-4" its range record, "L-" an empty hyperlink
// container, "X" a ruler (left alone).
EshObject* record(const std::string& d)
{
    if (d[0] != 'L')
        return makeTextRecord(d);
    PptObjectContainer* link = new PptObjectContainer(0x0FF2);
    if (d != "L-")
    {
        PptInteractiveInfoAtom* action = new PptInteractiveInfoAtom;
        action->m_hyperlinkIdRef = static_cast<uint32_t>(std::stoi(d.substr(1)));
        link->addChild(action);
    }
    return link;
}

// A persist record (text count given) followed by the described records.
PptTextOnSlide* outlineList(const std::vector<std::string>& records, int32_t textCount = 0)
{
    PptTextOnSlide* list = new PptTextOnSlide;
    PptSlidePersistAtom* persist = new PptSlidePersistAtom;
    persist->m_textCount = textCount;
    list->push_back(persist);
    for (const std::string& d : records)
        list->push_back(record(d));
    return list;
}

// The list in the same notation ("P" for the persist record).
std::string describe(const PptTextOnSlide& list)
{
    std::string out;
    for (uint32_t i = 0; i < list.m_count; ++i)
    {
        const EshObject* r = list.m_vector[i];
        std::string d;
        if (auto link = dynamic_cast<const PptObjectContainer*>(r))
            d = link->getNumChildren() ? "L" + std::to_string(static_cast<const PptInteractiveInfoAtom*>(
                                                                  link->getChild(0))->m_hyperlinkIdRef)
                                       : "L-";
        else
            d = describeTextRecord(r);
        out += (out.empty() ? "" : " ") + d;
    }
    return out;
}

// A placeholder shape whose text box refers to outline text index.
ClosedAutoShape* placeholder(int32_t index)
{
    ClosedAutoShape* shape = new ClosedAutoShape(*new EshShape);
    GenericObject* box = new GenericObject(*new PptEshClientTextBox);
    PptOutlineTextRefAtom* reference = new PptOutlineTextRefAtom;
    reference->m_index = index;
    box->AppendChild(*new GenericObject(*reference));
    shape->AppendChild(*box);
    return shape;
}

struct Fixture
{
    Fixture()
    {
        slide = PZ_Slide::NewL();
        slide->SetPersistRef(7);
        presentation.appendSlide(Smart_ptr<PZ_Slide>(PZ_Slide::NewL()));
        presentation.appendSlide(slide);
        presentation.Slide(0)->SetPersistRef(3);
        presentation.UrlTable()[7] = PZ_Url(wide("shown"), wide("http://a.example/"));
    }
    std::string read(uint32_t index, int mode = 0, const std::string& before = "")
    {
        RecordingRichText text;
        text.m_text = wide(before);
        slide->appendOutline(index, text, presentation, static_cast<TTextMode>(mode));
        return text.take();
    }
    PZ_Presentation presentation;
    Smart_ptr<PZ_Slide> slide;
};

} // namespace

TEST(PZ_SlideOutlineTest, ReadingTakesOnlyTheRecordsOfItsOutlineText)
{
    Fixture f;
    f.slide->SetOutlineText(outlineList({"H0", "T:title", "S", "H1", "T:body", "X", "S", "N3", "N1", "L7", "R0-2",
                                         "L9", "R1-3", "L-", "R0-1", "L7", "X", "H4", "B:other", "S"}));
    struct Row
    {
        uint32_t index;
        const char* before;
        const char* log;
    } rows[] = {
        {0, "", "Insert(title); Para(0,0); Char(0,0); Urls(@0); Numbers(#2 @0)"},
        // Positions count from what the rich text held; only a hyperlink
        // container holding its action and followed by its range counts, and
        // only with an id the presentation knows.
        {1, "ab", "Insert(body); Para(2,0); Char(2,0); Urls(7:0-2:http://a.example/ @2); Numbers(3 1 #2 @2)"},
        {2, "", "Insert8(other); Para(0,0); Char(0,0); Urls(@0); Numbers(#2 @0)"},
        {3, "", "Urls(@0); Numbers(#2 @0)"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.log, f.read(row.index, 0, row.before)) << row.index;

    // The formatting hook runs for the title in mode 2 and for the others in
    // mode 1, at the position of the last text record.
    struct Hook
    {
        int mode;
        uint32_t index;
        const char* adjust;
    } hooks[] = {{2, 0, "Adjust(0,title)"}, {2, 1, ""}, {1, 1, "Adjust(0,body)"}, {1, 0, ""}, {0, 0, ""}};
    for (const Hook& h : hooks)
    {
        const std::string log = f.read(h.index, h.mode);
        const std::string::size_type at = log.find("Adjust");
        EXPECT_EQ(h.adjust, at == std::string::npos ? "" : log.substr(at)) << h.mode << " " << h.index;
    }

    // Without headers, or without a list, there is nothing to read.
    f.slide->SetOutlineText(outlineList({"T:stray", "S"}));
    EXPECT_EQ("Urls(@0); Numbers(#2 @0)", f.read(0));
    f.slide->SetOutlineText(nullptr);
    EXPECT_EQ("", f.read(0));
}

TEST(PZ_SlideOutlineTest, WritingReplacesTheRecordsOfOneOutlineText)
{
    struct Row
    {
        const char* name;
        std::vector<std::string> before;
        int32_t textCount;
        int index;
        const char* text; // null: an empty rich text
        bool bytesAllowed;
        int styleRuns;
        std::vector<int> numbers;
        const char* after;
    } rows[] = {
        {"empty text removes text, style, special info, fields and links, keeps the header",
         {"H0", "T:old", "S", "I2", "N1", "L7", "R1-2", "H1", "T:x"}, 2, 0, nullptr, true, 1, {},
         "P2 H0 H1 T:x"},
        {"bytes become characters when the text needs them",
         {"H0", "B:old", "S", "I1"}, 1, 0, "new", false, 2, {}, "P1 H0 T:new S2 I4"},
        {"bytes stay bytes when the text allows them", {"H0", "B:old"}, 1, 0, "new", true, 1, {}, "P1 H0 B:new S1"},
        {"a slide number goes into its own outline text",
         {"H0", "T:a", "H1", "T:b", "N0"}, 2, 0, "new", true, 1, {2}, "P2 H0 T:new S1 N2 H1 T:b N0"},
        {"slide numbers replace the old ones where the first stood, past the text too",
         {"H0", "T:a", "N1", "S", "N4"}, 1, 0, "abc", true, -1, {0, 2, 99}, "P1 H0 T:abc N0 N2 N99"},
        {"special info becomes one run over the text and its terminator",
         {"H0", "T:a", "S", "I3"}, 1, 0, "four", true, 1, {}, "P1 H0 T:four S1 I5"},
        {"no runs: the old style record goes", {"H1", "T:a", "X", "S"}, 1, 0, "b", true, -1, {}, "P1 H1 T:b X"},
        {"a missing text record is made after the header",
         {"H0", "S", "I1"}, 1, 0, "hi", true, 1, {}, "P1 H0 T:hi S1 I3"},
        {"the first header of a list is a title", {}, 0, 0, "t", true, 1, {}, "P1 H0 T:t S1"},
        {"a further header is a body", {"H0", "T:a"}, 1, 1, "b", true, 1, {}, "P2 H0 T:a H1 T:b S1"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Fixture f;
        f.slide->SetOutlineText(outlineList(row.before, row.textCount));
        RecordingRichText text;
        text.m_empty = row.text == nullptr;
        text.m_text = wide(row.text ? row.text : "");
        text.m_bytesAllowed = row.bytesAllowed;
        text.m_styleRuns = row.styleRuns;
        text.m_slideNumbers = row.numbers;
        f.slide->setOutline(row.index, text, f.presentation);
        EXPECT_EQ(row.after, describe(*f.slide->GetOutlineText()));
    }
}

TEST(PZ_SlideOutlineTest, HyperlinkRangesFollowTheTextsLinks)
{
    Fixture f;
    f.slide->SetOutlineText(outlineList({"H0", "T:a", "L7", "R1-2", "L9", "R3-4", "H1", "L7", "R5-6"}, 2));
    RecordingRichText text;
    text.m_text = wide("abcdef");
    text.m_links = {UrlInfoT{7, 2, 5, CsString()}};
    f.slide->setOutline(0, text, f.presentation);
    // A link the text no longer has goes with its records; the other outline
    // text stays.
    EXPECT_EQ("P2 H0 T:abcdef S1 L7 R2-5 H1 L7 R5-6", describe(*f.slide->GetOutlineText()));

    // A pasted link to an address the table has (under another id or none)
    // gets a pair of its own to that hyperlink at the end of its outline
    // text.
    text.m_links = {UrlInfoT{7, 2, 5, CsString()}, UrlInfoT{0, 0, 1, wide("http://a.example/")}};
    f.slide->setOutline(0, text, f.presentation);
    EXPECT_EQ("P2 H0 T:abcdef S1 L7 R2-5 L7 R0-1 H1 L7 R5-6", describe(*f.slide->GetOutlineText()));
    text.m_links = {UrlInfoT{7, 2, 5, CsString()}};
    f.slide->setOutline(0, text, f.presentation);

    // Bad calls change nothing or are refused.
    f.slide->SetUrlAtoms({}, 5);
    f.slide->SetSlideNumberAtoms({1}, 5);
    f.slide->SetSlideNumberAtoms({1}, -1);
    EXPECT_EQ("P2 H0 T:abcdef S1 L7 R2-5 H1 L7 R5-6", describe(*f.slide->GetOutlineText()));
    EXPECT_EQ(1005, codeOf([&] { f.slide->setOutline(-1, text, f.presentation); }));
    f.slide->SetOutlineText(nullptr);
    EXPECT_EQ(1005, codeOf([&] { f.slide->setOutline(0, text, f.presentation); }));
}

// The date and footer fields of an outline text are read with it, move with
// the text typed and deleted before them, and are written back at their
// places in the order of their positions (typing gives the text its runs'
// style record); a field whose character went is gone, and the other
// outline text keeps its own.
TEST(PZ_SlideOutlineTest, DateAndFooterFieldsFollowTheEditedText)
{
    Fixture f;
    f.slide->SetOutlineText(outlineList({"H0", "T:a*b*c*d*", "F5", "N1", "D3", "D7", "H1", "T:x*", "F1"}, 2));
    const struct
    {
        const char* what;
        uint32_t at, removed;
        const char* typed;
        const char* after;
    } rows[] = {
        {"nothing changed", 0, 0, "", "P2 H0 T:a*b*c*d* N1 D3 F5 D7 H1 T:x* F1"},
        {"typed after the slide number", 2, 0, "XY", "P2 H0 T:a*XYb*c*d* S1 N1 D5 F7 D9 H1 T:x* F1"},
        {"the footer's character deleted", 5, 1, "", "P2 H0 T:a*b*cd* N1 D3 D6 H1 T:x* F1"},
        {"a date and the footer replaced", 3, 3, "Z", "P2 H0 T:a*bZd* S1 N1 D5 H1 T:x* F1"},
    };
    for (const auto& row : rows)
    {
        f.slide->SetOutlineText(outlineList({"H0", "T:a*b*c*d*", "F5", "N1", "D3", "D7", "H1", "T:x*", "F1"}, 2));
        ZV_PPT_RichText text;
        f.slide->appendOutline(0, text, f.presentation, kEditor);
        if (row.removed)
            text.Remove(row.at, row.at + row.removed);
        for (const char* c = row.typed; *c; ++c)
            text.InsertChar(row.at + uint32_t(c - row.typed), uint16_t(*c), nullptr);
        f.slide->setOutline(0, text, f.presentation);
        EXPECT_EQ(row.after, describe(*f.slide->GetOutlineText())) << row.what;
    }
}

TEST(PZ_SlideOutlineTest, PlaceholderLinksFollowTheChildren)
{
    Fixture f;
    PZ_Slide& slide = *f.slide;
    slide.SetOutlineText(outlineList({"H0", "T:t", "H1", "T:b1", "H1", "T:b2", "H1", "T:b3"}, 4));
    RecordingRichText text;
    text.m_text = wide("new");

    // No outline texts counted: no links, and the setters refuse.
    slide.AppendChild(*new GenericObject(*new PptContainer(0x0FF9)));
    slide.AppendChild(*placeholder(3));
    slide.AppendChild(*placeholder(0));
    slide.AppendChild(*placeholder(1));
    slide.AppendChild(*placeholder(0));
    EXPECT_FALSE(slide.GetOutlineTitle().hasValue());
    EXPECT_EQ(1005, codeOf([&] { slide.SetOutlineTitle(text, f.presentation); }));

    // Outline text 2 has no shape, so body 1 is outline text 3; the first
    // child naming an index wins; an index past the count is no body.
    slide.SetOutlineTextCount(3);
    ASSERT_TRUE(slide.GetOutlineTitle().hasValue());
    EXPECT_EQ(2u, slide.GetOutlineTitle().get()->m_shapeIndex);
    ASSERT_EQ(1u, slide.GetOutlineBodies().size());
    slide.SetOutlineTextCount(4);
    ASSERT_EQ(2u, slide.GetOutlineBodies().size());
    EXPECT_EQ(3u, slide.GetOutlineBodies()[1].m_outlineIndex);
    EXPECT_EQ(1u, slide.GetOutlineBodies()[1].m_shapeIndex);

    const std::string before = describe(*slide.GetOutlineText());
    EXPECT_EQ(1005, codeOf([&] { slide.SetOutlineBody(2, text, f.presentation); }));
    EXPECT_EQ(1005, codeOf([&] { slide.SetOutlineBody(-1, text, f.presentation); }));
    EXPECT_EQ(before, describe(*slide.GetOutlineText()));

    // After the body placeholder of outline text 1 goes, body 0 is outline
    // text 3.
    slide.DeleteChild(3);
    slide.SetOutlineBody(0, text, f.presentation);
    EXPECT_EQ("P4 H0 T:t H1 T:b1 H1 T:b2 H1 T:new S1", describe(*slide.GetOutlineText()));
    slide.SetOutlineTitle(text, f.presentation);
    EXPECT_EQ("P4 H0 T:new S1 H1 T:b1 H1 T:b2 H1 T:new S1", describe(*slide.GetOutlineText()));
    // A removed child counts as a change too.
    delete slide.GiveUpChildOwnership(1);
    EXPECT_EQ(1u, slide.GetOutlineTitle().get()->m_shapeIndex);
}

TEST(PZ_SlideOutlineTest, HeadersTypesAndNotesIds)
{
    Fixture f;
    f.slide->SetOutlineText(outlineList({"H0", "T:a", "H6", "N1"}, 2));
    EXPECT_EQ(PptTextType_title, f.slide->getOutlineTextType(0));
    EXPECT_EQ(PptTextType_centerTitle, f.slide->getOutlineTextType(1));
    EXPECT_EQ(-1, f.slide->getOutlineTextType(2));

    PptContainer slideList(0x0FF0);
    f.slide->SetOutlineTextHeaders(slideList);
    ASSERT_EQ(5u, slideList.getNumChildren());
    EXPECT_EQ(PptSlidePersistAtom::RecordType, slideList.getChildType(0));
    EXPECT_EQ(0x0FD8, slideList.getChildType(4));

    // The notes page gets new ids where it has none.
    PptSlidePersistAtom persist;
    persist.m_textCount = 3;
    f.slide->setNotesSlidePersistAtom(f.presentation, persist);
    EXPECT_EQ(3, persist.m_textCount);
    Smart_ptr<PZ_Notes> notes(new PZ_Notes);
    f.slide->SetNoteSlide(notes);
    f.slide->setNotesSlidePersistAtom(f.presentation, persist);
    EXPECT_NE(0u, notes->GetSlideId());
    EXPECT_GT(notes->GetPersistRef(), 7u);
    EXPECT_EQ(static_cast<int32_t>(notes->GetSlideId()), persist.m_slideId);
    EXPECT_EQ(notes->GetPersistRef(), persist.m_persistId);
    EXPECT_EQ(0, persist.m_textCount);
    notes->SetSlideId(300);
    notes->SetPersistRef(12);
    f.slide->setNotesSlidePersistAtom(f.presentation, persist);
    EXPECT_EQ(300, persist.m_slideId);
    EXPECT_EQ(12u, persist.m_persistId);
}

TEST(PZ_SlideOutlineTest, QueueIsLastInFirstOut)
{
    struct Step : Postconstructable
    {
        void Postconstruct(MfGdiIDeviceDriver&, MfGdiDeviceContext&, PZ_PptRenderer&, PZ_Slide&) override {}
    } a, b;
    Smart_ptr<PZ_Slide> slide(PZ_Slide::NewL());
    slide->PushToPostconstructionQueue(&a);
    slide->PushToPostconstructionQueue(&b);
    EXPECT_EQ(&b, slide->PopFromPostconstructionQueue());
    EXPECT_EQ(&a, slide->PopFromPostconstructionQueue());
    EXPECT_EQ(nullptr, slide->PopFromPostconstructionQueue());
}

TEST(PZ_SlideOutlineTest, CommentsMoveOutOfTheBinaryTag)
{
    Smart_ptr<PZ_Slide> slide(PZ_Slide::NewL());
    slide->MoveComments(); // no tags: nothing to do
    GenericObject* tags = new GenericObject(*new PptContainer(0x1388));
    GenericObject* tag = new GenericObject(*new PptContainer(0x138A));
    GenericObject* data = new GenericObject(*new PptContainer(0x138B));
    GenericObject* first = new GenericObject(*new PptCommentContainer);
    GenericObject* second = new GenericObject(*new PptCommentContainer);
    GenericObject* other = new GenericObject(*new PptContainer(0x0FF9));
    tags->AppendChild(*tag);
    tag->AppendChild(*data);
    data->AppendChild(*first);
    data->AppendChild(*other);
    data->AppendChild(*second);
    // Only the first tag and its first data record are looked at.
    GenericObject* laterTag = new GenericObject(*new PptContainer(0x138A));
    GenericObject* laterData = new GenericObject(*new PptContainer(0x138B));
    laterData->AppendChild(*new GenericObject(*new PptCommentContainer));
    laterTag->AppendChild(*laterData);
    tags->AppendChild(*laterTag);
    slide->SetProgTags(tags);
    slide->AppendChild(*placeholder(0));

    slide->MoveComments();
    ASSERT_EQ(3u, slide->NumChildren());
    EXPECT_EQ(first, slide->GetChild(1));
    EXPECT_EQ(second, slide->GetChild(2));
    ASSERT_EQ(1u, data->NumChildren());
    EXPECT_EQ(other, data->GetChild(0));
    EXPECT_EQ(1u, laterData->NumChildren());
}

}  // namespace pz_slide_outline_test
