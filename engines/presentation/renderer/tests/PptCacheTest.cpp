// The render cache, the typed children iterators and the model iterators
// they run on, over record trees built here and over bullets.ppt.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/Comment.h"
#include "engines/presentation/renderer/PptCache.h"
#include "engines/presentation/renderer/TypedChildrenIterator.h"
#include "engines/presentation/renderer/tests/RendererTestSupport.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptHeadersFootersAtom.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"

namespace ppt_cache_test {

using namespace ORX::PZEngine;
using namespace ORX::PZEngine::Renderer;
using renderertest::add;

namespace {

// T is the type the walks look for and X a filler they must pass over. withChildren builds a tree
// from a list of the two, and positionOf turns an iterator's stop back into a child index, so a
// row such as {X, T, X, T, T} can state its expected stops as plain numbers: 1, 3 and 4.
const uint16_t X = 0x0FBA, T = 0x0FA0;

// An object whose children are records of the given types.
std::unique_ptr<PZ_Object> withChildren(const std::vector<uint16_t>& types)
{
    std::unique_ptr<PZ_Object> parent(renderertest::object(new PptContainer(0x03E8)));
    // T has to become a real PptTextCharsAtom, because one walk below reads its matches as that
    // class; for the other types a plain PptAtom carrying the number is enough. An empty list
    // gives a parent without children.
    for (uint16_t type : types)
        add(*parent, type == T ? new PptTextCharsAtom : new PptAtom(type, 0));
    return parent;
}

// The position among the parent's children of the iterator's current
// record; -1 at the end.
template <class T>
int positionOf(const PZ_Object& parent, const EshIterator<T>& walk)
{
    // The end is tested before any record is compared, so -1 can only mean that the walk is over.
    if (walk.isAtEnd())
        return -1;
    // Records are compared by address, not by type, which tells two children of the same type
    // apart.
    for (uint32_t i = 0; i < parent.NumChildren(); ++i)
        if (parent.GetChild(i)->getEshObject() == walk.getObject())
            return static_cast<int>(i);
    // The iterator stands on a record that is not a direct child of this parent. No row expects
    // -2, so such a stop fails the test instead of passing for the end.
    return -2;
}

PptTextHeaderAtom* header(int32_t type)
{
    PptTextHeaderAtom* atom = new PptTextHeaderAtom;
    atom->m_textType = type;
    return atom;
}

// Returns a raw pointer that the caller has to hand on; the tests below give each shape to a
// PptCache, which deletes it.
EshShape* shapeWithId(uint32_t id)
{
    EshShape* shape = new EshShape;
    shape->getContentPropertiesReference().setShapeID(id);
    return shape;
}

} // namespace

TEST(TypedChildren, StopOnlyAtTheirTypeAndCountMatches)
{
    struct Row
    {
        std::vector<uint16_t> types;
        // offset is the child index where the search starts, and count is how many matches to step
        // over from there. With offset 2 and count 1 over {X, T, X, T, T}, child 2 is no match,
        // child 3 is the one stepped over, and the walk stops at child 4.
        uint32_t offset, count;
        int expected; // child position, -1 at the end
    } rows[] = {
        {{X, T, X, T, T}, 0, 0, 1},  // the first match
        {{X, T, X, T, T}, 0, 1, 3},  // n = 1: the second match, the fourth child
        {{X, T, X, T, T}, 0, 3, -1}, // more than there are: at the end, not the last match
        {{X, T, X, T, T}, 1, 0, 1},  // a match right at the offset is not stepped over
        {{X, T, X, T, T}, 2, 1, 4},
        {{X, X, X}, 0, 0, -1},       // no child of the type
        {{}, 0, 0, -1},
        {{T}, 5, 0, -1},             // offset past the children
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "offset " << row.offset << " count " << row.count);
        std::unique_ptr<PZ_Object> parent = withChildren(row.types);
        PptShapeEshObjectIterator on(parent.get());
        // The type stands between offset and count in the call, unlike in the row. The iterator
        // comes back as a new object that the caller must delete, and it is there to be asked even
        // when nothing matches.
        std::unique_ptr<EshIterator<EshObject>> walk(on.getTypedChildrenIterator<EshObject>(row.offset, T, row.count));
        EXPECT_EQ(row.expected, positionOf(*parent, *walk));
    }
    // Advancing walks the matches only.
    std::unique_ptr<PZ_Object> parent = withChildren({X, T, X, T, T});
    PptShapeEshObjectIterator on(parent.get());
    // Here the iterator has the concrete class as its type, which holds only because every T child
    // was built as a PptTextCharsAtom.
    std::unique_ptr<EshIterator<PptTextCharsAtom>> chars(on.getTypedChildrenIterator<PptTextCharsAtom>(0, T, 0));
    std::vector<int> seen;
    for (; !chars->isAtEnd(); chars->advance())
        seen.push_back(positionOf(*parent, *chars));
    EXPECT_EQ((std::vector<int>{1, 3, 4}), seen);
}

