/*
 * Checks the document object and the parts it owns: creating, clearing and resetting it, its
 * stories, header and footer positions, pictures, observers, kept XML and field commands. A test
 * either constructs a bare Scribent_DOM and fills in what it needs or takes a finished document
 * from the builder in the test support, then reads the stories and lists back. Ownership is
 * checked with small helper classes that count resets, live objects or deletions in an integer
 * belonging to the test. Those integers are declared before the objects that refer to them,
 * because destructors still write to them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_HeadersAndFootersStory.h"
#include "engines/wordprocessing/model/SC_KeptXml.h"
#include "engines/wordprocessing/model/SC_Picture.h"
#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_PictureAccessorKeyExternal.h"
#include "engines/wordprocessing/model/SC_Style.h"
#include "engines/wordprocessing/model/SC_StyleNames.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "engines/wordprocessing/undo/SC_DocEvent.h"
#include "formats/common/OcDocumentProperties.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureProperties.h"
#include "foundation/base/CsException.h"

namespace document_test {

using namespace ORX::SCEngine;
using ORX::Smart_ptr;

namespace {

// Fills in just the name of the normal style. The tests pass the result straight to the document
// constructor and keep no pointer of their own.
SC_StyleNames* names()
{
    SC_StyleNames* n = new SC_StyleNames();
    n->normalStyleName().append("Normal");
    return n;
}

// Counts the resets of the undo history it is told of.
struct StackObserver : SC_CommandMonitorStackObserver
{
    // Holds a reference, so the counter must outlive the document, whose destructor also reports a
    // reset.
    explicit StackObserver(int& resets) : resets(resets) {}
    void Push(Smart_ptr<SC_CommandPackage>) override {}
    void Reset() override { ++resets; }
    int& resets;
};

// Takes a plain function pointer, so a lambda passed here cannot capture anything; the story is
// handed over as an argument instead. A result of 0 means that nothing was thrown, and exceptions
// of other types pass through to the test framework.
int codeOf(void (*f)(SC_HeadersAndFootersStory&), SC_HeadersAndFootersStory& story)
{
    try
    {
        f(story);
    }
    catch (const CsException& e)
    {
        return e.m_code;
    }
    return 0;
}

} // namespace

// A constructed document is empty; CreateNewDocument makes the blank
// document; every path through clearObjects empties the undo history.
TEST(Scribent_DOM, ConstructedEmptyThenBlankDocument)
{
    // Declared outside the inner block so that the reset made by the document's destructor can be
    // counted after the document is gone.
    int resets = 0;
    {
        Scribent_DOM doc(names(), false);
        EXPECT_EQ(0u, doc.MainTextStory().GetDocText().GetNumChars());
        EXPECT_EQ(0u, doc.MainTextStory().RunList().size());
        EXPECT_EQ(0u, doc.HeadersAndFootersStory().ParagraphList().size());
        EXPECT_EQ(0u, doc.SectionList().size());
        // The constructor installs no font table, style table, document properties or picture
        // accessor. Code that runs before CreateNewDocument has to expect null from these getters.
        EXPECT_EQ(nullptr, doc.GetFontTable());
        EXPECT_EQ(nullptr, doc.GetStyleTable());
        EXPECT_FALSE(doc.GetDocumentProperties());
        EXPECT_EQ(nullptr, doc.pictureAccessor());
        EXPECT_EQ(0, doc.MainTextStory().TextType());
        // The text type is not the story number: headers and footers report type 2 here but are
        // reached as story 1 below.
        EXPECT_EQ(2, doc.HeadersAndFootersStory().TextType());
        // Story 1 is headers and footers and 3 is notes, while 0, 2 and the invalid -1 all lead to
        // the main text.
        for (Story_t s : {0, 1, 2, 3, -1})
            EXPECT_EQ(s == 1   ? static_cast<SC_Story*>(&doc.HeadersAndFootersStory())
                      : s == 3 ? &doc.NotesStory()
                               : &doc.MainTextStory(),
                      &doc.GetStory(s))
                << s;

        doc.SetCommandStackObserver(Smart_ptr<SC_CommandMonitorStackObserver>(new StackObserver(resets)));
        doc.CreateNewDocument();
        EXPECT_EQ(1, resets);
        for (Story_t s : {0, 1})
        {
            SC_Story& story = doc.GetStory(s);
            // Asserted because the next lines read the first character and the first run. Even a
            // blank story has one character, its closing paragraph mark, stored as the Unicode
            // paragraph separator.
            ASSERT_EQ(1u, story.GetDocText().GetNumChars()) << s;
            EXPECT_EQ(0x2029, story.GetDocText().GetChar(0));
            ASSERT_EQ(1u, story.ParagraphList().size());
            ASSERT_EQ(1u, story.RunList().size());
            Smart_ptr<SC_AttributeRun> run = story.RunList().GetAttributeRunFromTextOffset(0);
            EXPECT_TRUE(run->IsExpandable());
            EXPECT_EQ(1u, run->NumChars());
            // Index 0 is the default entry of the property table, so the blank paragraph carries
            // no formatting of its own.
            EXPECT_EQ(0u, run->PropertiesIndex());
        }
        ASSERT_EQ(1u, doc.SectionList().size());
        // The single section covers exactly the one paragraph mark of the main text.
        EXPECT_EQ(0u, (*doc.SectionList().begin())->Anchor());
        EXPECT_EQ(1u, (*doc.SectionList().begin())->NumChars());
        Smart_ptr<SC_DocProperties> properties = doc.GetDocumentProperties();
        ASSERT_TRUE(properties);
        EXPECT_EQ(720, properties->getDefaultTabWidth());
        EXPECT_FALSE(properties->getFacingPages());
        EXPECT_EQ(11, properties->getSchemaProps()->version);
        EXPECT_EQ(1033, properties->getSchemaProps()->language);
        ASSERT_NE(nullptr, doc.GetFontTable());
        EXPECT_EQ(3u, doc.GetFontTable()->Count());
        ASSERT_NE(nullptr, doc.GetStyleTable());
        EXPECT_EQ(15, doc.GetStyleTable()->GetStyleCount());
        EXPECT_NE(nullptr, doc.pictureAccessor());
        EXPECT_FALSE(doc.CanUndo());
        EXPECT_FALSE(doc.CanRedo());
        doc.Validate();
        EXPECT_EQ("", zvwp::CheckInvariants(doc));

        // clearObjects keeps the story property tables; Reset installs new
        // tables over empty stories.
        SC_ParagraphProperties centred;
        centred.SetSpaceAfter(240);
        // The index is kept to show after clearObjects that the same table, with this entry in it,
        // is still in place.
        const uint32_t entry = doc.MainTextStory().ParagraphPropertyTable().Attach(centred);
        doc.clearObjects();
        EXPECT_EQ(2, resets);
        EXPECT_EQ(0u, doc.MainTextStory().GetDocText().GetNumChars());
        EXPECT_EQ(0u, doc.SectionList().size());
        EXPECT_EQ(nullptr, doc.GetStyleTable());
        EXPECT_NE(nullptr, doc.pictureAccessor());
        EXPECT_EQ(240u, doc.MainTextStory().ParagraphPropertyTable().Retrieve(entry)->GetSpaceAfter());
        doc.Reset();
        EXPECT_EQ(3, resets);
        // Reset brings back a style table but leaves the stories without paragraphs, unlike
        // CreateNewDocument, which gives each story a paragraph.
        EXPECT_NE(nullptr, doc.GetStyleTable());
        EXPECT_EQ(0u, doc.MainTextStory().ParagraphList().size());
    }
    EXPECT_EQ(4, resets); // the destructor too
}

// A filter's data: answered only for its own id, replaced and deleted
// with the document, dropped by Reset.
TEST(Scribent_DOM, FilterDataBelongsToOneFilterUntilReset)
{
    struct Counted : ORX::SCEngine::SC_OpaqueFilterData
    {
        // Counts up here and down in the destructor, so the counter is the number of objects alive
        // and shows both a leak and an early deletion.
        Counted(int id, int& alive) : SC_OpaqueFilterData(id), m_alive(alive) { ++m_alive; }
        ~Counted() override { --m_alive; }
        int& m_alive;
    };
    int alive = 0;
    std::unique_ptr<Scribent_DOM> document = zvwp::DocumentBuilder().Paragraph("x").Build();
    Counted* first = new Counted(7, alive);
    document->SetOpaqueFilterData(first);
    // The id has to match: asking as filter 8 gives null although data for filter 7 is present.
    EXPECT_EQ(first, document->GetOpaqueFilterData(7));
    EXPECT_EQ(nullptr, document->GetOpaqueFilterData(8));
    // The new object raises the count to 2 and deleting the replaced one brings it back to 1. The
    // first pointer is dangling from here on.
    document->SetOpaqueFilterData(new Counted(8, alive));
    EXPECT_EQ(1, alive);
    document->Reset();
    EXPECT_EQ(0, alive);
    EXPECT_EQ(nullptr, document->GetOpaqueFilterData(8));
    document->SetOpaqueFilterData(new Counted(9, alive));
    // This resets the owning pointer and so deletes the document, unlike the document's own Reset
    // called above; both must delete the filter data.
    document.reset();
    EXPECT_EQ(0, alive);
}

// Kept XML compares by content; a copy shares it until one of them changes.
TEST(SC_KeptXml, ComparedByContentAndCopiedOnChange)
{
    using ORX::OfficeOpenXML::XmlName;
    using ORX::OfficeOpenXML::XmlNode;
    ORX::SCEngine::SC_KeptXml a, b;
    EXPECT_TRUE(a == b);
    XmlNode child;
    child.Text() = ORX::zvstring(L"t");
    // The nested node gives the content a second level, which the last comparison of this test
    // depends on.
    child.Children().emplace_back(XmlName(1, 2, 3), XmlNode());
    a.AddChild(XmlName(1, 4, 3), XmlNode(child));
    EXPECT_TRUE(a != b);
    // Added separately to the second object, so nothing is shared between the two and equality can
    // only come from the content.
    b.AddChild(XmlName(1, 4, 3), XmlNode(child));
    EXPECT_TRUE(a == b);
    ORX::SCEngine::SC_KeptXml c = a;
    // The copy must separate from the shared content before it changes. Otherwise the attribute
    // would appear in the original too, and the original would stop matching the one built
    // separately.
    c.AddAttribute(ORX::OfficeOpenXML::Attribute(XmlName(1, 5, 3), ORX::zvstring(L"v")));
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(c != a);
    EXPECT_EQ(0u, a.Attributes().size());
    EXPECT_EQ(1u, c.Attributes().size());
    // Changes the local node alone; the objects above were given copies of it. The new object
    // differs from the first only in the text of the nested node, so the comparison has to descend
    // into children.
    child.Children().back().second.Text() = ORX::zvstring(L"deeper");
    ORX::SCEngine::SC_KeptXml d;
    d.AddChild(XmlName(1, 4, 3), XmlNode(child));
    EXPECT_TRUE(d != a);
}

TEST(Scribent_DOM, RightToLeftDefaultsInBothStories)
{
    for (bool rtl : {false, true})
    {
        Scribent_DOM doc(names(), rtl);
        for (Story_t s : {0, 1})
        {
            SC_Story& story = doc.GetStory(s);
            // Direction is kept in entry 0 of the paragraph, character and table property tables,
            // so text without formatting of its own follows it. All three must agree in each
            // story.
            EXPECT_EQ(rtl, story.ParagraphPropertyTable().Retrieve(0)->GetBiDi()) << s;
            EXPECT_EQ(rtl ? kPropsOn : kPropsOff, story.CharacterPropertiesTable().Retrieve(0)->GetRightToLeft());
            EXPECT_EQ(rtl ? 1 : 0, story.TablePropertiesTable().Retrieve(0)->getBiDirectional());
        }
    }
}

// A new style table must not leave formatting resolved against the old one.
TEST(Scribent_DOM, InstallingStylesForgetsResolvedFormatting)
{
    Scribent_DOM doc(names(), false);
    doc.CreateNewDocument();
    const SC_CharacterPropertiesTable& table = doc.MainTextStory().CharacterPropertiesTable();
    // This call is needed to put an answer into the cache; without it the later check would pass
    // even if old answers were kept. The height of 240 comes from the style, as the properties
    // themselves default to 200.
    EXPECT_EQ(240u, table.RetrieveResolved(0, 0)->GetFontHeight());
    // The cast gives the null argument a definite pointer type for the constructor.
    Smart_ptr<SC_StyleTable> styles(new SC_StyleTable(static_cast<const SC_StyleNames*>(nullptr)));
    // Changed before the table is installed, so the document sees the new height only through
    // SetStyleTable.
    styles->GetStyleFromIndex(0)->GetCharacterProperties()->SetFontHeight(360);
    doc.SetStyleTable(styles);
    EXPECT_EQ(360u, table.RetrieveResolved(0, 0)->GetFontHeight());
    EXPECT_EQ(360u, doc.HeadersAndFootersStory().CharacterPropertiesTable().RetrieveResolved(0, 0)->GetFontHeight());
}

// Two sections of headers and footers: 6 leading entries, 12 for the
// sections, a closing one. Section 0 has an odd header [4, 9) and a first
// footer [9, 12); section 1 an even footer [12, 20).
TEST(SC_HeadersAndFootersStory, PositionTable)
{
    Scribent_DOM doc(names(), false);
    SC_HeadersAndFootersStory& story = doc.HeadersAndFootersStory();
    std::vector<unsigned short> text(24, 'x');
    story.GetDocText().AppendText(text.data(), 24);
    // The pieces of section s start at entry 6 + 6s, in the order even header, odd header, even
    // footer, odd footer, first header, first footer. Each runs to the next entry. The odd header
    // of section 0 lies between entries 7 and 8, from 4 to 9, and the even footer of section 1
    // between entries 14 and 15, from 12 to 20.
    const int32_t entries[19] = {0, 0, 0, 0, 0, 4, 4, 4, 9, 9, 9, 9, 12, 12, 12, 20, 20, 20, 20};
    ChVector<int32_t>& cps = story.PositionTable().cps;
    for (int32_t cp : entries)
        cps.push_back(cp);
    EXPECT_EQ(2, story.GetNumberOfSections());

    typedef uint32_t (SC_HeadersAndFootersStory::*Getter)(uint16_t, uint32_t&) const;
    struct Case
    {
        Getter getter;
        uint16_t section;
        uint32_t start;
        uint32_t length;
    };
    // A piece of no length reports start 0, not the position in its entries: the odd footer of
    // section 1 has 20 in both entries and still answers 0.
    const Case cases[] = {
        {&SC_HeadersAndFootersStory::GetEvenPageHeader, 0, 0, 0},
        {&SC_HeadersAndFootersStory::GetOddPageHeader, 0, 4, 5},
        {&SC_HeadersAndFootersStory::GetEvenPageFooter, 0, 0, 0},
        {&SC_HeadersAndFootersStory::GetOddPageFooter, 0, 0, 0},
        {&SC_HeadersAndFootersStory::GetFirstPageHeader, 0, 0, 0},
        {&SC_HeadersAndFootersStory::GetFirstPageFooter, 0, 9, 3},
        {&SC_HeadersAndFootersStory::GetEvenPageFooter, 1, 12, 8},
        {&SC_HeadersAndFootersStory::GetOddPageFooter, 1, 0, 0},
        {&SC_HeadersAndFootersStory::GetFirstPageFooter, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        // Preset to a value no piece has, so a getter that left its output untouched would be
        // noticed.
        uint32_t start = 99;
        EXPECT_EQ(c.length, (story.*c.getter)(c.section, start)) << c.section << " " << c.start;
        EXPECT_EQ(c.start, start) << c.section << " " << c.length;
    }
    // There are sections 0 and 1 only, so 2 is the first number refused. A bad section number
    // throws, while bad entries, tested next, are read as empty.
    EXPECT_EQ(1005, codeOf([](SC_HeadersAndFootersStory& s) {
                  uint32_t start;
                  s.GetEvenPageHeader(2, start);
              },
                           story));

    // Entries from a damaged file: a decreasing pair and a piece past the text
    // read as empty.
    cps[8] = 3;
    // The story has 24 characters, so a footer from 12 to 30 would read beyond the text. The entry
    // before it makes the odd header run backwards, from 4 to 3.
    cps[15] = 30;
    uint32_t start = 99;
    EXPECT_EQ(0u, story.GetOddPageHeader(0, start));
    EXPECT_EQ(0u, start);
    EXPECT_EQ(0u, story.GetEvenPageFooter(1, start));
    // The valid entries are put back because the insert and delete checks start from them.
    cps[8] = 9;
    cps[15] = 20;

    // Entries past the offset move; the one at it stays.
    story.UpdateInsert(9, 3);
    EXPECT_EQ(4, cps[7]);
    EXPECT_EQ(9, cps[8]);
    EXPECT_EQ(15, cps[12]);
    story.UpdateDelete(9, 3);
    EXPECT_EQ(12, cps[12]);
    EXPECT_EQ(20, cps[15]);

    // 13 entries are the least that hold one section: 6 leading, 6 for the section and the closing
    // one. Shorter tables, down to an empty one, count as no sections and must not give a negative
    // or wrapped number.
    for (uint32_t keep : {13u, 6u, 5u, 0u})
    {
        cps.resize(keep);
        EXPECT_EQ(keep == 13 ? 1 : 0, story.GetNumberOfSections()) << keep;
    }
    story.CreateNewStory();
    // Read through the reference taken at the start of the test. A new story has no header or
    // footer pieces, just its one closing character.
    EXPECT_EQ(0u, cps.m_count);
    EXPECT_EQ(1u, story.GetDocText().GetNumChars());
}

// The document builder's table: cells start paragraphs, rows end with them.
TEST(SC_Story, ParagraphsInCellsAndRows)
{
    std::unique_ptr<Scribent_DOM> doc =
        zvwp::DocumentBuilder().Paragraph("before").Table({{"a", "bb"}, {"c", "d"}}).Paragraph("after").Build();
    SC_Story& story = doc->MainTextStory();
    EXPECT_EQ("before\na\nbb\nc\nd\nafter\n", zvwp::StoryText(story));
    std::vector<Smart_ptr<SC_Paragraph>> paragraphs;
    for (SC_ParagraphList::iterator it = story.ParagraphList().begin(); it != story.ParagraphList().end(); ++it)
        paragraphs.push_back(SC_ParagraphList::RunAt(it, story.ParagraphList().end()));
    // Asserted because the two arrays below are indexed by paragraph and have six elements each.
    ASSERT_EQ(6u, paragraphs.size());
    const bool firstInCell[] = {false, true, true, true, true, false};
    // Only the last cell of each row ends it: the paragraphs "bb" and "d".
    const bool lastInRow[] = {false, false, true, false, true, false};
    for (size_t i = 0; i < paragraphs.size(); ++i)
    {
        EXPECT_EQ(firstInCell[i], story.IsFirstParagraphInCell(*paragraphs[i])) << i;
        EXPECT_EQ(lastInRow[i], story.IsLastParagraphInRow(*paragraphs[i])) << i;
    }
    // A second paragraph in a cell is not its first.
    SC_Paragraph second(paragraphs[2]->Anchor() + 1, 1);
    EXPECT_FALSE(story.IsFirstParagraphInCell(second));
}

// The builder's documents keep the invariants; the checker finds a gap.
TEST(DocumentBuilder, BuildsValidDocumentsAndTheCheckerFindsFaults)
{
    // Mixes runs with different formatting, an empty paragraph, a second section, a table and a
    // character that takes two bytes in UTF-8, so that mistakes in counting offsets show up.
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder()
                                            .Paragraph({{"plain "}, {"bold", zvwp::kBold}, {" big", zvwp::kItalic, 480}})
                                            .Paragraph(std::vector<zvwp::Run>())
                                            .Section()
                                            .Table({{"x", "y", "z"}})
                                            .Paragraph("caf\xC3\xA9")
                                            .Build();
    doc->Validate();
    EXPECT_EQ("", zvwp::CheckInvariants(*doc));
    SC_Story& story = doc->MainTextStory();
    EXPECT_EQ("plain bold big\n\nx\ny\nz\ncaf\xC3\xA9\n", zvwp::StoryText(story));
    EXPECT_EQ(2u, doc->SectionList().size());
    // Sections are numbered from 1 here. The first paragraph takes 15 characters and the empty one
    // a single mark, so the second section begins at 16.
    EXPECT_EQ(16u, doc->SectionList().GetSectionForSectionNum(2)->Anchor());
    EXPECT_EQ(3u, story.TableCellList().size());
    EXPECT_EQ(1u, story.TableRowList().size());
    // Offset 11 is inside the run and not at its start: "plain " and "bold" take 10 characters, so
    // the run begins at 10, and its 4 letters plus the mark make 5.
    Smart_ptr<SC_AttributeRun> big = story.RunList().GetAttributeRunFromTextOffset(11);
    ASSERT_TRUE(big);
    EXPECT_EQ(10u, big->Anchor());
    EXPECT_EQ(5u, big->NumChars()); // with the paragraph mark
    const SC_CharacterProperties* p = story.CharacterPropertiesTable().Retrieve(big->PropertiesIndex());
    EXPECT_EQ(480u, p->GetFontHeight());
    EXPECT_EQ(kPropsOn, p->GetItalic());
    // The run before it is bold, so this also shows that formatting does not carry over from one
    // run to the next.
    EXPECT_EQ(kPropsOff, p->GetBold());
    EXPECT_EQ(kPropsOn,
              story.CharacterPropertiesTable().Retrieve(story.RunList().GetAttributeRunFromTextOffset(6)->PropertiesIndex())
                  ->GetBold());

    // A run removed, a paragraph mark overwritten, a section cut short.
    story.RunList().erase(story.RunList().GetRunIterAtTextOffset(6));
    const std::string faults = zvwp::CheckInvariants(*doc);
    EXPECT_NE(std::string::npos, faults.find("attribute run at 10")) << faults;
    (*doc->SectionList().rbegin())->SetTextOffsets2(16, 2);
    // The removed run is still gone at this point, so the report holds more than one fault and is
    // searched for the section message instead of compared whole.
    EXPECT_NE(std::string::npos, zvwp::CheckInvariants(*doc).find("sections:"));
}

TEST(Scribent_DOM, ObserversInOrderTwiceAndRemoved)
{
    struct Event : SC_DocEvent
    {
        // Does nothing, since the observers here record the call itself and never visit the event.
        void Accept(SC_DocEventVisitor&) override {}
    };
    struct Observer : SC_iDocumentObserver
    {
        Observer(std::string& log, char name) : log(log), name(name) {}
        void EventReceived(SC_DocEvent&) override { log += name; }
        std::string& log;
        char name;
    };
    std::string log;
    // All of them append to the same string, which makes the order of calls visible. They are
    // declared before the document because it keeps raw pointers to them and has to be destroyed
    // first.
    Observer a(log, 'a'), b(log, 'b'), c(log, 'c'), stranger(log, 's');
    Scribent_DOM doc(names(), false);
    doc.AddDocumentObserver(&a);
    doc.AddDocumentObserver(&b);
    doc.AddDocumentObserver(&c);
    // Registering an observer again is not ignored: it is called once for each registration.
    doc.AddDocumentObserver(&b);
    Smart_ptr<SC_DocEvent> event(new Event());
    doc.notifyObservers(event);
    EXPECT_EQ("abcb", log);
    // Takes away one registration, the earlier one. Removing both would leave "ac", and removing
    // the later one "abc".
    doc.RemoveDocumentObserver(&b);
    // Removing an observer that was never added has no effect and does not throw.
    doc.RemoveDocumentObserver(&stranger);
    log.clear();
    doc.notifyObservers(event);
    EXPECT_EQ("acb", log);
}

namespace {

// Sizes are in twips and scales in thousandths, so a goal width of 2880 at scale 500 gives a final
// width of 1440. The four borders are new objects handed to the properties.
WrdPictureProperties* pictureProperties(uint16_t width, uint16_t height, uint16_t scaleX, uint16_t scaleY)
{
    WrdPictureProperties* p = new WrdPictureProperties(new WrdBorder(), new WrdBorder(), new WrdBorder(), new WrdBorder());
    p->setGoalSize(eCsCoordHorizontal, width);
    p->setGoalSize(eCsCoordVertical, height);
    p->scaleX = scaleX;
    p->scaleY = scaleY;
    return p;
}

} // namespace

// Final, uncropped and crop-edge sizes: {final, uncropped, first edge,
// second edge} per axis.
TEST(SC_Picture, SizeAndCropArithmetic)
{
    struct Case
    {
        const char* name;
        bool properties;
        double crop[4]; // left, top, right, bottom
        int32_t horizontal[4];
        int32_t vertical[4];
    };
    // The final size stays fixed, and the uncropped size is worked out from the share left
    // visible. With a quarter off top and bottom, 1000 is half of the picture, so the whole is
    // 2000 and the edges lie at 500 and 1500. Crops that add up to 1 or more would mean dividing
    // by zero or a negative share, so that axis is treated as uncropped.
    const Case cases[] = {
        {"half scale, no crop", true, {0, 0, 0, 0}, {1440, 1440, 0, 1440}, {1000, 1000, 0, 1000}},
        {"a quarter off top and bottom", true, {0, 0.25, 0, 0.25}, {1440, 1440, 0, 1440}, {1000, 2000, 500, 1500}},
        {"opposite crops adding to 1", true, {0.5, 0, 0.5, 0}, {1440, 1440, 0, 1440}, {1000, 1000, 0, 1000}},
        {"opposite crops past 1", true, {0.7, 0.9, 0.6, 0.2}, {1440, 1440, 0, 1440}, {1000, 1000, 0, 1000}},
        {"no properties", false, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SC_PictureExternal picture;
        if (c.properties)
            picture.setPictureProperties(pictureProperties(2880, 1000, 500, 1000));
        picture.setCropping(c.crop[0], c.crop[1], c.crop[2], c.crop[3]);
        const int32_t h[4] = {picture.getFinalWidthInTwips(), picture.getUncroppedWidthInTwips(),
                              picture.getCroppingLeftInTwips(), picture.getCroppingRightInTwips()};
        const int32_t v[4] = {picture.getFinalHeightInTwips(), picture.getUncroppedHeightInTwips(),
                              picture.getCroppingTopInTwips(), picture.getCroppingBottomInTwips()};
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(c.horizontal[k], h[k]) << c.name << " horizontal " << k;
            EXPECT_EQ(c.vertical[k], v[k]) << c.name << " vertical " << k;
        }
        // Without picture properties there are no borders to wrap, and the getter returns an empty
        // pointer.
        EXPECT_EQ(c.properties, static_cast<bool>(picture.GetBorderTop())) << c.name;
    }
    SC_PictureExternal bordered;
    WrdPictureProperties* p = pictureProperties(100, 100, 1000, 1000);
    // Widths are kept in eighths of a point: 16 eighths are 2 points, or 40 twips. The border is
    // changed before the properties are handed to the picture.
    p->getBorderReference(eCsSideRight)->lineWidth = 16; // 2 points
    bordered.setPictureProperties(p);
    EXPECT_EQ(40u, bordered.GetBorderRight()->GetWidth());
    // A side that was not touched stays at 0, which shows that left and right are not mixed up.
    EXPECT_EQ(0u, bordered.GetBorderLeft()->GetWidth());
}

namespace {

struct Bytes : SC_PictureData
{
    Bytes(int32_t kind, std::vector<unsigned char> bytes) : kind(kind), bytes(bytes) {}
    void reset() override { bytes.clear(); }
    int32_t getBlipType() const override { return kind; }
    uint32_t getNumBytes() override { return static_cast<uint32_t>(bytes.size()); }
    uint32_t getWidth() override { return 4; }
    uint32_t getHeight() override { return 3; }
    // Null for no bytes, because data() of an empty vector may return any pointer.
    const unsigned char* getData() override { return bytes.empty() ? nullptr : bytes.data(); }
    int32_t kind;
    std::vector<unsigned char> bytes;
};

// The accessor of an opened file: serves nothing but counts its deaths.
struct FileAccessor : SC_PictureAccessor
{
    explicit FileAccessor(int& deaths) : deaths(deaths) {}
    ~FileAccessor() override { ++deaths; }
    std::unique_ptr<SC_Picture> readPicture(const SC_PictureAccessorKey&) override { return nullptr; }
    Smart_ptr<SC_PictureData> readPictureData(const SC_PictureAccessorKey&) override
    {
        return Smart_ptr<SC_PictureData>();
    }
    std::unique_ptr<WrdPicture> createWrdPicture(const SC_PictureAccessorKey&, bool) override { return nullptr; }
    // Refuses all keys, so whatever the set accepts below must come from its own handling of
    // inserted pictures.
    bool isAcceptable(const SC_PictureAccessorKey&) const override { return false; }
    int& deaths;
};

} // namespace

// The set asks the file's accessor first, then serves inserted pictures
// itself; swapping hands the old file accessor back alive.
TEST(SC_PictureAccessorSet, SelectsReleasesAndSwaps)
{
    int deaths = 0;
    Smart_ptr<SC_PictureData> data(new Bytes(6, {1, 2, 3}));
    SC_PictureAccessorKeyExternal key(data);
    {
        SC_PictureAccessorSet set(new FileAccessor(deaths));
        EXPECT_TRUE(set.isAcceptable(key));
        EXPECT_EQ(data.get(), set.readPictureData(key).get());
        // Ownership moves to this pointer. At the end of the block both it and the set are
        // destroyed, so a set that still held on to the accessor would raise the count to 2.
        std::unique_ptr<SC_PictureAccessor> released(set.releaseEmbedded());
        EXPECT_EQ(nullptr, set.embedded());
        EXPECT_EQ(data.get(), set.readPictureData(key).get());
    }
    EXPECT_EQ(1, deaths); // the released one, by its new owner only

    Scribent_DOM doc(names(), false);
    FileAccessor* first = new FileAccessor(deaths);
    doc.UpdatePictureAccessor(first);
    // Swapping returns the old accessor without deleting it, whereas UpdatePictureAccessor deletes
    // the one it replaces. The count therefore stays at 1 here.
    std::unique_ptr<SC_PictureAccessor> back(doc.SwapPictureAccessor(new FileAccessor(deaths)));
    EXPECT_EQ(first, back.get());
    EXPECT_EQ(1, deaths);
    doc.UpdatePictureAccessor(nullptr); // deletes the second
    EXPECT_EQ(2, deaths);
    // With no file accessor left, inserted pictures are still served.
    EXPECT_EQ(data.get(), doc.pictureAccessor()->readPictureData(key).get());

    // A DIB's bitmap file header is not part of the blip.
    Bytes dib(7, {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40});
    Bytes bare(7, {40, 0, 0, 0, 'B', 'M'});
    Bytes png(6, {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(14u, SC_PictureAccessor::BlipDataOffset(dib));
    EXPECT_EQ(0u, SC_PictureAccessor::BlipDataOffset(bare));
    EXPECT_EQ(0u, SC_PictureAccessor::BlipDataOffset(png));
}

// No operation adds field commands; the layout's queries on a list with
// commands [2, 5) and [8, 9), and on an empty one.
TEST(SC_FieldsCommandList, Queries)
{
    SC_FieldsCommandList empty;
    SC_FieldsCommandList::iterator it;
    empty.GetCommandIter(0, it);
    EXPECT_TRUE(it == empty.end());
    // 0 is the answer when no command follows, so a caller cannot tell it from a command at offset
    // 0.
    EXPECT_EQ(0u, empty.GetFirstCommandPosAfterTextOffset(3));
    EXPECT_FALSE(empty.GetCommandData(3));
    EXPECT_EQ(0u, empty.GetCommandsCountInRangle(0, 10));

    SC_FieldsCommandList list;
    // Added out of order on purpose: the queries below expect the command at 2 to come before the
    // one at 8. The arguments are start, length and id.
    list.AddCommand(Smart_ptr<SC_FieldsCommand>(new SC_FieldsCommand(8, 1, 2)));
    list.AddCommand(Smart_ptr<SC_FieldsCommand>(new SC_FieldsCommand(2, 3, 1)));
    EXPECT_EQ(2u, list.GetFirstCommandPosAfterTextOffset(0));
    // An offset inside a command gives that command's own start. The end is exclusive, so 5
    // already leads to the next command, at 8.
    EXPECT_EQ(2u, list.GetFirstCommandPosAfterTextOffset(4));
    EXPECT_EQ(8u, list.GetFirstCommandPosAfterTextOffset(5));
    EXPECT_EQ(0u, list.GetFirstCommandPosAfterTextOffset(9));
    // Offset 6 lies between the two commands, and the one that follows it is returned instead of
    // nothing.
    EXPECT_EQ(2, list.GetCommandData(6)->GetCommandID());
    EXPECT_EQ(0u, list.GetCommandsCountInRangle(0, 20)); // no command holds 0
    // Offset 3 lies inside [2, 5), so counting can begin there, unlike at 0 in the query above,
    // which finds nothing although both commands come later.
    EXPECT_EQ(1u, list.GetCommandsCountInRangle(3, 4));
    EXPECT_EQ(2u, list.GetCommandsCountInRangle(3, 5));
}

}  // namespace document_test
