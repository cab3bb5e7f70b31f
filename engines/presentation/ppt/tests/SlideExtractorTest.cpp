// The slide extractor, the read templates, the shape re-read and the
// animation iterators over LibreOffice fixtures and script-made variants
// (make_ppt_lists.py).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/ppt/AnimEshObjectIterators.h"
#include "engines/presentation/ppt/PptReread.h"
#include "engines/presentation/ppt/SlideExtractor.h"
#include "engines/presentation/ppt/tests/PptFileTestSupport.h"
#include "formats/common/OcMark.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptEshShape.h"
#include "formats/powerpoint/PptMark.h"
#include "formats/powerpoint/PptObjectContainer.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "foundation/base/CsException.h"

using namespace ORX;
using namespace ORX::PZEngine;
using namespace ORX::PptFilter;
using ppttest::OpenedPpt;
using ppttest::codeOf;
using ppttest::cursorOffset;

namespace {

// The records of a text list: types in order, a style record with the text
// length it was given, a flattened container with its children's types.
std::string describe(const PptTextOnSlide& texts)
{
    std::string out;
    for (uint32_t i = 0; i < texts.m_count; ++i)
    {
        const EshObject* record = texts[i];
        // The separator goes in only once something is written, so an empty text list gives an
        // empty string, as in the rows whose second slide is not described.
        if (!out.empty())
            out += " ";
        out += std::to_string(record->getType());
        // The number after the slash is the character count the reader gave the style record, not
        // a stored byte length: 4001/10 is a style record read for 10 characters.
        if (const PptStyleTextPropertyAtom* style = dynamic_cast<const PptStyleTextPropertyAtom*>(record))
            out += "/" + std::to_string(style->m_textLength);
        // One level of nesting is enough here: a container 4082 holding one 4083 comes out as
        // 4082[4083], and the brackets stay even when it has no children.
        if (const PptObjectContainer* flat = dynamic_cast<const PptObjectContainer*>(record))
        {
            out += "[";
            for (uint32_t j = 0; j < flat->getNumChildren(); ++j)
                out += (j ? " " : "") + std::to_string(flat->getChild(j)->getType());
            out += "]";
        }
    }
    return out;
}

// The slide container with the persist reference, read with its headers.
std::unique_ptr<PptContainer> pageContainer(const OpenedPpt& ppt, uint32_t ref)
{
    ppt.binary().seek(static_cast<int32_t>(ref));
    // The container needs its record type when it is constructed, so nextType() has to come after
    // the seek and before the read.
    std::unique_ptr<PptContainer> page(new PptContainer(ppt.binary().nextType()));
    ppt.binary().read(static_cast<EshObject&>(*page));
    return page;
}

// The first child of the type, sought and read into a record the factory
// makes.
std::unique_ptr<EshObject> childOfType(const OpenedPpt& ppt, EshContainer& parent, uint16_t type)
{
    const uint32_t i = parent.getChildIndex(0, type, -1);
    // The same code the read templates give for a missing child, so a fixture without the record
    // fails in the same recognisable way.
    if (i == EshObject::NoIndex)
        throw CsException(23554);
    // The factory gets the version stored in the child's header along with the type; the record is
    // made first and filled by the read below.
    std::unique_ptr<EshObject> child(ppt.reader->getObjectFactory().createObject(type, parent.getChildVersion(i)));
    ppt.binary().seek(parent, i);
    ppt.binary().read(*child);
    return child;
}

} // namespace