TEST(TypedChildren, ModelIteratorsAndTheOwningIterator)
{
    std::unique_ptr<PZ_Object> parent = withChildren({X, T});
    // The grandchild hangs below child 1, not child 0, so the children iterator has to be advanced
    // once before it can lead there.
    PZ_Object* grandchild = add(*parent->GetChild(1), new PptAtom(X, 0));
    PptShapeEshObjectIterator on(parent.get());
    EXPECT_EQ(parent->getEshObject(), on.getObject());
    std::unique_ptr<EshIterator<EshObject>> kids(on.getChildrenIterator());
    kids->advance();
    std::unique_ptr<EshIterator<EshObject>> below(kids->getChildrenIterator());
    EXPECT_EQ(grandchild->getEshObject(), below->getObject());
    // Past the last child getObject gives null, but getChildrenIterator still gives an iterator,
    // one already at its end. Callers can go down without testing for null first.
    kids->advance();
    EXPECT_TRUE(kids->isAtEnd());
    EXPECT_EQ(nullptr, kids->getObject());
    std::unique_ptr<EshIterator<EshObject>> none(kids->getChildrenIterator());
    EXPECT_TRUE(none->isAtEnd());
    // This iterator stands on the parent alone, not on a list, so a single advance ends it.
    on.advance();
    EXPECT_TRUE(on.isAtEnd());

    // Advancing deletes the atom, and so does destroying an unadvanced one
    // (the leak checker sees both).
    PptOwningEshIterator<PptHeadersFootersAtom> owning(new PptHeadersFootersAtom);
    EXPECT_FALSE(owning.isAtEnd());
    // An atom has no child records, and asking for them again yields an iterator at its end.
    std::unique_ptr<EshIterator<EshObject>> empty(owning.getChildrenIterator());
    EXPECT_TRUE(empty->isAtEnd());
    owning.advance();
    EXPECT_TRUE(owning.isAtEnd());
    PptOwningEshIterator<PptHeadersFootersAtom> unadvanced(new PptHeadersFootersAtom);
}

// A slide's objects: every object that is not a comment, then the comments.
TEST(TypedChildren, SlideObjectsComeBeforeTheirComments)
{
    struct Row
    {
        const char* objects; // 'C' a comment, any other letter a shape
        const char* walked;
    } rows[] = {{"", ""}, {"CC", "CC"}, {"ACBD", "ABDC"}, {"ACBC", "ABCC"}, {"AB", "AB"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.objects);
        ORX::Smart_ptr<PZ_Slide> slide(PZ_Slide::NewL());
        // Entry i is the record made for letter i of the row, which lets the walk below be spelled
        // out in the row's own letters.
        std::vector<EshObject*> records;
        for (const char* c = row.objects; *c; ++c)
        {
            PZ_Object* object = *c == 'C' ? static_cast<PZ_Object*>(new Comment(*new PptCommentContainer))
                                          : renderertest::object(new PptAtom(0x0FBA, 0));
            slide->AppendChild(*object);
            records.push_back(object->getEshObject());
        }
        // For "ACBD" the walk meets records 0, 2, 3 and then 1, which spells "ABDC": the shapes
        // keep their order and the comment moves to the back.
        std::string walked;
        PptSlideRootEshObjectIterator root(slide.get());
        std::unique_ptr<EshIterator<EshObject>> children(root.getChildrenIterator());
        for (; !children->isAtEnd(); children->advance())
            for (size_t i = 0; i < records.size(); ++i)
                if (records[i] == children->getObject())
                    walked += row.objects[i];
        EXPECT_EQ(row.walked, walked);
    }
}

