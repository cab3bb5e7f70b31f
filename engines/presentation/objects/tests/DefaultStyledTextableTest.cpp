// The styled text of a shape: reading its text box (or the slide's outline
// text it refers to) into a rich text, the plain reading, the text type and
// the emptiness probe, and writing a rich text back into the records with
// its slide-number and hyperlink records. Text boxes are built here record
// by record; a recording rich text shows what reading calls.
#include "engines/presentation/objects/TextCapabilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/tests/RecordingRichText.h"
#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/objects/RichTextSizeCalculator.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "formats/powerpoint/PptObjectContainer.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "formats/powerpoint/PptTextRulerAtom.h"
#include "formats/powerpoint/PptTextSpecInfoAtom.h"

namespace default_styled_textable_test {

using namespace ORX::PZEngine;
using namespace outlinetest;
using ORX::Smart_ptr;

namespace {

const TTextMode kEditor = static_cast<TTextMode>(0);

// One child of a text box in the records' notation (makeTextRecord), or
// "L7" a hyperlink container object holding an action for id 7, "L-" one
// without an action.
GenericObject* child(const std::string& d)
{
    if (d[0] != 'L')
        return new GenericObject(*makeTextRecord(d));
    GenericObject* link = new GenericObject(*new PptObjectContainer(0x0FF2));
    if (d != "L-")
    {
        PptInteractiveInfoAtom* action = new PptInteractiveInfoAtom;
        action->m_hyperlinkIdRef = static_cast<uint32_t>(std::stoi(d.substr(1)));
        link->AppendChild(*new GenericObject(*action));
    }
    return link;
}

// The text box's children in the same notation.
std::string describe(const PZ_Object& box)
{
    std::string out;
    for (uint32_t i = 0; i < box.NumChildren(); ++i)
    {
        const PZ_Object& o = *box.GetChild(i);
        std::string d;
        if (o.GetShapeType() == 0x0FF2)
            d = o.NumChildren() ? "L" + std::to_string(static_cast<const PptInteractiveInfoAtom*>(
                                                           o.GetChild(0)->getEshObject())
                                                           ->m_hyperlinkIdRef)
                                : "L-";
        else
            d = describeTextRecord(o.getEshObject());
        out += (out.empty() ? "" : " ") + d;
    }
    return out;
}

// A text box holding the described children.
GenericObject* textBox(const std::vector<std::string>& records)
{
    GenericObject* box = new GenericObject(*new PptEshClientTextBox);
    for (const std::string& d : records)
        box->AppendChild(*child(d));
    return box;
}

// A presentation with two slides; the second (persist reference 7, number
// 2) holds the shapes. Hyperlink 7 is in the URL table, 9 is not.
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
    // A text box shape with the described box (none for an empty list when
    // withBox is false), placed on the slide.
    Textbox& shape(const std::vector<std::string>& records, bool withBox = true)
    {
        Textbox* s = new Textbox(*new EshShape);
        if (withBox)
            s->AppendChild(*textBox(records));
        slide->AppendChild(*s);
        return *s;
    }
    static PZ_Object* boxOf(PZ_Object& shape)
    {
        for (uint32_t i = 0; i < shape.NumChildren(); ++i)
            if (shape.GetChild(i)->GetShapeType() == PptEshClientTextBox::RecordType)
                return shape.GetChild(i);
        return nullptr;
    }
    std::string read(const StyledTextable& text)
    {
        RecordingRichText rich;
        text.GetText(rich, *slide, presentation, kEditor);
        return rich.take();
    }
    PZ_Presentation presentation;
    Smart_ptr<PZ_Slide> slide;
};

// An outline list: persist record, then the described records of the
// outline texts ("H1" header, "T:abc" characters, "S" style).
PptTextOnSlide* outline(const std::vector<std::string>& records)
{
    PptTextOnSlide* list = new PptTextOnSlide;
    list->push_back(new PptSlidePersistAtom);
    for (const std::string& d : records)
        list->push_back(makeTextRecord(d));
    return list;
}

} // namespace