TEST(SlideExtractor, CutsEachListAtItsPersistAtoms)
{
    // The expected strings are in the form describe() returns. A list with a single slide leaves
    // second unused, and firstTexts is compared with the first slide's outline text count.
    struct Row
    {
        std::string file;
        short instance;
        uint32_t slides;
        std::string first, second;
        uint32_t firstTexts;
    };
    const std::string k = ppttest::kRecordData, p = ppttest::kPptData;
    // In the lists.ppt row the 4001 records show the length rule: after a 20-byte text of two-byte
    // characters the length is 10, right after a 3999 header it is 0, and after a 12-byte 8-bit
    // text it is 12. The first two records stand before the first 1011 and still belong to the
    // first slide.
    const Row rows[] = {
        {k + "text.ppt", 0, 12, "1011", "1011", 0},
        {k + "text.ppt", 1, 1, "1011", "", 0},
        {k + "text.ppt", 2, 12, "1011", "1011", 0},
        {k + "records.ppt", 0, 2, "1011", "1011", 0},
        // The text and its style record before the first entry come first;
        // a style record takes the length of a text right before it only.
        {p + "lists.ppt", 0, 12, "4000 4001/10 1011 3999 4000 4001/10 4082[4083] 3999 4001/0 4008 4001/12", "1011", 2},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.file + " list " + std::to_string(row.instance));
        OpenedPpt ppt(row.file);
        std::unique_ptr<PptContainer> list = ppt.slideList(row.instance);
        SlideExtractor extractor(ppt.binary(), *list);
        std::vector<Smart_ptr<PZ_Slide>> slides;
        // The extractor is not asked for a count; an empty pointer is its only sign that the list
        // is used up.
        for (;;)
        {
            // List instance 1 holds the masters. The explicit conversion gives both branches of
            // the conditional the same type, Smart_ptr<PZ_Slide>.
            Smart_ptr<PZ_Slide> slide = row.instance == 1 ? Smart_ptr<PZ_Slide>(extractor.Extract<PZ_MasterSlide>())
                                                          : extractor.Extract<PZ_Slide>();
            if (!slide)
                break;
            slides.push_back(slide);
        }
        EXPECT_FALSE(extractor.Extract<PZ_Slide>()); // stays exhausted
        // This must stop the test on a wrong count, since slides[0] is used without a check below.
        ASSERT_EQ(row.slides, slides.size());
        EXPECT_EQ(row.first, describe(*slides[0]->GetOutlineText()));
        if (slides.size() > 1)
        {
            EXPECT_EQ(row.second, describe(*slides[1]->GetOutlineText()));
        }
        EXPECT_EQ(row.firstTexts, slides[0]->GetOutlineTextCount());
        for (const Smart_ptr<PZ_Slide>& slide : slides)
        {
            // The slide refers to the persist atom its text list holds.
            const PptSlidePersistAtom* atom = slide->GetPersistAtom();
            ASSERT_NE(nullptr, atom);
            bool inList = false;
            // The comparison is by address, so a slide holding an equal copy of the atom would
            // fail. The list and the slide have to share one record.
            for (uint32_t i = 0; i < slide->GetOutlineText()->m_count; ++i)
                inList = inList || (*slide->GetOutlineText())[i] == atom;
            EXPECT_TRUE(inList);
            EXPECT_EQ(static_cast<uint32_t>(atom->m_slideId), slide->GetSlideId());
            EXPECT_EQ(atom->m_persistId, slide->GetPersistRef());
        }
        if (row.instance == 1)
        {
            // The object was stored through a PZ_Slide pointer, so the cast checks that the class
            // asked of Extract is the one really made.
            EXPECT_NE(nullptr, dynamic_cast<PZ_MasterSlide*>(slides[0].get()));
        }
    }
}

TEST(SlideExtractor, ListsWithoutSlidesAndEntriesNamingMissingReferences)
{
    OpenedPpt ppt(ppttest::kPptData + "missing_refs.ppt");
    // Nothing is resolved while cutting: the references come out as stored.
    std::unique_ptr<PptContainer> list = ppt.slideList(0);
    SlideExtractor extractor(ppt.binary(), *list);
    EXPECT_EQ(900u, extractor.Extract<PZ_Slide>()->GetPersistRef());
    EXPECT_EQ(901u, extractor.Extract<PZ_Slide>()->GetPersistRef());

    // With no children at all, the very first call already returns the empty pointer.
    PptContainer empty(4080);
    SlideExtractor none(ppt.binary(), empty);
    EXPECT_FALSE(none.Extract<PZ_Slide>());

    // Text records without any persist atom make no slide.
    std::unique_ptr<PptContainer> full = ppt.slideList(0);
    PptContainer textsOnly(4080);
    // Only the headers of the existing records are taken over, in their order, with each persist
    // atom left out.
    for (uint32_t i = 0; i < full->getNumChildren(); ++i)
        if (full->getChildType(i) != PptSlidePersistAtom::RecordType)
            textsOnly.addChild(*full->getChildHeader(static_cast<int32_t>(i)));
    SlideExtractor orphans(ppt.binary(), textsOnly);
    EXPECT_FALSE(orphans.Extract<PZ_Slide>());
}