// A header atom opens a text, and what follows belongs to that text until the next header. The
// list therefore holds three texts, starting at positions 0, 4 and 9, with some records left out,
// repeated or null.
TEST(PptCache, TextPositionsAndTextIndex)
{
    PptTextOnSlide texts;
    texts.push_back(header(PptTextType_body));        // 0: text 0
    texts.push_back(new PptTextCharsAtom);            // 1
    texts.push_back(new PptStyleTextPropertyAtom);    // 2
    texts.push_back(new PptAtom(0x0FA6, 0));          // 3 ruler
    texts.push_back(header(PptTextType_body));        // 4: text 1
    texts.push_back(new PptTextBytesAtom);            // 5
    texts.push_back(new PptStyleTextPropertyAtom);    // 6
    texts.push_back(new PptAtom(0x0FAA, 0));          // 7 skipped
    texts.push_back(new PptStyleTextPropertyAtom);    // 8 the last style wins
    texts.push_back(header(PptTextType_title));       // 9: text 2
    texts.push_back(nullptr);                         // 10
    texts.push_back(new PptTextCharsAtom);            // 11
    PptCache cache;
    // 99 lies outside the list's positions 0 to 11, so an output that still holds it was not
    // written.
    const uint32_t none = 99;
    struct Row
    {
        uint32_t n, header, text, style, ruler;
    } rows[] = {
        {0, 0, 1, 2, 3},
        {1, 4, 5, 8, none},
        {2, 9, 11, none, none},
        {3, none, none, none, none}, // beyond the headers: untouched
    };
    {
        // textPositions leaves its outputs alone when it finds nothing, so callers must set them
        // beforehand.
        uint32_t h = none, t = none, s = none, r = none;
        cache.textPositions(h, t, s, r, 0); // no text list
        EXPECT_EQ(none, h);
    }
    // The cache is given the address of a local list. The list is declared before the cache and so
    // outlives it.
    cache.setTextOnSlide(&texts);
    // Text 1 shows the limits of a text: its style is first found at 6 and then replaced by the
    // one at 8, and the ruler at 3 is not reported because it belongs to text 0. Text 2 finds its
    // characters at 11, past the null entry at 10.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.n);
        uint32_t h = none, t = none, s = none, r = none;
        cache.textPositions(h, t, s, r, row.n);
        EXPECT_EQ(row.header, h);
        EXPECT_EQ(row.text, t);
        EXPECT_EQ(row.style, s);
        EXPECT_EQ(row.ruler, r);
    }
    // Two body texts: the second one's number. Kinds without text type: none.
    const std::pair<int32_t, uint32_t> kinds[] = {{2, 1},  {14, 1},      {1, 2},       {13, 2},
                                                  {3, PptCache::NoTextIndex}, {15, PptCache::NoTextIndex},
                                                  {7, PptCache::NoTextIndex}, {0, PptCache::NoTextIndex}};
    // Kinds 2 and 14 look for a body text and get 1, the later of texts 0 and 1; kinds 1 and 13
    // look for a title and get 2.
    for (const auto& kind : kinds)
        EXPECT_EQ(kind.second, cache.getTextIndex(static_cast<PptPlaceholder>(kind.first))) << kind.first;
    // Without a list, even a kind that was found a moment ago has no index.
    cache.resetTextOnSlide();
    EXPECT_EQ(PptCache::NoTextIndex, cache.getTextIndex(static_cast<PptPlaceholder>(2)));
}

TEST(PptCache, MasterPlaceholdersByShapeId)
{
    PptCache cache;
    EshShape* first = shapeWithId(1025);
    cache.takeMasterPlaceholder(first);
    // Handing in the held shape again must not count as a replacement: deleting the old entry
    // would leave the cache with a dangling pointer to the same shape.
    cache.takeMasterPlaceholder(first); // the same shape again stays
    EshShape* second = shapeWithId(1025);
    cache.takeMasterPlaceholder(second); // deletes the first
    cache.takeMasterPlaceholder(shapeWithId(1026));
    cache.takeMasterPlaceholder(nullptr);
    // Two entries remain, for 1025 and 1026: the second shape with id 1025 took the place of the
    // first, and the null added nothing.
    EXPECT_EQ(2u, cache.getMasterPlaceholderCount());
    EXPECT_EQ(second, cache.getMasterPlaceholder(1025));
    EXPECT_EQ(nullptr, cache.getMasterPlaceholder(7));
    cache.resetMasterPlaceholders();
    EXPECT_EQ(0u, cache.getMasterPlaceholderCount());
    cache.takeMasterPlaceholder(shapeWithId(3)); // deleted by the destructor
}

