// Slide, slide-show, persist and document-level records: defaults, their
// operations, the packing of the persist directory (checked against the
// directories of LibreOffice files) and the deep copy of recolour entries.
#include "formats/powerpoint/PptDocumentLevelAtoms.h"
#include "formats/powerpoint/PptPersistPtrIncrAtom.h"
#include "formats/powerpoint/PptProgBinaryTag.h"
#include "formats/powerpoint/PptRecolorInfoAtom.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptSlideShowAtoms.h"
#include "formats/powerpoint/PptUserEditAtom.h"
#include "formats/powerpoint/tests/PptTestSupport.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ppt_slide_and_document_records_test {

namespace {

// Gives the code of a thrown CsException, or 0 if the call came back, so that failing and passing
// calls can share one table.
template <class F>
int32_t codeOf(F f)
{
    try
    {
        f();
    }
    catch (const CsException& e)
    {
        return e.m_code;
    }
    return 0;
}

// Copies the packed words into a standard vector, which can be compared with an expected list and
// is printed by gtest on failure. A count of 0 gives an empty vector.
std::vector<uint32_t> words(const PptPersistPtrIncrAtom& a)
{
    return std::vector<uint32_t>(a.m_words.m_vector, a.m_words.m_vector + a.m_words.m_count);
}

} // namespace

TEST(PptSlideRecords, Defaults)
{
    PptSlideAtom slide;
    EXPECT_EQ(slide.getRecordType(), 0x03EF);
    for (int32_t p : slide.m_placeholders)
        EXPECT_EQ(p, 0);
    EXPECT_EQ(slide.m_masterId, 0);
    EXPECT_EQ(slide.m_notesId, 0u);
    EXPECT_FALSE(slide.m_followMasterObjects || slide.m_followMasterScheme || slide.m_followMasterBackground);

    struct Row
    {
        std::unique_ptr<PptAtom> record;
        uint16_t type;
    };
    // The rows are pushed one at a time because they hold unique_ptrs, which cannot be copied out
    // of an initializer list.
    std::vector<Row> rows;
    rows.push_back({std::make_unique<PptSlideBaseAtom>(), 0x03ED});
    rows.push_back({std::make_unique<PptNotesAtom>(), 0x03F1});
    rows.push_back({std::make_unique<PptSlidePersistAtom>(), 0x03F3});
    rows.push_back({std::make_unique<PptSSlideLayoutAtom>(), 0x03F7});
    rows.push_back({std::make_unique<PptSSSlideInfoAtom>(), 0x03F9});
    rows.push_back({std::make_unique<PptViewInfoAtom>(), 0x03FD});
    rows.push_back({std::make_unique<PptSlideViewInfoAtom>(), 0x03FE});
    rows.push_back({std::make_unique<PptVBAInfoAtom>(), 0x0400});
    rows.push_back({std::make_unique<PptSSDocInfoAtom>(), 0x0401});
    rows.push_back({std::make_unique<PptNamedShowSlidesAtom>(), 0x0412});
    rows.push_back({std::make_unique<PptViewSettingsAtom>(), 0x0415});
    rows.push_back({std::make_unique<PptSoundCollAtom>(), 0x07E5});
    rows.push_back({std::make_unique<PptSoundDataAtom>(), 0x07E7});
    rows.push_back({std::make_unique<PptOEPlaceholderAtom>(), 0x0BC3});
    rows.push_back({std::make_unique<PptOEShapeAtom>(), 0x0BDB});
    rows.push_back({std::make_unique<PptUserEditAtom>(), 0x0FF5});
    rows.push_back({std::make_unique<PptSrKinsokuAtom>(), 0x0FD2});
    rows.push_back({std::make_unique<PptRecolorInfoAtom>(), 0x0FE7});
    rows.push_back({std::make_unique<PptPrintOptions>(), 0x1770});
    rows.push_back({std::make_unique<PptReviewAtom>(), 0x36B1});
    for (const Row& r : rows)
    {
        EXPECT_EQ(r.record->getRecordType(), r.type);
        EXPECT_EQ(r.record->getVersion(), 0);
        // A record made without a header declares no body, so its length stays 0 until a header is
        // set.
        EXPECT_EQ(r.record->getDataLength(), 0);
        // -1 stands for "no id", which is what hasId reports.
        EXPECT_EQ(r.record->getId(), -1);
        EXPECT_FALSE(r.record->hasId());
    }

    PptSSDocInfoAtom show;
    EXPECT_EQ(show.m_penColour.m_index, 255);
    EXPECT_EQ(show.m_penColour.m_colour.alpha, 255);
    EXPECT_EQ(show.m_namedShow.m_ulCount, 0u);
    PptViewInfoAtom view;
    EXPECT_FALSE(view.m_zoomToFit);
    EXPECT_TRUE(view.m_draftMode);
    PptRecolorInfoAtom recolor;
    // The flags start with all 16 bits set, not at zero.
    EXPECT_EQ(recolor.m_flags, 0xFFFF);
    EXPECT_EQ(recolor.getColorSpecCount() + recolor.getFillSpecCount(), 0u);
    // On an empty list even index 0 is out of range. The index is signed, so a negative one has to
    // be refused as well.
    EXPECT_EQ(codeOf([&] { recolor.getColorSpecReference(0); }), 1005);
    EXPECT_EQ(codeOf([&] { recolor.getFillSpecReference(-1); }), 1005);
    // The constructor argument ends up in m_fill, which later decides the list the entry goes
    // into.
    PptRecolorSpec spec(true);
    EXPECT_EQ(EshColor::encodeColor(spec.m_from), 0xFFu);
    EXPECT_EQ(EshColor::encodeColor(spec.m_to), 0xFFu);
    EXPECT_FALSE(spec.m_flag);
    EXPECT_TRUE(spec.m_fill);

    const unsigned short* name = PptProgBinaryTag::getPPT_97();
    // The name is seven characters and a terminating zero. Both strings are built with an explicit
    // length of 8, so the zero takes part in the comparison.
    EXPECT_EQ(std::u16string(name, name + 8), std::u16string(u"___PPT9\0", 8));
    PptProgBinaryTag tag;
    ppttest::TraceVisitor trace;
    tag.accept(trace);
    EXPECT_EQ(trace.take(), "PptProgBinaryTag EshContainer EshObject");
    PptSoundDataAtom sound;
    EXPECT_TRUE(sound.hasUnreadBinaryData());
}