TEST(DefaultStyledTextableTest, ReadingTheBoxAsRichAndPlainTextTypeAndEmptiness)
{
    struct Row
    {
        const char* name;
        std::vector<std::string> box;
        bool withBox;
        std::string rich;   // the rich reading's calls
        std::string plain;  // the plain reading
        int type;
        bool empty;
    } rows[] = {
        {"characters, style, fields and links, the last style winning",
         {"H1", "T:ab", "S", "N1", "L7", "R0-1", "L9", "R1-2", "S"}, true,
         "Reset; Insert(ab); Para(0,0); Char(0,0); Urls(7:0-1:http://a.example/ 9:1-2: @0); Numbers(1 #2 @0)", "ab",
         1, false},
        {"text without a style: its fields and links, no formatting", {"H0", "T:ab", "N1", "L7", "R0-1"}, true,
         "Reset; Insert(ab); Urls(7:0-1:http://a.example/ @0); Numbers(1 #2 @0)", "ab", 0, false},
        {"bytes then characters read in order", {"H4", "B:xy", "T:z"}, true,
         "Reset; Insert8(xy); Insert(z); Urls(@0); Numbers(#2 @0)", "xyz", 4, false},
        {"a range whose pair has no action adds no link", {"H4", "T:a", "S", "L-", "R0-1"}, true,
         "Reset; Insert(a); Para(0,0); Char(0,0); Urls(@0); Numbers(#2 @0)", "a", 4, false},
        {"a slide-number field alone without a style is not empty", {"H4", "N0"}, true,
         "Reset; Urls(@0); Numbers(0 #2 @0)", "", 4, false},
        {"only a slide-number field is not empty", {"H4", "S", "N0"}, true,
         "Reset; Para(0,0); Char(0,0); Urls(@0); Numbers(0 #2 @0)", "", 4, false},
        {"a header alone", {"H6"}, true, "Reset; Urls(@0); Numbers(#2 @0)", "", 6, true},
        {"no header: type -1", {"T:a"}, true, "Reset; Insert(a); Urls(@0); Numbers(#2 @0)", "a", -1, false},
        {"no text box", {}, false, "Reset", "", -1, true},
    };
    for (const Row& row : rows)
    {
        Fixture f;
        Textbox& shape = f.shape(row.box, row.withBox);
        EXPECT_EQ(row.rich, f.read(shape)) << row.name;
        CsString plain;
        shape.GetText(plain, *f.slide, f.presentation, kEditor);
        EXPECT_EQ(row.plain, narrow(plain)) << row.name;
        EXPECT_EQ(row.type, static_cast<int>(shape.GetTextType(*f.slide, f.presentation))) << row.name;
        EXPECT_EQ(row.empty, shape.IsTextEmpty(*f.slide, f.presentation, kEditor)) << row.name;
        EXPECT_FALSE(shape.IsOutlineText()) << row.name;
    }
}

TEST(DefaultStyledTextableTest, PlainTextReadsBytesInCodePage1252)
{
    Fixture f;
    Textbox& shape = f.shape({"H4", "B:\x93q\x94 \x85"});
    CsString plain;
    shape.GetText(plain, *f.slide, f.presentation, kEditor);
    ASSERT_EQ(5u, plain.m_ulCount);
    EXPECT_EQ(0x201C, plain.m_pBuffer[0]);
    EXPECT_EQ('q', plain.m_pBuffer[1]);
    EXPECT_EQ(0x201D, plain.m_pBuffer[2]);
    EXPECT_EQ(0x2026, plain.m_pBuffer[4]);
}

