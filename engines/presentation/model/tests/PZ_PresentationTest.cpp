/*
 * Checks the presentation model through its public calls: handing out ids, the slide and master
 * lists, links and named shows after deletions, and the way a page finds its colour scheme. Most
 * tests build small pages with the helpers below and compare ids, numbers or packed colours with
 * literal values. The last test instead builds the model from the records of a real file and
 * compares its colours with those a Python script reads at the same offsets. Errors are compared
 * as numeric codes taken by codeOf, where 0 means that nothing was thrown.
 */
#include "engines/presentation/model/PZ_Presentation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Notes.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/GenericObject.h"
#include "formats/officeart/EshBSE.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptSlideShowAtoms.h"
#include "engines/presentation/model/PZ_RecordTypes.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/tests/PptTestSupport.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/geometry/CsColour.h"

namespace pz_presentation_test {

using namespace ORX::PZEngine;
using ORX::ObjectOrNothing;
using ORX::Smart_ptr;

namespace {

// Builds a page with just an id and a persist reference. It has no slide record, so validateSlides
// refuses it until one is set.
template <class T>
Smart_ptr<T> page(uint32_t id, uint32_t ref)
{
    Smart_ptr<T> p(new T);
    p->SetSlideId(id);
    p->SetPersistRef(ref);
    return p;
}

// The caller hands the result to SetSlideAtom, after which the page deletes it.
PptSlideAtom* slideAtom(int32_t masterId, bool followScheme)
{
    PptSlideAtom* atom = new PptSlideAtom;
    atom->m_masterId = masterId;
    atom->m_followMasterScheme = followScheme;
    return atom;
}

// A scheme whose first colour tells it apart; the others are the first plus 1..7.
PptColorSchemeAtom* scheme(uint32_t rgb)
{
    // The base colours used in the tests end in a zero byte, so adding up to 7 changes blue alone
    // and never carries into green.
    PptColorSchemeAtom* s = new PptColorSchemeAtom;
    for (uint32_t i = 0; i < PptColorSchemeAtom::ColourCount; ++i)
        s->m_colours[i] = rgb + i;
    return s;
}

// Narrows each unit to a char, which loses nothing for the plain ASCII locations compared here.
std::string ascii(const CsString& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.m_ulCount; ++i)
        out += char(text.m_pBuffer[i]);
    return out;
}

// Packs a colour as 0xRRGGBB, the same form in which scheme() assigns it, so expected values can
// be written as one number.
uint32_t rgbOf(const CsColour& c)
{
    return (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
}

// 0 stands for no scheme, so no scheme in the tables may begin with black.
uint32_t firstColour(const PptColorSchemeAtom* s)
{
    return s ? rgbOf(s->m_colours[0]) : 0;
}

// An image of which only isFromFile matters: RemoveFileProxies decides by it what to drop. The
// other calls answer null.
class FileImage : public PZ_ImageBase
{
public:
    explicit FileImage(bool fromFile) : m_fromFile(fromFile), m_bse(nullptr) {}
    Smart_ptr<PZ_Image> getImage() override { return Smart_ptr<PZ_Image>(); }
    bool isFromFile() const override { return m_fromFile; }
    EshBSE* getBSE() override { return nullptr; }
    EshBlip* retrieveAtom() override { return nullptr; }
    bool m_fromFile;
    EshBSE* m_bse;
};

// The same for the sound list.
class FileSound : public PZ_SoundBase
{
public:
    explicit FileSound(bool fromFile) : m_fromFile(fromFile) {}
    Smart_ptr<PZ_Sound> getSound() override { return Smart_ptr<PZ_Sound>(); }
    bool isFromFile() const override { return m_fromFile; }
    bool m_fromFile;
};

} // namespace

// Each row fills a new presentation, draws ids from it and compares them in the order drawn. The
// next id is one above the highest in use, and deleting a slide must not lower it, or two slides
// of one session could share an id.
TEST(PZ_PresentationTest, IdsContinueFromTheModelAndAreNeverHandedOutTwice)
{
    // The fill step builds the model and the ask step draws the ids. The error is the code the ask
    // step must throw, or 0; when it throws, expected is empty because nothing was returned.
    struct Row
    {
        const char* name;
        std::function<void(PZ_Presentation&)> fill;
        std::function<std::vector<uint32_t>(const PZ_Presentation&)> ask;
        std::vector<uint32_t> expected;
        int32_t error;
    };
    // A braced list evaluates its elements from left to right, so the order of the three calls is
    // fixed.
    auto ids = [](const PZ_Presentation& p) {
        return std::vector<uint32_t>{p.GetNextSlideId(), p.GetNextSlideRef(), p.GetNextNotesSlideId()};
    };
    // The highest slide id is 300, so 301 and 302 follow. The highest reference is 12 and belongs
    // to the notes page, so the next is 13 and not 6.
    auto loaded = [](PZ_Presentation& p) {
        p.appendSlide(page<PZ_Slide>(256, 3));
        Smart_ptr<PZ_Slide> second = page<PZ_Slide>(300, 5);
        second->SetNoteSlide(page<PZ_Notes>(0, 12));
        p.appendSlide(second);
    };
    const std::vector<Row> rows = {
        {"empty", [](PZ_Presentation&) {}, ids, {1, 1, 258}, 0},
        {"loaded slides", loaded,
         [](const PZ_Presentation& p) {
             return std::vector<uint32_t>{p.GetNextSlideId(), p.GetNextSlideId(), p.GetNextSlideRef()};
         },
         {301, 302, 13}, 0},
        {"notes ids in use",
         [](PZ_Presentation& p) {
             // The notes ids 258, 259 and 260 are taken, so the next is 261. With no notes page
             // the first one given is 258, as the empty row shows.
             for (uint32_t i = 0; i < 3; ++i)
             {
                 Smart_ptr<PZ_Slide> s = page<PZ_Slide>(256 + i, 1 + i);
                 s->SetNoteSlide(page<PZ_Notes>(258 + i, 10 + i));
                 p.appendSlide(s);
             }
         },
         [](const PZ_Presentation& p) { return std::vector<uint32_t>{p.GetNextNotesSlideId()}; }, {261}, 0},
        {"masters count for references only",
         [](PZ_Presentation& p) {
             // The references 2, 7 and 9 give 10, as every page takes one. The slide id stays at
             // 257 and the notes id at 258, because the large ids of the two masters would
             // otherwise push both far up.
             p.appendSlide(page<PZ_Slide>(256, 2));
             p.appendMasterSlide(page<PZ_MasterSlide>(0x80000001u, 7));
             p.SetMasterNoteSlide(page<PZ_Notes>(0x80000002u, 9));
         },
         ids, {257, 10, 258}, 0},
        {"a number handed out stays used after its slide goes",
         [](PZ_Presentation& p) { p.appendSlide(page<PZ_Slide>(256, 2)); },
         [](const PZ_Presentation& p) {
             // The slide has id 256, so 257 is handed out here. With the slide gone, setMaxIndexes
             // finds no id in the list, yet the next must still be 258.
             const uint32_t first = p.GetNextSlideId();
             // The ask step takes a const reference, but the presentation in the loop below is not
             // const, so casting the const away is allowed.
             const_cast<PZ_Presentation&>(p).DeleteSlide(0);
             p.setMaxIndexes();
             return std::vector<uint32_t>{first, p.GetNextSlideId()};
         },
         {257, 258}, 0},
        {"a slide deleted before any id was asked for keeps its ids used",
         [](PZ_Presentation& p) {
             p.appendSlide(page<PZ_Slide>(256, 2));
             p.appendSlide(page<PZ_Slide>(257, 3));
         },
         [](const PZ_Presentation& p) {
             // Slide 257 with reference 3 goes before any id was drawn, so DeleteSlide itself has
             // to take note of them. Counting only the slide left would give 257 and 3 again.
             const_cast<PZ_Presentation&>(p).DeleteSlide(1);
             return std::vector<uint32_t>{p.GetNextSlideId(), p.GetNextSlideRef()};
         },
         {258, 4}, 0},
        {"no slide id left", [](PZ_Presentation& p) { p.appendSlide(page<PZ_Slide>(0xFFFFFFFFu, 1)); },
         [](const PZ_Presentation& p) { return std::vector<uint32_t>{p.GetNextSlideId()}; }, {}, 1004},
        {"no reference left", [](PZ_Presentation& p) { p.appendSlide(page<PZ_Slide>(1, 0xFFFFFFFFu)); },
         [](const PZ_Presentation& p) { return std::vector<uint32_t>{p.GetNextSlideRef()}; }, {}, 1004},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new presentation for each row, since ids drawn in one row would move the counters of
        // the next.
        PZ_Presentation p;
        row.fill(p);
        std::vector<uint32_t> got;
        // In the last two rows the highest number is already 0xFFFFFFFF. One more would wrap to 0,
        // so the call throws 1004 and the list stays empty.
        EXPECT_EQ(row.error, codeOf([&] { got = row.ask(p); }));
        EXPECT_EQ(row.expected, got);
    }
}

// A link to a slide goes where its slide went; once the slide is deleted it
// goes to no slide, not to the one that took its number. Before a save the
// location's number is made the slide's number now, in the table and in the
// link's record.
TEST(PZ_PresentationTest, SlideLinksFollowTheirSlideAndADeletedOneGoesNowhere)
{
    PZ_Presentation p;
    p.SetDocument(new GenericObject(*new PptContainer(1000))); // deleted with p
    for (uint32_t i = 0; i < 3; ++i)
        p.appendSlide(page<PZ_Slide>(256 + i, 2 + i));
    // The 3 is a slide number counted from 1, so the link goes to the slide with id 258.
    const int32_t link = p.SlideHyperlinkFor(0, 3);
    ASSERT_NE(0, link);
    // A reference into the table, so the checks below see each change RenumberSlideJumps makes to
    // the entry.
    const PZ_Url& url = p.UrlTable()[link];
    // Reads the location back from the document tree: the last entry of the hyperlink list, whose
    // third child is the location string. Any other shape of the tree gives "none", which fails
    // the comparison instead of crashing.
    auto recorded = [&p] {
        const PZ_Object* list = p.GetDocument()->GetChildByType(PZRecordType::ExObjListType);
        const PZ_Object* entry = list ? list->GetChild(list->NumChildren() - 1) : nullptr;
        const PptCString* text =
                entry && entry->NumChildren() == 3 ? dynamic_cast<const PptCString*>(entry->GetChild(2)->getEshObject()) : nullptr;
        return text ? ascii(text->m_text) : std::string("none");
    };
    // The location holds the slide id, the slide number and a title, parted by commas. The id
    // identifies the slide; the number is only as fresh as the last renumbering.
    EXPECT_EQ("258,3,Slide 3", ascii(url.m_location));

    // Held here so that the slide outlives its deletion and the same object can be put back.
    Smart_ptr<PZ_Slide> third = p.Slide(2);
    p.DeleteSlide(2);
    p.InsertSlide(third, 0);
    // The order is now 258, 256, 257. The slide is found by its id as number 1, although the
    // location still says 3.
    EXPECT_EQ(1u, p.SlideOfHyperlink(url));
    p.RenumberSlideJumps();
    EXPECT_EQ("258,1,Slide 3", ascii(url.m_location));
    EXPECT_EQ("258,1,Slide 3", recorded());

    p.DeleteSlide(0);
    // Puts another slide at number 1, where the deleted one stood. It gets a new id, so a link
    // that went by number would land on it, while one that goes by id finds nothing.
    p.InsertSlide(page<PZ_Slide>(p.GetNextSlideId(), p.GetNextSlideRef()), 0);
    EXPECT_NE(258u, p.Slide(0)->GetSlideId());
    // Slide numbers count from 1, which leaves 0 free for no slide; the renumbering writes that 0
    // into the location as well.
    EXPECT_EQ(0u, p.SlideOfHyperlink(url));
    p.RenumberSlideJumps();
    EXPECT_EQ("258,0,Slide 3", ascii(url.m_location));
    EXPECT_EQ("258,0,Slide 3", recorded());

    // Brought back (an undone deletion), it is the link's slide again.
    p.InsertSlide(third, 2);
    // The list is now the new slide, 256, 258, 257, which makes the returned slide number 3.
    EXPECT_EQ(3u, p.SlideOfHyperlink(url));
    p.RenumberSlideJumps();
    EXPECT_EQ("258,3,Slide 3", recorded());
}

// Before a save the slides deleted in the session leave the named shows; an
// id the show had that no slide of the session had stays, as does a slide
// deleted and brought back.
TEST(PZ_PresentationTest, DeletedSlidesLeaveTheNamedShows)
{
    PZ_Presentation p;
    GenericObject* document = new GenericObject(*new PptContainer(1000));
    p.SetDocument(document); // deleted with p
    // Builds the tree by hand: the document holds the list of shows, that holds one show, and the
    // show holds the record with the ids.
    GenericObject* shows = new GenericObject(*new PptContainer(0x0410));
    document->AppendChild(*shows);
    GenericObject* show = new GenericObject(*new PptContainer(0x0411));
    shows->AppendChild(*show);
    // The tree owns this record. The pointer is read again at the end, so the ids must be dropped
    // from the record in place, not by putting another one there.
    PptNamedShowSlidesAtom* ids = new PptNamedShowSlidesAtom;
    show->AppendChild(*new GenericObject(*ids));
    // The session has slides 256 to 258. No slide ever had 999, so it must be kept, and the mixed
    // order shows whether the remaining ids keep theirs.
    const std::vector<uint32_t> given = {258, 999, 256, 257};
    ids->setSlideIDCount(uint32_t(given.size()));
    for (uint32_t i = 0; i < given.size(); ++i)
        ids->setSlideIDAt(i, given[i]);
    for (uint32_t i = 0; i < 3; ++i)
        p.appendSlide(page<PZ_Slide>(256 + i, 2 + i));
    // Keeps the first slide alive through its deletion, so that it can be inserted again with its
    // id.
    Smart_ptr<PZ_Slide> first = p.Slide(0);
    // Slide 258 goes for good, while 256 goes and comes back. Only 258 is both deleted in the
    // session and absent from the list when the shows are updated.
    p.DeleteSlide(2);
    p.DeleteSlide(0);
    p.InsertSlide(first, 0);
    p.DropDeletedSlidesFromShows();
    std::vector<uint32_t> kept;
    for (uint32_t i = 0; i < ids->getSlideIDCount(); ++i)
        kept.push_back(ids->getSlideIDAt(i));
    EXPECT_EQ((std::vector<uint32_t>{999, 256, 257}), kept);
}

TEST(PZ_PresentationTest, SlideListAndLookups)
{
    PZ_Presentation p;
    // The twin shares its id with the first slide and its reference with the second, and a master
    // has reference 5 too, so each lookup below has more than one candidate.
    Smart_ptr<PZ_Slide> a = page<PZ_Slide>(256, 4), b = page<PZ_Slide>(257, 5), twin = page<PZ_Slide>(256, 5);
    Smart_ptr<PZ_MasterSlide> m = page<PZ_MasterSlide>(0x80000001u, 5), n = page<PZ_MasterSlide>(0x80000002u, 6);
    p.appendSlide(b);
    // Inserted before the slide appended above, which gives the order a, b, twin.
    p.InsertSlide(a, 0);
    p.InsertSlide(twin, 2); // the count appends
    p.appendMasterSlide(m);
    p.appendMasterSlide(n);
    ASSERT_EQ(3u, p.SlideCount());
    EXPECT_EQ(a, p.Slide(0));
    EXPECT_EQ(twin, p.Slide(2));
    EXPECT_EQ(n, p.MasterSlide(1));

    // The first match in list order wins; slides come before masters.
    EXPECT_EQ(a, p.FindSlide(256));
    EXPECT_EQ(b, p.FindSlideByRefId(5));
    EXPECT_EQ(m, p.FindMasterSlide(0x80000001u));
    EXPECT_EQ(m, p.FindMasterSlideByRefId(5));
    // Slide b and master m both have reference 5, and the slide wins. Reference 6 belongs to a
    // master alone, so the search must go on to the masters.
    EXPECT_EQ(Smart_ptr<PZ_SlideBase>(b), p.FindSlideOrMasterByRefId(5));
    EXPECT_EQ(Smart_ptr<PZ_SlideBase>(n), p.FindSlideOrMasterByRefId(6));
    EXPECT_FALSE(p.FindSlideOrMasterByRefId(7));
    EXPECT_FALSE(p.FindSlide(0x80000001u)); // masters are not slides
    EXPECT_FALSE(p.FindMasterSlide(256));
    // Numbers count from 1 and 0 means not found. Reference 6 gives 0 because masters have no
    // slide number.
    EXPECT_EQ(1u, p.FindSlideNumberByRefId(4));
    EXPECT_EQ(2u, p.FindSlideNumberByRefId(5));
    EXPECT_EQ(0u, p.FindSlideNumberByRefId(6));

    p.DeleteSlide(0);
    EXPECT_EQ(2u, p.SlideCount());
    // Only the local pointer is left; a higher count would mean that a list still held the slide.
    EXPECT_EQ(1, a->refCount()); // the presentation's reference went
    EXPECT_EQ(0u, p.FindSlideNumberByRefId(4));

    // Index errors change nothing.
    EXPECT_EQ(1005, codeOf([&] { p.Slide(2); }));
    EXPECT_EQ(1005, codeOf([&] { p.MasterSlide(2); }));
    // With two slides the valid positions are 0 to 2, where 2 appends; 3 would leave a gap.
    EXPECT_EQ(1005, codeOf([&] { p.InsertSlide(a, 3); }));
    EXPECT_EQ(1005, codeOf([&] { p.DeleteSlide(2); }));
    EXPECT_EQ(2u, p.SlideCount());
    // The refused insertion must not have kept a reference either.
    EXPECT_EQ(1, a->refCount());
}

// A page uses its own schemes unless its record says to follow a master that exists; then the
// search moves to that master and goes on from there. A slide following master 2 goes from 2 to 1
// and ends with 0xC00000 as scheme and 0xA00000 as first palette colour. A missing master falls
// back to the slide's own schemes, but a circle of masters gives none, even when the slide has
// some.
TEST(PZ_PresentationTest, ColourSchemeAndPaletteOfASlide)
{
    // Masters: 1 with three schemes, 2 (a title master) following 1, 3 and 4
    // following each other, 5 following itself.
    struct Row
    {
        const char* name;
        int32_t masterId;
        bool follow;
        std::vector<uint32_t> own;
        uint32_t scheme;  // first colour of GetColorScheme, 0 for none
        uint32_t palette; // first colour of the palette, 0 for empty
    };
    const std::vector<Row> rows = {
        {"own schemes: the last is the scheme, the first gives the palette", 1, false,
         {0x100000, 0x200000, 0x300000}, 0x300000, 0x100000},
        {"follows its master", 1, true, {0x400000}, 0xC00000, 0xA00000},
        {"follows a title master that follows its main master", 2, true, {}, 0xC00000, 0xA00000},
        {"names a master that is not there", 9, true, {0x400000, 0x500000}, 0x500000, 0x400000},
        {"no scheme and no master to follow", 1, false, {}, 0, 0},
        {"masters following each other", 3, true, {0x400000}, 0, 0},
        {"a master following itself", 5, true, {0x400000}, 0, 0},
    };
    PZ_Presentation p;
    // The followed id also serves as the flag: 0 means that the master follows nobody, which works
    // because no master here has id 0.
    auto master = [&](uint32_t id, int32_t follows, std::vector<uint32_t> schemes) {
        Smart_ptr<PZ_MasterSlide> m(PZ_MasterSlide::NewL());
        m->SetSlideId(id);
        m->SetSlideAtom(slideAtom(follows, follows != 0));
        for (uint32_t s : schemes)
            m->AppendColorScheme(scheme(s));
        p.appendMasterSlide(m);
    };
    master(1, 0, {0xA00000, 0xB00000, 0xC00000});
    master(2, 1, {0xD00000});
    master(3, 4, {0xE00000});
    master(4, 3, {0xF00000});
    master(5, 5, {0x010000});

    // The master with three records: the scheme is the last, the palette the first.
    EXPECT_EQ(0xC00000u, firstColour(p.GetColorScheme(*p.MasterSlide(0))));
    std::vector<const PptColorSchemeAtom*> list;
    // The list comes back in reverse order of appending: the current scheme is first and the one
    // that gives the palette is last.
    p.GetColorSchemeList(*p.MasterSlide(0), list);
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(0xC00000u, firstColour(list[0]));
    EXPECT_EQ(0xA00000u, firstColour(list[2]));

    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        PZ_Slide slide;
        slide.SetSlideAtom(slideAtom(row.masterId, row.follow));
        for (uint32_t s : row.own)
            slide.AppendColorScheme(scheme(s));
        EXPECT_EQ(row.scheme, firstColour(p.GetColorScheme(slide)));
        // Starts with one colour in it, so that a row expecting no palette fails if the old
        // content is left standing.
        std::vector<CsColour> palette(1, CsColour(0x123456)); // cleared first
        p.GetSlidePalette(slide, palette);
        if (row.palette == 0)
        {
            EXPECT_TRUE(palette.empty());
            continue;
        }
        // The loop below indexes eight colours, so a wrong size has to stop the test here.
        ASSERT_EQ(8u, palette.size());
        // The colours of a scheme differ by their index, so this checks their order as well as
        // their values.
        for (uint32_t i = 0; i < 8; ++i)
            EXPECT_EQ(row.palette + i, rgbOf(palette[i])) << i;
    }