TEST(PptSlideRecords, Operations)
{
    PptSSSlideInfoAtom info;
    // Speeds 0 to 2 are kept. Anything outside becomes 2, on both sides: -1 does not turn into the
    // nearest value 0.
    for (const auto& c : std::vector<std::pair<int32_t, int32_t>>{{-1, 2}, {0, 0}, {1, 1}, {2, 2}, {3, 2}})
    {
        info.setSpeed(static_cast<PptSlideTransSpeedType>(c.first));
        EXPECT_EQ(info.getSpeed(), c.second) << c.first;
    }
    PptNotesAtom notes;
    // The top bit of the slide id marks a master: 0x80000100 has it, 0x100 does not.
    notes.m_slideId = 0x80000100u;
    EXPECT_TRUE(notes.isMaster());
    notes.m_slideId = 0x100;
    EXPECT_FALSE(notes.isMaster());

    PptNamedShowSlidesAtom show;
    show.setSlideIDCount(2);
    show.setSlideIDAt(1, 260);
    // Entries that have not been set read as 0.
    EXPECT_EQ(show.getSlideIDAt(0), 0u);
    // Growing the list keeps what is there: 260 stays at index 1 and the new entry at index 2 is
    // 0.
    show.setSlideIDCount(3);
    EXPECT_EQ(show.getSlideIDCount(), 3u);
    EXPECT_EQ(show.getSlideIDAt(1), 260u);
    EXPECT_EQ(show.getSlideIDAt(2), 0u);
    EXPECT_EQ(codeOf([&] { show.getSlideIDAt(3); }), 1005);
    EXPECT_EQ(codeOf([&] { show.setSlideIDAt(3, 1); }), 1005);
    PptNamedShowSlidesAtom copy;
    copy = show;
    EXPECT_EQ(copy.getSlideIDAt(1), 260u);

    // The placeholder's assignment and the nested-record assignments.
    PptOEPlaceholderAtom place(EshHeader(0, 0, 0x0BC3, 8, 500));
    place.m_position = 3;
    place.m_type = 14;
    place.m_size = 2;
    place.setId(8);
    PptOEPlaceholderAtom placeCopy;
    placeCopy = place;
    EXPECT_EQ(placeCopy.getHeader(), place.getHeader());
    EXPECT_EQ(placeCopy.getId(), 8);
    EXPECT_EQ(placeCopy.m_type, 14);
    EXPECT_EQ(placeCopy.m_size, 2);
    PptViewInfoAtom view(EshHeader(0, 0, 0x03FD, 52, 40));
    // This value lies two levels down in nested records, so the copy must reach through them.
    view.m_currentScale.m_x.m_numerator = 7;
    view.m_origin.m_point = CsPoint<int32_t>(-3, 4);
    view.m_draftMode = false;
    PptViewInfoAtom viewCopy;
    viewCopy = view;
    EXPECT_EQ(viewCopy.m_currentScale.m_x.m_numerator, 7);
    EXPECT_EQ(viewCopy.m_origin.m_point, CsPoint<int32_t>(-3, 4));
    EXPECT_FALSE(viewCopy.m_draftMode);
    // The offset is part of the header, which is copied along with the fields.
    EXPECT_EQ(viewCopy.getOffset(), 40u);
    PptSSDocInfoAtom doc;
    doc.m_namedShow.append(static_cast<unsigned short>('A'));
    doc.m_rangeBits = 0x8;
    PptSSDocInfoAtom docCopy;
    docCopy = doc;
    EXPECT_EQ(docCopy.m_namedShow, doc.m_namedShow);
    EXPECT_EQ(docCopy.m_rangeBits, 0x8u);
}