TEST(DefaultStyledTextableTest, AnOutlineReferenceReadsAndWritesTheSlidesOutlineText)
{
    Fixture f;
    f.slide->SetOutlineText(outline({"H0", "T:title", "H1", "T:body", "S"}));
    f.slide->SetOutlineTextCount(2);
    Textbox& shape = f.shape({"O1", "H4", "T:own"});
    EXPECT_TRUE(shape.IsOutlineText());
    EXPECT_EQ(1, static_cast<int>(shape.GetTextType(*f.slide, f.presentation)));
    EXPECT_EQ("Reset; Insert(own); Reset; Insert(body); Para(0,0); Char(0,0); Urls(@0); Numbers(#2 @0)",
              f.read(shape));

    // The plain reading does not follow the reference.
    Textbox& bare = f.shape({"O0"});
    CsString plain;
    bare.GetText(plain, *f.slide, f.presentation, kEditor);
    EXPECT_EQ(0u, plain.m_ulCount);

    RecordingRichText text;
    text.m_text = wide("new body");
    shape.SetText(text, *f.slide, f.presentation);
    EXPECT_EQ("O1 H4 T:own", describe(*Fixture::boxOf(shape)));
    RecordingRichText back;
    f.slide->appendOutline(1, back, f.presentation, kEditor);
    EXPECT_EQ("new body", narrow(back.m_text));
}

TEST(DefaultStyledTextableTest, WritingReplacesTheBoxRecords)
{
    struct Row
    {
        const char* name;
        std::vector<std::string> box;
        bool withBox;
        std::string text;
        bool empty;
        int styleRuns; // -1: MergeTextChanges answers null
        std::vector<int> numbers;
        std::vector<int> links; // ids the edited text keeps, with range 5-6
        std::string expected;
    } rows[] = {
        {"bytes and characters: the bytes record goes", {"H4", "B:old", "T:old2", "S"}, true, "new", false, 2, {}, {},
         "H4 T:new S2"},
        {"bytes alone become characters where they stood", {"H4", "B:old", "S", "X"}, true, "new", false, 1, {}, {},
         "H4 T:new S1 X"},
        {"no text box: one is made with a header of type 4", {}, false, "new", false, 1, {}, {}, "H4 T:new S1"},
        {"no style record before: the new one follows the characters", {"H4", "T:old", "X"}, true, "new", false, 1, {},
         {}, "H4 X T:new S1"},
        {"a style before the text: the characters move in front of it", {"H4", "S", "X", "T:old"}, true, "new", false,
         3, {}, {}, "H4 T:new S3 X"},
        {"null from the merge deletes the style record", {"H4", "T:old", "S"}, true, "new", false, -1, {}, {},
         "H4 T:new"},
        {"the special info goes, the fields are replaced", {"H4", "T:old", "S", "I1", "N1", "N2"}, true, "new", false,
         1, {4}, {}, "H4 T:new S1 N4"},
        {"of two links the edited text keeps the second", {"H4", "T:old", "S", "L7", "R0-1", "L9", "R2-3"}, true,
         "new", false, 1, {}, {9}, "H4 T:new S1 L9 R5-6"},
        {"a pair without its action is deleted", {"H4", "T:old", "S", "L-", "R0-1", "L7", "R2-3"}, true, "new", false,
         1, {}, {7}, "H4 T:new S1 L7 R5-6"},
        {"empty text removes text, style, fields and links, keeps the header",
         {"H1", "B:b", "T:old", "S", "X", "N1", "L7", "R0-1"}, true, "", true, 1, {}, {}, "H1 X"},
    };
    for (const Row& row : rows)
    {
        Fixture f;
        Textbox& shape = f.shape(row.box, row.withBox);
        RecordingRichText text;
        text.m_text = wide(row.text);
        text.m_empty = row.empty;
        text.m_styleRuns = row.styleRuns;
        text.m_slideNumbers = row.numbers;
        for (int id : row.links)
        {
            UrlInfoT link;
            link.m_id = id;
            link.m_begin = 5;
            link.m_end = 6;
            text.m_links.push_back(link);
        }
        shape.SetText(text, *f.slide, f.presentation);
        ASSERT_NE(nullptr, Fixture::boxOf(shape)) << row.name;
        EXPECT_EQ(row.expected, describe(*Fixture::boxOf(shape))) << row.name;
    }
}