    // A slide without a slide record uses its own schemes.
    PZ_Slide bare;
    bare.AppendColorScheme(scheme(0x600000));
    EXPECT_EQ(0x600000u, firstColour(p.GetColorScheme(bare)));
}

TEST(PZ_PresentationTest, ValidationNotesPagesAndStores)
{
    {
        PZ_Presentation p;
        // An empty presentation is valid; a slide or a master without a slide record is not.
        EXPECT_EQ(0, codeOf([&] { p.validateSlides(); }));
        p.appendSlide(page<PZ_Slide>(256, 1));
        EXPECT_EQ(23554, codeOf([&] { p.validateSlides(); }));
        p.Slide(0)->SetSlideAtom(new PptSlideAtom);
        EXPECT_EQ(0, codeOf([&] { p.validateSlides(); }));
        p.appendMasterSlide(page<PZ_MasterSlide>(0x80000001u, 2));
        EXPECT_EQ(23554, codeOf([&] { p.validateSlides(); }));
    }

    // A notes page takes the notes id of its slide's record, whichever comes first.
    PZ_Slide slide;
    // The slide owns the record once it is set, so it is not deleted here.
    PptSlideAtom* atom = slideAtom(0, false);
    atom->m_notesId = 259;
    // The page keeps its own id 7 until the record arrives and gives it 259. The second page, set
    // after the record, must take 259 at once.
    slide.SetNoteSlide(page<PZ_Notes>(7, 8));
    EXPECT_EQ(7u, slide.GetNoteSlide()->GetSlideId());
    slide.SetSlideAtom(atom);
    EXPECT_EQ(259u, slide.GetNoteSlide()->GetSlideId());
    slide.SetNoteSlide(page<PZ_Notes>(7, 8));
    EXPECT_EQ(259u, slide.GetNoteSlide()->GetSlideId());

    PZ_Presentation p;
    p.setSlideSize(5760, 4320);
    EXPECT_EQ(5760, p.SlideWidth());
    EXPECT_EQ(4320, p.SlideHeight());

    p.setVoiceNoteImage(ObjectOrNothing<uint32_t>(3u));
    ASSERT_TRUE(p.getVoiceNoteImage().hasValue());
    EXPECT_EQ(3u, *p.getVoiceNoteImage().get());
    // An empty value clears the stored number; it does not leave the 3 in place.
    p.setVoiceNoteImage(ObjectOrNothing<uint32_t>());
    EXPECT_FALSE(p.getVoiceNoteImage().hasValue());

    // The hyperlink table makes an entry on first access by id.
    p.UrlTable()[4].m_second = CsString();
    EXPECT_EQ(1u, p.UrlTable().size());
    EXPECT_EQ(4, p.UrlTable().begin()->first);

    // Proxies into the source file go; what is in memory stays.
    Smart_ptr<PZ_ImageBase> memoryImage(new FileImage(false));
    p.GetImageList().SetImage(memoryImage, 1);
    p.GetImageList().SetImage(Smart_ptr<PZ_ImageBase>(new FileImage(true)), 2);
    Smart_ptr<PZ_SoundBase> memorySound(new FileSound(false));
    p.GetSoundList().SetSoundFromFile(memorySound, 1);
    p.GetSoundList().SetSoundFromFile(Smart_ptr<PZ_SoundBase>(new FileSound(true)), 2);
    // What stays must keep its number: entry 1 is still found under 1 after entry 2 is gone.
    p.RemoveFileProxies();
    EXPECT_EQ(memoryImage, p.GetImageList().GetImage(1));
    EXPECT_FALSE(p.GetImageList().GetImage(2));
    EXPECT_EQ(memorySound, p.GetSoundList().GetSound(1));
    EXPECT_FALSE(p.GetSoundList().GetSound(2));

    // The document is the presentation's, but a replaced one is the caller's.
    GenericObject* former = new GenericObject(*new PptCString);
    // Setting the next document does not delete this one, so it is still valid for the comparison
    // and has to be deleted by hand.
    p.SetDocument(former);
    p.SetDocument(new GenericObject(*new PptCString)); // deleted with p
    EXPECT_NE(former, p.GetDocument());
    delete former;
}