TEST(PptPersistDirectory, EntryWords)
{
    struct Case
    {
        const char* what;
        std::vector<uint32_t> ids;
        std::vector<uint32_t> expect;
        int32_t code;
    };
    // 4096 ids are one more than a single word can count.
    std::vector<uint32_t> run4096;
    for (uint32_t i = 1; i <= 4096; ++i)
        run4096.push_back(i);
    // A word holds the run length in its upper 12 bits and the first id in the lower 20. Ids 1, 2,
    // 3 give 3 << 20 | 1 = 0x300001, and 7, 8 give 0x200007. A run stops at 4095 (0xFFF), so id
    // 4096 (0x1000) starts a new word, 0x101000. An empty directory still packs into one zero
    // word, and 0x100000 does not fit into 20 bits.
    const std::vector<Case> cases = {
        {"two runs", {1, 2, 3, 7, 8}, {0x300001, 0x200007}, 0},
        {"unordered", {8, 3, 1, 7, 2}, {0x300001, 0x200007}, 0},
        {"empty", {}, {0}, 0},
        {"single", {0xFFFFF}, {0x1FFFFF}, 0},
        {"4096 consecutive", run4096, {0xFFF00001u, 0x101000}, 0},
        {"id past 20 bits", {1, 0x100000}, {}, 1004},
    };
    for (const Case& c : cases)
    {
        PptPersistPtrIncrAtom dir(EshHeader(0, 0, 0x1772, 0, 0));
        // The offsets play no part in the words; they just need to be there.
        for (uint32_t id : c.ids)
            dir.addReference(id, id * 16);
        // Adding references does not produce words; this call packs them, and it is also where an
        // id that is too large is refused.
        EXPECT_EQ(codeOf([&] { dir.buildReferenceHeaderList(); }), c.code) << c.what;
        if (c.code == 0)
        {
            EXPECT_EQ(words(dir), c.expect) << c.what;
        }
    }

    // One pair per id, the first offset kept; the highest id only rises.
    PptPersistPtrIncrAtom a(EshHeader(0, 0, 0x1772, 0, 0)), b(EshHeader(0, 0, 0x1772, 0, 0));
    a.addReference(5, 100);
    a.addReference(5, 200);
    // Adding accepts an id wider than 20 bits; the limit applies to packing. The highest id is
    // compared as unsigned, so the 3 added next does not lower it.
    a.addReference(0x80000000u, 1);
    a.addReference(3, 1);
    EXPECT_EQ(a.getReferences().size(), 3u);
    // The references are kept sorted by id, so 3 comes first although it was added last.
    EXPECT_EQ(a.getReferences().begin()->m_persistId, 3u);
    // The lookup succeeds with offset 0 because the ordering looks at the id alone. For the same
    // reason the second entry for 5 was dropped.
    EXPECT_EQ(a.getReferences().find({5, 0})->m_offset, 100u);
    EXPECT_EQ(a.getHighestId(), 0x80000000u);
    // The same pairs in another order make an equal directory.
    b.addReference(3, 1);
    b.addReference(0x80000000u, 1);
    b.addReference(5, 100);
    EXPECT_TRUE(a == b);
    // The packed words belong to the comparison too, so one extra word makes the two differ.
    b.m_words.push_back(0);
    EXPECT_FALSE(a == b);
    PptPersistPtrIncrAtom c(EshHeader(0, 0, 0x1772, 0, 0));
    c.addReference(3, 1);
    // Only this offset differs from a, 101 against 100. Equality does look at offsets, although
    // the sorting does not.
    c.addReference(5, 101);
    c.addReference(0x80000000u, 1);
    EXPECT_FALSE(a == c);
}