// Links pasted into a text are written as links: a link with no pair gets
// a new one (its action opening a hyperlink to an address), a link to an
// address the presentation has goes to that hyperlink, and one to a new
// address gets a hyperlink entry under a fresh id in the document's
// external-object list, once for all links to it. Deleting the linked text
// deletes the pairs; the entries stay as hyperlinks of the file do.
TEST(DefaultStyledTextableTest, PastedLinksGetTheirRecordsAndHyperlinks)
{
    Fixture f;
    f.presentation.SetDocument(new GenericObject(*new PptContainer(1000)));
    f.presentation.GetExObjList().SetNextID(3);
    Textbox& shape = f.shape({"H4", "T:old", "S", "L7", "R0-1", "X"});
    RecordingRichText text;
    text.m_text = wide("see here and there");
    text.m_styleRuns = 1;
    text.m_links = {UrlInfoT{7, 0, 3, CsString()}, UrlInfoT{0, 4, 8, wide("https://b.example/")},
                    UrlInfoT{9, 9, 12, wide("http://a.example/")}, UrlInfoT{0, 13, 18, wide("https://b.example/")}};
    shape.SetText(text, *f.slide, f.presentation);
    EXPECT_EQ("H4 T:see here and there S1 L7 R0-3 L8 R4-8 L7 R9-12 L8 R13-18 X", describe(*Fixture::boxOf(shape)));

    const PZ_Object& box = *Fixture::boxOf(shape);
    const PptInteractiveInfoAtom* action =
        static_cast<const PptInteractiveInfoAtom*>(box.GetChild(5)->GetChild(0)->getEshObject());
    EXPECT_EQ(4u, action->m_action);
    EXPECT_EQ(8u, action->m_hyperlinkType);
    ASSERT_EQ(1u, f.presentation.UrlTable().count(8));
    EXPECT_TRUE(f.presentation.UrlTable()[8].m_second == wide("https://b.example/"));
    EXPECT_EQ(9u, f.presentation.GetExObjList().GetNextID());
    // The document's list: its atom with the new seed, then the entry with
    // its id, friendly name and address.
    const PZ_Object* list = f.presentation.GetDocument()->GetChildByType(1033);
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(2u, list->NumChildren());
    EXPECT_EQ(8, static_cast<const PptExObjListAtom*>(list->GetChild(0)->getEshObject())->m_seed);
    const PZ_Object& entry = *list->GetChild(1);
    EXPECT_EQ(4055u, entry.GetShapeType());
    ASSERT_EQ(3u, entry.NumChildren());
    EXPECT_EQ(8, static_cast<const PptExHyperlinkAtom*>(entry.GetChild(0)->getEshObject())->m_hyperlinkId);
    for (uint32_t i = 1; i < 3; ++i)
    {
        const PptCString* string = static_cast<const PptCString*>(entry.GetChild(i)->getEshObject());
        EXPECT_TRUE(string->m_text == wide("https://b.example/")) << i;
        EXPECT_EQ(i - 1, string->getInstance()) << i;
    }

    // The linked words deleted: their pairs go.
    text.m_text = wide("see");
    text.m_links = {UrlInfoT{7, 0, 3, CsString()}};
    shape.SetText(text, *f.slide, f.presentation);
    EXPECT_EQ("H4 T:see S1 L7 R0-3 X", describe(*Fixture::boxOf(shape)));
    text.m_links.clear();
    shape.SetText(text, *f.slide, f.presentation);
    EXPECT_EQ("H4 T:see S1 X", describe(*Fixture::boxOf(shape)));
}

TEST(DefaultStyledTextableTest, TheLastOneRunSpecialInfoIsSizedAndTheFirstDeleted)
{
    // The last special-info record with one run is sized (LdDocumentLength,
    // which the recording text answers 0, plus 1); the first one is deleted.
    Fixture f;
    Textbox& shape = f.shape({"H4", "T:old", "I1", "I1"});
    RecordingRichText text;
    text.m_text = wide("abc");
    shape.SetText(text, *f.slide, f.presentation);
    EXPECT_EQ("H4 I1 T:abc S1", describe(*Fixture::boxOf(shape)));
}