TEST(ReadTemplates, FindTheFirstChildOfTheTypeOrFail)
{
    OpenedPpt ppt(ppttest::kRecordData + "text.ppt");
    PptBinaryReader& r = ppt.binary();
    EXPECT_EQ(1000, ppt.document->getType());
    EXPECT_TRUE(ppt.document->hasId());

    std::unique_ptr<PptDocumentAtom> atom = readAtom<PptDocumentAtom>(r, *ppt.document);
    EXPECT_GT(atom->m_slideSize[0], 0);
    // Two lists of any instance: the first one (the masters') is read.
    EXPECT_EQ(1, readContainer<PptSlideListWithText>(r, *ppt.document)->getInstance());
    // The extra argument picks the list by instance; without it the first list of the type wins,
    // whatever its instance.
    EXPECT_EQ(2, readContainer<PptSlideListWithText>(r, *ppt.document, 2)->getInstance());
    // Three ways to find nothing share one code: a type the document does not hold directly, an
    // instance no list has, and no child that can be read as the root.
    EXPECT_EQ(23554, codeOf([&] { readAtom<PptSlideAtom>(r, *ppt.document); }));
    EXPECT_EQ(23554, codeOf([&] { readContainer<PptSlideListWithText>(r, *ppt.document, 5); }));
    EXPECT_EQ(23554, codeOf([&] { readRoot<EshRoot>(r, *ppt.document); }));

    // A slide's drawing holds one OfficeArt record, read as a root.
    std::unique_ptr<PptContainer> list = ppt.slideList(0);
    SlideExtractor extractor(r, *list);
    std::unique_ptr<PptContainer> slide = pageContainer(ppt, extractor.Extract<PZ_Slide>()->GetPersistRef());
    EXPECT_EQ(1006, slide->getType());
    std::unique_ptr<PptContainer> drawing = readContainer<PptPPDrawing>(r, *slide);
    std::unique_ptr<EshRoot> root = readRoot<EshRoot>(r, *drawing);
    ASSERT_EQ(1u, root->getNumChildren());
    EXPECT_EQ(0xF002, root->getChildType(0));
    // The inner container is a temporary that lives to the end of the full expression, so it is
    // still there while the outer call reads its child.
    std::unique_ptr<PptContainer> group =
        readContainer<PptShapeGroupContainer>(r, *readContainer<PptDrawingGroupContainer>(r, *root));
    EXPECT_EQ(0xF003, group->getType());
    // The first child is the group's own record, so more than one means there is at least one real
    // shape.
    EXPECT_GT(group->getNumChildren(), 1u);
}

TEST(Reread, MovesTheChildrenInOrderAndRestoresTheCursor)
{
    OpenedPpt ppt(ppttest::kRecordData + "text.ppt");
    PptBinaryReader& r = ppt.binary();
    std::unique_ptr<PptContainer> list = ppt.slideList(0);
    SlideExtractor extractor(r, *list);
    std::unique_ptr<PptContainer> slide = pageContainer(ppt, extractor.Extract<PZ_Slide>()->GetPersistRef());
    std::unique_ptr<EshRoot> root = readRoot<EshRoot>(r, *readContainer<PptPPDrawing>(r, *slide));
    std::unique_ptr<PptContainer> group =
        readContainer<PptShapeGroupContainer>(r, *readContainer<PptDrawingGroupContainer>(r, *root));
    // The search starts at child 1 to pass over the group's own record at 0.
    const uint32_t shapeIndex = group->getChildIndex(1, 7, -1);
    ASSERT_NE(EshObject::NoIndex, shapeIndex);
    r.seek(*group, shapeIndex);
    // The mark has to be made after the seek and before the read: it keeps the shape's start,
    // while reading direct moves the cursor on.
    std::unique_ptr<OcMark> start(r.createMark());
    PptEshShape direct;
    r.read(direct);

    std::unique_ptr<ClosedAutoShape> old(new ClosedAutoShape(*new PptEshShape()));
    // The raw pointers are kept to prove later that the very same children were moved, not copies
    // of them.
    GenericObject* children[3];
    for (GenericObject*& child : children)
    {
        child = new GenericObject(*new PptTextHeaderAtom());
        old->AppendChild(*child);
    }
    // The cursor now stands after the shape, away from the mark, so an equal offset afterwards
    // means reread went back to where it was called.
    const uint32_t before = cursorOffset(r);
    std::unique_ptr<Textbox> made(reread<Textbox, PptEshShape>(r, *start, *old));
    EXPECT_EQ(before, cursorOffset(r));
    EXPECT_EQ(0u, old->NumChildren());
    ASSERT_EQ(3u, made->NumChildren());
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(children[i], made->GetChild(i));
    // The old object was built on a fresh record, so an ID equal to the direct read's shows that
    // the new one was read from the mark.
    EXPECT_EQ(direct.getContentProperties().getShapeID(), made->GetID());

    // A failing read leaves the old object as it was.
    std::unique_ptr<ClosedAutoShape> kept(new ClosedAutoShape(*new PptEshShape()));
    kept->AppendChild(*new GenericObject(*new PptTextHeaderAtom()));
    PptMark bad;
    // This offset is 256 bytes below the top of the 32-bit range, far past the end of the fixture,
    // so the read cannot succeed.
    bad.m_header.m_offset = 0xFFFFFF00u;
    // The delete matters only if the call unexpectedly returns an object, which would otherwise
    // leak. Any nonzero code is accepted.
    EXPECT_NE(0, codeOf([&] { delete reread<Textbox, PptEshShape>(r, bad, *kept); }));
    EXPECT_EQ(1u, kept->NumChildren());
}