TEST(PptRecolorInfo, CopyIsDeep)
{
    PptRecolorInfoAtom source(EshHeader(0, 0, 0x0FE7, 100, 30));
    source.m_flags = 3;
    // Two colour entries and one fill entry; addSpec puts them into separate lists, each with its
    // own index from 0.
    for (bool fill : {false, true, false})
    {
        PptRecolorSpec* s = new PptRecolorSpec(fill);
        EshColor::rgb(fill ? 1 : 2, 3, 4, s->m_to);
        s->m_flag = fill;
        source.addSpec(s);
    }
    // Index 1 of the colour list is the third entry added, since the fill entry between them is
    // not counted there. The returned reference is writable.
    EshColor::schemeIndex(5, source.getColorSpecReference(1).m_from);
    PptRecolorInfoAtom copy;
    // The target already has a fill entry. Assignment must replace it, not add to it, or the fill
    // count below would be 2.
    copy.addSpec(new PptRecolorSpec(true));
    copy = source;
    EXPECT_EQ(copy.getHeader(), source.getHeader());
    EXPECT_EQ(copy.m_flags, 3);
    ASSERT_EQ(copy.getColorSpecCount(), 2u);
    ASSERT_EQ(copy.getFillSpecCount(), 1u);
    for (int16_t i = 0; i < 2; ++i)
    {
        // Equal contents at different addresses: each entry was duplicated, not shared.
        EXPECT_NE(&copy.getColorSpecReference(i), &source.getColorSpecReference(i));
        EXPECT_EQ(copy.getColorSpecReference(i).m_to, source.getColorSpecReference(i).m_to);
        EXPECT_EQ(copy.getColorSpecReference(i).m_from, source.getColorSpecReference(i).m_from);
        EXPECT_FALSE(copy.getColorSpecReference(i).m_fill);
    }
    EXPECT_TRUE(copy.getFillSpecReference(0).m_fill);
    EXPECT_TRUE(copy.getFillSpecReference(0).m_flag);
    EXPECT_EQ(copy.getFillSpecReference(0).m_to.getRed(), 1);
    // The source drops its entries while the copy is still in use. Shared entries would be gone by
    // now, whereas the copy still gives scheme index 5.
    source.clearColors();
    EXPECT_EQ(copy.getColorSpecReference(1).m_from.getSchemeIndex(), 5);
}

// The directories of a LibreOffice file and of its copy saved again by
// LibreOffice: the pairs added here pack into the file's words where its
// runs are maximal, else into the script's own packing.
TEST(PptPersistDirectory, PacksLikeLibreOfficeFiles)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("pptdir");
    const std::string resaved = zvtest::convertWithLibreOffice(ppttest::kData + "records.ppt", "ppt", dir);
    ASSERT_FALSE(resaved.empty()) << zvtest::readFile(dir + "/soffice.log");
    int directories = 0;
    for (const std::string& path : {ppttest::kData + "records.ppt", resaved})
    {
        const PythonOutput out = runPythonScript("formats/powerpoint/tests/check_persist_directory.py", path);
        ASSERT_EQ(out.status, 0);
        // A directory is checked when the next "directory" line arrives. The extra line at the end
        // brings the last one to its check as well.
        std::istringstream lines(out.out + "directory 0\n");
        std::string kind;
        std::unique_ptr<PptPersistPtrIncrAtom> atom;
        std::vector<uint32_t> fileWords, encoded;
        bool maximal = false;
        while (lines >> kind)
        {
            if (kind == "directory")
            {
                uint32_t offset;
                lines >> offset;
                // No atom exists yet at the first "directory" line, so there is nothing to check.
                if (atom)
                {
                    atom->buildReferenceHeaderList();
                    // A run that the file splits into shorter ones cannot come out of the packing
                    // here, which joins consecutive ids. Such directories are compared with the
                    // script's words instead.
                    EXPECT_EQ(words(*atom), maximal ? fileWords : encoded) << path;
                    ++directories;
                }
                // Starts the next directory with empty word lists. The atom made for the closing
                // line stays empty and is not compared.
                atom = std::make_unique<PptPersistPtrIncrAtom>(EshHeader(0, 0, 0x1772, 0, offset));
                fileWords.clear();
                encoded.clear();
            }
            else if (kind == "word" || kind == "encoded")
            {
                uint32_t w;
                lines >> w;
                (kind == "word" ? fileWords : encoded).push_back(w);
            }
            else if (kind == "ref")
            {
                uint32_t id, offset;
                lines >> id >> offset;
                // Relies on the script printing a "directory" line before its references, since
                // that line creates the atom.
                atom->addReference(id, offset);
            }
            else if (kind == "maximal")
                lines >> maximal;
        }
    }
    // Without this, script output that holds no directories would pass with nothing compared.
    EXPECT_GE(directories, 2);
}

}  // namespace ppt_slide_and_document_records_test