TEST(DefaultStyledTextableTest, WordArtReadsAndWritesItsTextPath)
{
    Fixture f;
    Textbox& shape = f.shape({"H4", "T:box"});
    EshShape& art = *shape.getShape();
    art.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(136));
    art.getTextPath().takeString(new CsString(wide("Art")));
    EXPECT_EQ("Reset; Insert(Art)", f.read(shape));
    CsString plain;
    shape.GetText(plain, *f.slide, f.presentation, kEditor);
    EXPECT_EQ("Art", narrow(plain));

    RecordingRichText text;
    text.m_text = wide("New art");
    shape.SetText(text, *f.slide, f.presentation);
    EXPECT_EQ("New art", narrow(*art.getTextPath().getString()));
    EXPECT_EQ("H4 T:box", describe(*Fixture::boxOf(shape)));

    // The editor's own rich text (read from the shape, or made from a string
    // as the edit script does) is stored back whole: the last character is
    // text, not a paragraph's end.
    art.getTextPath().takeString(new CsString(wide("PROGETTO\r\n")));
    ZV_PPT_RichText editor;
    shape.GetText(static_cast<PZ_RichTextBase&>(editor), *f.slide, f.presentation, kEditor);
    shape.SetText(editor, *f.slide, f.presentation);
    EXPECT_EQ("PROGETTO\r\n", narrow(*art.getTextPath().getString()));
    editor.ConvertFromString(wide("Hello"));
    shape.SetText(editor, *f.slide, f.presentation);
    EXPECT_EQ("Hello", narrow(*art.getTextPath().getString()));
}

TEST(DefaultStyledTextableTest, TheProbeCountsCharactersAndFields)
{
    RichTextSizeCalculator probe;
    EXPECT_TRUE(probe.IsRichTextEmpty());
    probe.Insert("");
    probe.Insert(CsString());
    probe.InsertSlideNumberFields({}, 1, 0);
    probe.InsertUrlFields({}, 0);
    EXPECT_EQ(0u, probe.DocumentLength());
    probe.InsertSlideNumberFields({3}, 1, 0);
    EXPECT_FALSE(probe.IsRichTextEmpty());
    EXPECT_EQ(1u, probe.DocumentLength());
    probe.Insert("");
    EXPECT_EQ(1u, probe.LdDocumentLength());
    probe.Reset();
    EXPECT_TRUE(probe.IsRichTextEmpty());
    probe.Insert(0, "x");
    EXPECT_FALSE(probe.IsRichTextEmpty());
}

TEST(DefaultStyledTextableTest, MalformedBoxesReadAndWriteWithinTheirRecords)
{
    // Two bytes records, a style before the text, a hyperlink container
    // without its action, a range past the text, a WordArt shape without a
    // text path: every reading and writing ends and keeps to the records.
    const std::vector<std::vector<std::string>> boxes = {
        {"H4", "B:one", "B:two", "S"},
        {"S", "H4", "T:late"},
        {"H4", "T:ab", "S", "L7", "L7", "R0-1"},
        {"H4", "T:ab", "S", "L7", "R1-100000"},
        {"H4", "T:ab", "S", "R0-1", "R0-1", "N-5", "N99999"},
    };
    for (const std::vector<std::string>& records : boxes)
    {
        Fixture f;
        Textbox& shape = f.shape(records);
        RecordingRichText read;
        shape.GetText(read, *f.slide, f.presentation, kEditor);
        CsString plain;
        shape.GetText(plain, *f.slide, f.presentation, kEditor);
        shape.IsTextEmpty(*f.slide, f.presentation, kEditor);
        RecordingRichText text;
        text.m_text = wide("x");
        shape.SetText(text, *f.slide, f.presentation);
        EXPECT_NE(std::string::npos, describe(*Fixture::boxOf(shape)).find("T:x")) << describe(*Fixture::boxOf(shape));
    }
    Fixture f;
    Textbox& art = f.shape({"H4", "T:box"});
    art.getShape()->getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(150));
    EXPECT_EQ("Reset", f.read(art));
    EXPECT_TRUE(art.IsTextEmpty(*f.slide, f.presentation, kEditor));
    RecordingRichText text;
    text.m_text = wide("x");
    art.SetText(text, *f.slide, f.presentation);
    EXPECT_EQ("x", narrow(*art.getShape()->getTextPath().getString()));
}

} // namespace default_styled_textable_test