TEST(AnimationIterators, WalkTheContainerInFileOrder)
{
    OpenedPpt ppt(ppttest::kRecordData + "records.ppt");
    PptBinaryReader& r = ppt.binary();
    std::unique_ptr<PptContainer> list = ppt.slideList(0);
    SlideExtractor extractor(r, *list);
    std::unique_ptr<PptContainer> slide = pageContainer(ppt, extractor.Extract<PZ_Slide>()->GetPersistRef());
    // The animation lies four levels down: 5000 in the slide, 5002 in that, then 0x138B, then
    // 0xF144. Each step needs its parent as a container, and the static casts rely on the factory
    // having made one.
    std::unique_ptr<EshObject> tags = childOfType(ppt, *slide, 5000);
    std::unique_ptr<EshObject> tag = childOfType(ppt, static_cast<EshContainer&>(*tags), 5002);
    std::unique_ptr<EshObject> blob = childOfType(ppt, static_cast<EshContainer&>(*tag), 0x138B);
    std::unique_ptr<EshObject> animation = childOfType(ppt, static_cast<EshContainer&>(*blob), 0xF144);
    // The count is taken now because animation gives up its pointer to the iterator below and is
    // null from then on.
    const uint32_t children = animation->getNumChildren();
    ASSERT_GT(children, 0u);

    AnimContEshObjectIterator it(ppt.reader, ppt.reader->getObjectFactory(), animation.release(), r.createMark());
    ASSERT_FALSE(it.isAtEnd());
    EXPECT_EQ(0xF144, it.getObject()->getType());
    // Walked twice: the only seek brings the first child back each time.
    for (int round = 0; round < 2; ++round)
    {
        // Each round asks for a new child iterator, while the outer one stays on the same object.
        std::unique_ptr<EshIterator<EshObject>> kids(it.getChildrenIterator());
        uint32_t seen = 0;
        for (; !kids->isAtEnd(); kids->advance())
        {
            ASSERT_NE(nullptr, kids->getObject());
            // The children of each child before its next sibling.
            std::unique_ptr<EshIterator<EshObject>> grand(kids->getChildrenIterator());
            while (!grand->isAtEnd())
                grand->advance();
            // Only direct children are counted; the walk through the grandchildren must not make
            // the outer walk skip or repeat one.
            ++seen;
        }
        EXPECT_EQ(children, seen);
    }
    // The outer iterator holds a single object, so one step ends it, and getObject() then gives
    // null instead of the last object.
    it.advance();
    EXPECT_TRUE(it.isAtEnd());
    EXPECT_EQ(nullptr, it.getObject());
}

TEST(SlideExtractor, EveryListOfAFileOrItsCode)
{
    struct Row
    {
        std::string file;
        uint32_t slides;
        int32_t code;
    };
    const std::string k = ppttest::kRecordData, p = ppttest::kPptData;
    // For text.ppt the 25 is the sum of its three lists in the first test: 12 slides, 1 master and
    // 12 more. A code of 0 means no exception, and missing_refs.ppt still gives 25 because
    // references are not resolved while cutting.
    const Row rows[] = {
        {k + "text.ppt", 25, 0},          {p + "lists.ppt", 25, 0},
        {p + "missing_refs.ppt", 25, 0},  {p + "payloads.ppt", 25, 0},
        {k + "media.ppt", 5, 0},          {k + "reader/encrypted.ppt", 0, 8006},
        {k + "reader/other_token.ppt", 0, 8003}, {k + "reader/all_skipped.ppt", 0, 1005},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.file);
        FILE* f = std::fopen(row.file.c_str(), "rb");
        ASSERT_NE(nullptr, f);
        // When ExtractSlideLists throws, the assignment in the lambda never happens, so the rows
        // with a code expect this 0 to remain.
        uint32_t slides = 0;
        EXPECT_EQ(row.code, codeOf([&] { slides = ExtractSlideLists(f); }));
        // codeOf turns the exception into a value and the check above does not end the test, so
        // the file is closed for failing rows too.
        std::fclose(f);
        EXPECT_EQ(row.slides, slides);
    }
}