TEST(PptCache, DocumentIteratorsFromABuiltDocument)
{
    renderertest::FakeHooks hooks;
    PZ_Presentation presentation;
    PZ_Object* document = renderertest::object(new PptContainer(0x03E8));
    presentation.SetDocument(document);
    // Appends a text list container with the given instance and returns its model object, so that
    // the order of the calls is the order in the document.
    auto list = [&](int16_t instance) {
        PptContainer* record = new PptContainer(0x0FF0);
        record->setInstance(instance);
        return add(*document, record);
    };
    // Returns the record of the atom inside the container, since that is what the cache's atom
    // iterator should stand on.
    auto headersFooters = [&](int16_t instance) {
        PptContainer* record = new PptContainer(0x0FD9);
        record->setInstance(instance);
        PZ_Object* container = add(*document, record);
        return add(*container, new PptHeadersFootersAtom)->getEshObject();
    };
    PZ_Object* first = list(1);
    // This container comes before the one of instance 3, so a lookup that simply took the first
    // would end at the wrong atom.
    headersFooters(4);
    PZ_Object* atom = add(*document, new PptDocumentAtom);
    PZ_Object* environment = add(*document, new PptContainer(0x03F2));
    // The default master style lies inside the environment container, one level below the
    // document's own children.
    PZ_Object* style = add(*environment, new PptTxMasterStyleAtom);
    PZ_Object* second = list(0);
    EshObject* slideAtom = headersFooters(3);
    PptCache cache;
    cache.fillDocumentIterators(presentation, hooks);
    EXPECT_EQ(document->getEshObject(), cache.getDocument()->getObject());
    EXPECT_EQ(atom->getEshObject(), cache.getDocumentAtom()->getObject());
    EXPECT_EQ(environment->getEshObject(), cache.getEnvironment()->getObject());
    EXPECT_EQ(style->getEshObject(), cache.getDefaultMasterStyle()->getObject());
    EXPECT_EQ(first->getEshObject(), cache.getTextList(0)->getObject()); // file order, whatever the instance
    EXPECT_EQ(second->getEshObject(), cache.getTextList(1)->getObject());
    // Slot 2 is valid but unfilled, as the document has only two lists, and gives null; index 3 is
    // no slot at all and throws.
    EXPECT_EQ(nullptr, cache.getTextList(2));
    EXPECT_THROW(cache.getTextList(3), CsException);
    EXPECT_EQ(slideAtom, cache.getHeadersFootersAtom()->getObject()); // the container of instance 3
    ASSERT_NE(nullptr, cache.getHeadersFootersContainer());
    // No default atom was asked of the hooks, because the document brings its own.
    EXPECT_EQ(0, hooks.m_created);

    // Filled again: the iterators are replaced, nothing leaks.
    cache.fillDocumentIterators(presentation, hooks);
    EXPECT_EQ(atom->getEshObject(), cache.getDocumentAtom()->getObject());
    cache.reset();
    // After a reset the accessors give null, whereas a cache filled from a presentation without a
    // document gives iterators at their end.
    EXPECT_EQ(nullptr, cache.getDocument());
    EXPECT_EQ(nullptr, cache.getTextList(0));
}

TEST(PptCache, DefaultHeadersFootersAndAnEmptyPresentation)
{
    renderertest::FakeHooks hooks;
    PZ_Presentation presentation; // no document object at all
    PptCache cache;
    cache.fillDocumentIterators(presentation, hooks);
    EXPECT_TRUE(cache.getDocument()->isAtEnd());
    EXPECT_TRUE(cache.getDocumentAtom()->isAtEnd());
    EXPECT_TRUE(cache.getDefaultMasterStyle()->isAtEnd());
    // Text lists and the headers and footers container are null when absent, unlike the document,
    // its atom and the master style, so callers must test these pointers before use.
    EXPECT_EQ(nullptr, cache.getTextList(0));
    EXPECT_EQ(nullptr, cache.getHeadersFootersContainer());
    // With no atom to be found, one is created through the hooks, which is the single creation
    // counted below. This check has to stop the test on failure, as the fields of the atom are
    // read next.
    ASSERT_FALSE(cache.getHeadersFootersAtom()->isAtEnd());
    const PptHeadersFootersAtom* made = cache.getHeadersFootersAtom()->getObject();
    EXPECT_EQ(1, hooks.m_created);
    // The record's defaults: date and footer shown, nothing else.
    EXPECT_TRUE(made->m_hasDate);
    EXPECT_TRUE(made->m_hasFooter);
    EXPECT_FALSE(made->m_hasSlideNumber);
    EXPECT_FALSE(made->m_hasHeader);
}

TEST(PptCache, DocumentIteratorsOfALibreOfficeFile)
{
    renderertest::LoadedPpt ppt(renderertest::kRendererData + "bullets.ppt");
    renderertest::FakeHooks hooks;
    PptCache cache;
    cache.fillDocumentIterators(ppt.presentation(), hooks);
    ASSERT_FALSE(cache.getDocumentAtom()->isAtEnd());
    EXPECT_GT(cache.getDocumentAtom()->getObject()->m_slideSize[0], 0);
    EXPECT_FALSE(cache.getDefaultMasterStyle()->isAtEnd());
    // LibreOffice writes the three lists (masters, slides, notes) in that order.
    const int16_t instances[] = {1, 0, 2};
    for (uint32_t i = 0; i < PptCache::TextListCount; ++i)
    {
        // The slot is dereferenced on the next line, so an empty one must end the test here.
        ASSERT_NE(nullptr, cache.getTextList(i));
        EXPECT_EQ(instances[i], cache.getTextList(i)->getObject()->getInstance());
    }
    ASSERT_NE(nullptr, cache.getHeadersFootersContainer());
    // The same choice as in the built document: the container of instance 3.
    EXPECT_EQ(3, cache.getHeadersFootersContainer()->getObject()->getInstance());
    EXPECT_EQ(0, hooks.m_created);
}

} // namespace ppt_cache_test