namespace {

// Reads a little-endian number whatever the host's byte order; four bytes must be readable. The
// casts come before the shifts so that a high top byte is not shifted into the sign of an int.
uint32_t le32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Masks each part to one byte so that it gives exactly two digits. The upper case matters, because
// the text is compared with the script's output as it is.
std::string hex(const CsColour& c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", unsigned(c.red & 0xFF), unsigned(c.green & 0xFF),
                  unsigned(c.blue & 0xFF));
    return buf;
}

} // namespace

// The masters and slides of a LibreOffice .ppt, built by hand from their
// SlideAtom and ColorSchemeAtom records: each page's palette is the first
// scheme record of the page it resolves to and its scheme the last, with
// the colours that a separate olefile script decodes at those offsets.
TEST(PZ_PresentationTest, SchemesOfALibreOfficeFileAgreeWithOlefile)
{
    const std::string path = ppttest::kData + "records.ppt";
    // Runs a separate reader over the same file, so an error in the record parsing here cannot
    // confirm itself. A status other than 0 ends the test.
    const PythonOutput theirs = runPythonScript("formats/powerpoint/tests/check_client_records.py", "colours " + path);
    ASSERT_EQ(0, theirs.status);
    std::map<uint32_t, std::string> colours; // scheme offset -> "RRGGBB ..." of its eight colours
    {
        std::istringstream in(theirs.out);
        std::string line;
        while (std::getline(in, line))
        {
            const size_t space = line.find(' ');
            // A line holds the offset, a space and the eight colours; only the first space splits
            // it, as the colours are parted by spaces too.
            colours[std::stoul(line.substr(0, space))] = line.substr(space + 1);
        }
    }

    const std::vector<unsigned char> stream = ppttest::documentStream(path);
    // A page and the stream offsets of its scheme records, in the order they were appended, so
    // that the first and last offsets match the first and last schemes.
    struct Built
    {
        Smart_ptr<PZ_Slide> page;
        std::vector<uint32_t> schemeOffsets;
    };
    std::vector<Built> pages;
    std::vector<uint32_t> masterIds; // the master list's slide ids, in order
    // Set while the records walked belong to the master list: a type 0x0FF0 record at depth 1 with
    // instance 1 turns it on, and the next record at depth 1 turns it off.
    bool inMasterList = false;
    for (const PptRecordTree::Entry& e : ppttest::records(stream))
    {
        const EshHeader& h = e.header;
        // The record header takes 8 bytes, so the offsets below count from the end of it.
        const unsigned char* body = stream.data() + h.m_offset + 8;
        if (e.depth == 1 && h.m_recordType == 0x0FF0)
            inMasterList = h.m_instance == 1;
        else if (e.depth == 1)
            inMasterList = false;
        // The id takes bytes 12 to 15 of the body, so a shorter record is passed over.
        if (inMasterList && e.depth == 2 && h.m_recordType == PptSlidePersistAtom::RecordType && h.m_dataLength >= 16)
            masterIds.push_back(le32(body + 12));
        // Starts a new page. The records one level below it are then put on the last page in the
        // list.
        if (e.depth == 0 && (h.m_recordType == 0x03F8 || h.m_recordType == 0x03EE))
        {
            // Masters and slides share one list through the slide class; the type is found again
            // by a dynamic_cast when the model is filled.
            Built b;
            if (h.m_recordType == 0x03F8)
                b.page = Smart_ptr<PZ_Slide>(PZ_MasterSlide::NewL());
            else
                b.page = Smart_ptr<PZ_Slide>(PZ_Slide::NewL());
            pages.push_back(b);
        }
        // The length check covers every offset read here, and records met before the first page
        // are passed over.
        if (e.depth == 1 && !pages.empty() && h.m_recordType == PptSlideAtom::RecordType && h.m_dataLength == 24)
        {
            PptSlideAtom* atom = new PptSlideAtom(h);
            atom->m_masterId = static_cast<int32_t>(le32(body + 12));
            atom->m_notesId = le32(body + 16);
            atom->m_followMasterScheme = (body[20] & 0x2) != 0;
            pages.back().page->SetSlideAtom(atom);
        }
        if (e.depth == 1 && !pages.empty() && h.m_recordType == PptColorSchemeAtom::RecordType &&
            h.m_dataLength == 32)
        {
            PptColorSchemeAtom* s = new PptColorSchemeAtom(h);
            // Each colour takes four bytes, with red, green and blue first; the fourth is not
            // used.
            for (uint32_t i = 0; i < 8; ++i)
                s->m_colours[i] = (uint32_t(body[4 * i]) << 16) | (uint32_t(body[4 * i + 1]) << 8) | body[4 * i + 2];
            pages.back().page->AppendColorScheme(s);
            pages.back().schemeOffsets.push_back(h.m_offset);
        }
    }

    PZ_Presentation p;
    // Points into the vector of pages, which must not grow from here on, or the pointers would
    // dangle.
    std::map<const PZ_SlideBase*, const Built*> byPage;
    size_t masters = 0;
    for (const Built& b : pages)
    {
        byPage[b.page.get()] = &b;
        if (Smart_ptr<PZ_MasterSlide> m = Smart_ptr<PZ_MasterSlide>(dynamic_cast<PZ_MasterSlide*>(b.page.get())))
        {
            // The masters in stream order take the ids of the master list in its order. This stops
            // a surplus master from reading past the end, and the count check after the loop finds
            // a missing one.
            ASSERT_LT(masters, masterIds.size());
            m->SetSlideId(masterIds[masters++]);
            p.appendMasterSlide(m);
        }
        else
        {
            p.appendSlide(b.page);
        }
    }
    ASSERT_EQ(masterIds.size(), p.MasterSlideCount());
    ASSERT_LE(2u, p.SlideCount());
    EXPECT_NO_THROW(p.validateSlides());

    for (const Built& b : pages)
    {
        const PZ_Slide& slide = *b.page;
        const PptSlideAtom& atom = *slide.GetPptSlideAtom();
        // Works out the expected page apart from the model: the slide itself, or the master it
        // follows. It goes one step only, so it agrees with the model as long as that master does
        // not follow another.
        const PZ_Slide* source = &slide;
        if (atom.m_followMasterScheme)
        {
            // The smart pointer ends with this block, but the presentation still holds the master,
            // so the plain pointer stays valid.
            if (Smart_ptr<PZ_MasterSlide> m = p.FindMasterSlide(static_cast<uint32_t>(atom.m_masterId)))
                source = m.get();
        }
        const std::vector<uint32_t>& offsets = byPage[source]->schemeOffsets;
        // Guards the front and back below, which need at least one offset.
        ASSERT_FALSE(offsets.empty());
        std::vector<CsColour> palette;
        p.GetSlidePalette(slide, palette);
        std::string got;
        // Joins the colours with single spaces, the form in which the script prints them.
        for (const CsColour& c : palette)
            got += (got.empty() ? "" : " ") + hex(c);
        EXPECT_EQ(colours[offsets.front()], got);
        std::string scheme;
        for (const CsColour& c : p.GetColorScheme(slide)->m_colours)
            scheme += (scheme.empty() ? "" : " ") + hex(c);
        EXPECT_EQ(colours[offsets.back()], scheme);
    }
    // The master holds the scheme list and the current scheme, so its first
    // and last records differ in place if not in colour.
    EXPECT_LT(1u, pages.front().schemeOffsets.size());
}

}  // namespace pz_presentation_test
