#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_ListItemData.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdTableCellDescriptor.h"
#include "formats/word/WrdTextRun.h"

namespace run_lists_test {

using namespace ORX::SCEngine;
using ORX::Smart_ptr;

namespace {

Smart_ptr<SC_AttributeRun> attr(uint32_t anchor, uint32_t n)
{
    return Smart_ptr<SC_AttributeRun>(new SC_AttributeRun(anchor, n));
}

Smart_ptr<SC_TableCell> cell(uint32_t anchor, uint32_t n, uint8_t index = 0)
{
    Smart_ptr<SC_TableCellDescriptor> d(new SC_TableCellDescriptor(new WrdTableCellDescriptor(), index, true));
    Smart_ptr<SC_TableCell> c(new SC_TableCell(d));
    c->SetTextOffsets2(anchor, n);
    return c;
}

WrdBookmark* wordBookmark(int32_t first, int32_t lim)
{
    WrdBookmark* b = new WrdBookmark();
    b->cpFirst = first;
    b->cpLim = lim;
    return b;
}

} // namespace

TEST(SC_CursorRange, EndsInEitherOrder)
{
    const SC_CursorRange r(7, 3);
    EXPECT_EQ(3u, r.Lower());
    EXPECT_EQ(7u, r.Upper());
    EXPECT_EQ(4u, r.Length());
    EXPECT_EQ(SC_CursorRange(4, 0), r.Offset(-3));
    EXPECT_EQ(SC_CursorRange(0, 0), SC_CursorRange());
}

// Runs with gaps (as pictures, bookmarks and opaque runs may leave), checked
// against a sorted vector: every look-up, in random order so that the
// remembered position is both used and reset.
// Fills the list with runs that never overlap (gaps of 0 to 2, empty runs
// too), then checks every look-up against a sorted vector, in random order so
// that the remembered position moves both ways; every so often a run is taken
// out and put back (the position array of a disjoint list is rebuilt then).
template <class List, class Make>
void checkLookupsAgainstVector(List& list, uint32_t seed, Make make)
{
    std::mt19937 rng(seed);
    uint32_t at = 0;
    for (int i = 0; i < 300; ++i)
    {
        at += rng() % 3;
        const uint32_t n = rng() % 5;
        SC_BaseRunList::RunPtr run = make();
        run->SetTextOffsets2(at, n);
        list.push_back(run);
        at += n;
    }
    std::vector<std::pair<uint32_t, uint32_t>> model;
    auto remodel = [&]() {
        model.clear();
        for (SC_BaseRunList::iterator it = list.begin(); it != list.end(); ++it)
            model.emplace_back((*it)->Anchor(), (*it)->NumChars());
    };
    remodel();
    auto index = [&](SC_BaseRunList::iterator it) { return list.GetDistance(list.begin(), it); };
    const uint32_t size = static_cast<uint32_t>(model.size());
    for (int step = 0; step < 3000; ++step)
    {
        if (step % 97 == 0)
        {
            SC_BaseRunList::iterator out = list.GetRunIterForIndex(rng() % size);
            SC_BaseRunList::RunPtr run = *out;
            list.erase(out);
            list.GetRunIterAtTextOffset(run->Anchor());
            list.InsertRun(run);
            remodel();
        }
        // Mostly increasing offsets, sometimes a jump back.
        const uint32_t offset = rng() % 8 == 0 ? rng() % (at + 3) : (step * 7) % (at + 3);
        uint32_t expectAt = size, expectNear = size, expectAfter = size, expectBefore = size;
        for (uint32_t i = 0; i < size; ++i)
        {
            const uint32_t a = model[i].first, e = a + model[i].second;
            if (expectAt == size && a <= offset && offset < e)
                expectAt = i;
            if (expectNear == size && e > offset)
                expectNear = i;
            if (expectAfter == size && a > offset)
                expectAfter = i;
        }
        for (uint32_t i = 0; i < size; ++i)
        {
            const uint32_t a = model[i].first, e = a + model[i].second;
            if (a < offset && offset < e)
                break;
            if (e <= offset)
                expectBefore = i;
        }
        ASSERT_EQ(expectAt, index(list.GetRunIterAtTextOffset(offset))) << "offset " << offset;
        ASSERT_EQ(expectNear, index(list.GetRunIterNearTextOffset(offset))) << "offset " << offset;
        ASSERT_EQ(expectAfter, index(list.GetRunIterAfterTextOffset(offset))) << "offset " << offset;
        ASSERT_EQ(expectBefore, index(list.GetRunIterBeforeTextOffset(offset))) << "offset " << offset;
        const uint32_t i = rng() % (size + 1);
        SC_BaseRunList::iterator byIndex = list.GetRunIterForIndex(i);
        ASSERT_EQ(i, index(byIndex));
        if (i < size)
        {
            ASSERT_EQ(i, list.GetRunIndex(byIndex->get()));
            ASSERT_TRUE(list.GetRunIterForRun(byIndex->get()) == byIndex);
        }
    }
}

// Opaque runs (searched by walking) and character runs (binary search over
// the anchors) answer alike.
TEST(SC_BaseRunList, LookupsMatchASortedVector)
{
    SC_OpaqueRunList opaque;
    checkLookupsAgainstVector(opaque, 103,
                              [] { return SC_BaseRunList::RunPtr(new SC_OpaqueRun(eOpaqueDocField)); });
    SC_OpaqueRun stranger(eOpaqueDocField);
    EXPECT_EQ(opaque.size(), opaque.GetRunIndex(&stranger));
    EXPECT_TRUE(opaque.GetRunIterForRun(&stranger) == opaque.end());
    SC_RunList characters;
    checkLookupsAgainstVector(characters, 104, [] { return SC_BaseRunList::RunPtr(new SC_AttributeRun(0, 0)); });
}

// Runs taken out of and put into the middle of a list of runs that never
// overlap keep every look-up right, also when they happen while an anchor in
// the list is out of order (as in the middle of an edit): runs of two
// characters at even offsets, one run at a time erased and inserted again at
// its place, with or without a disturbed neighbour.
TEST(SC_BaseRunList, EditsInTheMiddleKeepLookupsRight)
{
    SC_RunList list;
    std::vector<SC_BaseRunList::RunPtr> runs;
    for (uint32_t i = 0; i < 200; ++i)
    {
        runs.emplace_back(new SC_AttributeRun(2 * i, 2));
        list.push_back(runs.back());
    }
    std::mt19937 rng(7);
    std::vector<bool> present(runs.size(), true);
    for (int step = 0; step < 600; ++step)
    {
        const uint32_t i = rng() % runs.size();
        // A neighbour's anchor out of order while the list changes.
        const bool disturb = step % 5 == 0 && i + 1 < runs.size();
        if (disturb)
            runs[i + 1]->SetTextOffsets2(0, 2);
        if (present[i])
            list.erase(list.GetRunIterForRun(runs[i].get()));
        else
        {
            SC_BaseRunList::iterator before = list.end();
            for (uint32_t k = i + 1; k < runs.size() && before == list.end(); ++k)
                if (present[k])
                    before = list.GetRunIterForRun(runs[k].get());
            list.insert(before, runs[i]);
        }
        present[i] = !present[i];
        if (disturb)
            runs[i + 1]->SetTextOffsets2(2 * (i + 1), 2);
        for (uint32_t offset = 0; offset < 2 * runs.size() + 2; ++offset)
        {
            const uint32_t owner = offset / 2;
            SC_BaseRunList::iterator at = list.GetRunIterAtTextOffset(offset);
            if (owner < runs.size() && present[owner])
                ASSERT_TRUE(at != list.end() && at->get() == runs[owner].get()) << step << " " << offset;
            else
                ASSERT_TRUE(at == list.end()) << step << " " << offset;
            SC_BaseRunList::iterator after = list.GetRunIterAfterTextOffset(offset);
            uint32_t next = owner + 1;
            while (next < runs.size() && !present[next])
                ++next;
            if (next < runs.size())
                ASSERT_TRUE(after != list.end() && after->get() == runs[next].get()) << step << " " << offset;
            else
                ASSERT_TRUE(after == list.end()) << step << " " << offset;
        }
    }
}

// Moving every run past an edit in a long list (which groups its runs under
// shared shifts) keeps each run's anchor what moving the runs one by one
// gives: moves from any run to the end and over inner ranges, runs erased and
// inserted anywhere (the list regroups when a group grows long), a run set
// directly, and runs that left the list, were copied or outlived it. Each
// run's place in the list is found again after every step.
TEST(SC_BaseRunList, MovesPastEditsKeepEveryAnchor)
{
    std::unique_ptr<SC_RunList> list(new SC_RunList());
    std::vector<SC_BaseRunList::RunPtr> model; // the runs in list order
    std::vector<uint32_t> anchors;             // their expected anchors
    for (uint32_t i = 0; i < 600; ++i)
    {
        model.emplace_back(new SC_AttributeRun(3 * i, 3));
        anchors.push_back(3 * i);
        list->push_back(model.back());
    }
    std::vector<std::pair<SC_BaseRunList::RunPtr, uint32_t>> gone; // erased runs and their anchors
    std::mt19937 rng(11);
    auto check = [&](int step) {
        ASSERT_EQ(model.size(), list->size()) << step;
        size_t i = 0;
        for (SC_BaseRunList::iterator it = list->begin(); it != list->end(); ++it, ++i)
        {
            ASSERT_TRUE(it->get() == model[i].get()) << step << " " << i;
            ASSERT_EQ(anchors[i], (*it)->Anchor()) << step << " " << i;
            ASSERT_EQ(3u, (*it)->NumChars()) << step << " " << i;
        }
        for (const auto& run : gone)
            ASSERT_EQ(run.second, run.first->Anchor()) << step;
        // A run's place and the run at a place, read from the array of runs
        // when it is kept (rebuilt by a search now and then) or run by run.
        if (step % 7 == 0)
            list->GetRunIterAfterTextOffset(0);
        for (size_t k = 0; k < model.size(); k += 1 + rng() % 40)
        {
            ASSERT_EQ(k, list->GetRunIndex(model[k].get())) << step << " " << k;
            ASSERT_TRUE(list->GetRunIterForIndex(static_cast<uint32_t>(k))->get() == model[k].get()) << step;
        }
        ASSERT_EQ(model.size(), list->GetRunIndex(gone.empty() ? nullptr : gone.back().first.get())) << step;
        ASSERT_TRUE(list->GetRunIterForIndex(static_cast<uint32_t>(model.size())) == list->end()) << step;
    };
    for (int step = 0; step < 3000; ++step)
    {
        const size_t at = rng() % model.size();
        const int32_t delta = static_cast<int32_t>(rng() % 7) - 3;
        switch (rng() % 8)
        {
        case 0:
        case 1:
        case 2: // from a run to the end
            list->OffsetRuns(list->GetRunIterForIndex(static_cast<uint32_t>(at)), list->end(), delta);
            for (size_t k = at; k < model.size(); ++k)
                anchors[k] += static_cast<uint32_t>(delta);
            break;
        case 3: // over an inner range
        {
            const size_t to = at + rng() % (model.size() - at);
            list->OffsetRuns(list->GetRunIterForIndex(static_cast<uint32_t>(at)),
                             list->GetRunIterForIndex(static_cast<uint32_t>(to)), delta);
            for (size_t k = at; k < to; ++k)
                anchors[k] += static_cast<uint32_t>(delta);
            break;
        }
        case 4: // erased, kept aside
            if (model.size() > 200)
            {
                list->erase(list->GetRunIterForIndex(static_cast<uint32_t>(at)));
                gone.emplace_back(model[at], anchors[at]);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                anchors.erase(anchors.begin() + static_cast<std::ptrdiff_t>(at));
            }
            break;
        case 5: // inserted, sometimes several at one place
            for (uint32_t n = step % 50 == 0 ? 300 : 1; n > 0; --n)
            {
                SC_BaseRunList::RunPtr run(new SC_AttributeRun(anchors[at], 3));
                list->insert(list->GetRunIterForIndex(static_cast<uint32_t>(at)), run);
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), run);
                anchors.insert(anchors.begin() + static_cast<std::ptrdiff_t>(at), anchors[at]);
            }
            break;
        case 6: // set directly
            model[at]->SetTextOffsets2(anchors[at] + 1, 3);
            anchors[at] += 1;
            break;
        case 7: // a copy holds the same offsets and moves with nothing
        {
            SC_BaseRunList::RunPtr copy(model[at]->Clone());
            gone.emplace_back(copy, anchors[at]);
            break;
        }
        }
        if (gone.size() > 40)
            gone.erase(gone.begin(), gone.begin() + 20);
        check(step);
    }
    // Runs outlive their list with their anchors.
    std::vector<SC_BaseRunList::RunPtr> held(model.begin(), model.begin() + 5);
    list.reset();
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_EQ(anchors[i], held[i]->Anchor());
}

TEST(SC_BaseRunList, RememberedPositionSurvivesStructuralChanges)
{
    SC_RunList runs;
    for (uint32_t a : {0u, 5u, 10u})
        runs.AddAttributeRun(attr(a, 5));
    // A look-up below the previous one restarts from the first run.
    EXPECT_EQ(10u, runs.GetAttributeRunFromTextOffset(12)->Anchor());
    EXPECT_EQ(0u, runs.GetAttributeRunFromTextOffset(3)->Anchor());
    // The end of the story is in no run; a miss leaves the memory alone.
    EXPECT_FALSE(runs.GetAttributeRunFromTextOffset(15));
    EXPECT_EQ(5u, runs.GetAttributeRunFromTextOffset(7)->Anchor());
    EXPECT_EQ(10u, runs.GetAttributeRunAfterTextOffset(7)->Anchor());
    EXPECT_FALSE(runs.GetAttributeRunAfterTextOffset(10));
    // Erasing the remembered run, then looking up again, reads no freed node.
    runs.erase(runs.GetRunIterAtTextOffset(7));
    EXPECT_FALSE(runs.GetAttributeRunFromTextOffset(7));
    EXPECT_EQ(10u, runs.GetAttributeRunFromTextOffset(11)->Anchor());
    runs.Validate();
    EXPECT_EQ(10u, runs.GetAttributeRunFromTextOffset(14)->Anchor());
    // OffsetRuns moves [from, to).
    runs.OffsetRuns(runs.GetRunIterForIndex(1), runs.end(), -5);
    EXPECT_EQ(5u, runs.GetAttributeRunFromTextOffset(5)->Anchor());
    runs.clear();
    EXPECT_FALSE(runs.GetAttributeRunFromTextOffset(0));
    EXPECT_EQ(0u, runs.size());
}

TEST(SC_TypedRunLists, ParagraphsSectionsAndBookmarks)
{
    SC_ParagraphList paragraphs;
    for (auto span : {std::make_pair(0u, 4u), std::make_pair(4u, 5u), std::make_pair(9u, 3u), std::make_pair(12u, 3u)})
        paragraphs.AddParagraph(Smart_ptr<SC_Paragraph>(new SC_Paragraph(span.first, span.second)));
    struct Case
    {
        uint32_t start, end, first, second;
    } cases[] = {{0, 0, 0, 1}, {2, 6, 0, 2}, {4, 9, 1, 2}, {5, 10, 1, 3}, {13, 15, 3, 4}, {15, 15, 4, 4}};
    for (const Case& c : cases)
    {
        std::pair<SC_BaseRunList::iterator, SC_BaseRunList::iterator> range;
        paragraphs.GetParagraphsFromTextOffset(c.start, c.end, range);
        EXPECT_EQ(c.first, paragraphs.GetDistance(paragraphs.begin(), range.first)) << c.start << "-" << c.end;
        EXPECT_EQ(c.second, paragraphs.GetDistance(paragraphs.begin(), range.second)) << c.start << "-" << c.end;
    }

    SC_SectionList sections;
    Smart_ptr<SC_Section> first(new SC_Section());
    first->SetTextOffsets2(0, 9);
    sections.AddSection(first);
    Smart_ptr<SC_Section> second(new SC_Section());
    second->SetTextOffsets2(9, 6);
    sections.AddSection(second);
    EXPECT_FALSE(sections.GetSectionForSectionNum(0));
    EXPECT_TRUE(sections.GetSectionForSectionNum(1) == first);
    EXPECT_TRUE(sections.GetSectionForSectionNum(2) == second);
    EXPECT_FALSE(sections.GetSectionForSectionNum(3));
    EXPECT_TRUE(sections.GetSectionFromTextOffset(10) == second);
    // Offsets are mirrored into the Word section run, also through OffsetRuns.
    sections.OffsetRuns(sections.GetRunIterForIndex(1), sections.end(), 4);
    EXPECT_EQ(13u, second->getVeltrixObject()->cp);
    EXPECT_EQ(6u, second->getVeltrixObject()->length);

    SC_BookmarkRunList bookmarks;
    Smart_ptr<SC_BookmarkRun> mark(new SC_BookmarkRun(wordBookmark(3, 8)));
    EXPECT_EQ(3u, mark->Anchor());
    EXPECT_EQ(5u, mark->NumChars());
    bookmarks.AddBookmark(mark);
    bookmarks.AddBookmark(Smart_ptr<SC_BookmarkRun>(new SC_BookmarkRun(wordBookmark(4, 4))));
    bookmarks.OffsetRuns(bookmarks.begin(), bookmarks.end(), 10);
    EXPECT_EQ(13, mark->getVeltrixObject()->cpFirst);
    EXPECT_EQ(18, mark->getVeltrixObject()->cpLim);
    bookmarks.RemoveBookmark(mark.get());
    bookmarks.RemoveBookmark(mark.get()); // no longer there: nothing happens
    EXPECT_EQ(1u, bookmarks.size());
    // A Word bookmark whose end lies before its start gives an empty run.
    SC_BookmarkRun reversed(wordBookmark(9, 2));
    EXPECT_EQ(9u, reversed.Anchor());
    EXPECT_EQ(0u, reversed.NumChars());
}

TEST(SC_TypedRunLists, NestedTablesSortFirstByAnchorThenLongerFirst)
{
    // An outer row (0, 20) holds a cell (0, 10) holding a nested row (0, 6)
    // with cells (0, 3) and (3, 3). Inserted in a scrambled order.
    SC_TableRowList rows;
    Smart_ptr<SC_TableRow> inner(new SC_TableRow(SC_Paragraph(0, 6)));
    Smart_ptr<SC_TableRow> outer(new SC_TableRow(SC_Paragraph(0, 20)));
    Smart_ptr<SC_TableRow> later(new SC_TableRow(SC_Paragraph(20, 5)));
    rows.AddTableRow(later);
    rows.AddTableRow(inner);
    rows.AddTableRow(outer);
    EXPECT_TRUE(rows.RunAt(rows.GetRunIterForIndex(0)) == outer);
    EXPECT_TRUE(rows.RunAt(rows.GetRunIterForIndex(1)) == inner);
    std::vector<Smart_ptr<SC_TableRow>> found;
    rows.GetAllRowsFromTextOffset(4, found);
    ASSERT_EQ(2u, found.size());
    EXPECT_TRUE(found[0] == outer);
    EXPECT_TRUE(found[1] == inner);

    SC_TableCellList cells;
    Smart_ptr<SC_TableCell> innerA = cell(0, 3), innerB = cell(3, 3), outerCell = cell(0, 10);
    Smart_ptr<SC_TableCell> twin = cell(0, 3, 1);
    cells.AddTableCell(innerB);
    cells.AddTableCell(innerA);
    cells.AddTableCell(outerCell);
    cells.AddTableCell(twin); // equal anchor and length: after innerA
    std::vector<Smart_ptr<SC_TableCell>> inCell;
    cells.GetAllCellsFromTextOffset(4, inCell);
    ASSERT_EQ(2u, inCell.size());
    EXPECT_TRUE(inCell[0] == outerCell);
    EXPECT_TRUE(inCell[1] == innerB);
    EXPECT_EQ(2u, cells.GetRunIndex(twin.get()));
    inCell.clear();
    cells.GetAllCellsFromTextOffset(30, inCell);
    EXPECT_TRUE(inCell.empty());

    SC_PictureList pictures;
    pictures.AddPicture(Smart_ptr<SC_PictureProperties>(new SC_PictureProperties(8, 1)));
    pictures.AddPicture(Smart_ptr<SC_PictureProperties>(new SC_PictureProperties(2, 1)));
    EXPECT_EQ(2u, pictures.GetPictureFromTextOffset(2)->Anchor());
    EXPECT_FALSE(pictures.GetPictureFromTextOffset(3));
}

TEST(SC_Runs, ClonesFollowTheRulesOfTheirKind)
{
    // A table row clones as a paragraph with the same values.
    SC_Paragraph end(4, 6, 1, 2, 3, 4, true, false);
    end.SetListItemData(new SC_ListItemData(1, 2, 3, {4, 5}));
    SC_TableRow row(end);
    std::unique_ptr<SC_BaseRun> rowCopy(row.Clone());
    EXPECT_EQ(nullptr, dynamic_cast<SC_TableRow*>(rowCopy.get()));
    SC_Paragraph* asParagraph = dynamic_cast<SC_Paragraph*>(rowCopy.get());
    ASSERT_NE(nullptr, asParagraph);
    EXPECT_EQ(2u, asParagraph->PropertiesIndex()); // tracked in use
    EXPECT_EQ(3u, asParagraph->TablePropertiesIndex());
    ASSERT_NE(nullptr, asParagraph->GetListItemData());
    EXPECT_NE(end.GetListItemData(), asParagraph->GetListItemData()); // its own copy
    EXPECT_EQ(*end.GetListItemData(), *asParagraph->GetListItemData());
    end.SetListItemData(new SC_ListItemData(9, 0, 1)); // the old one is freed (leak check)
    end.SetPropertiesIndex(7);
    EXPECT_EQ(7u, end.TrackedPropertiesIndex());
    EXPECT_EQ(1u, end.OriginalPropertiesIndex());

    // A cell clones at (0, 0) around its own copy of the descriptor.
    Smart_ptr<SC_TableCell> original = cell(5, 4, 2);
    original->GetTableCellDesc()->SetCnfStyle(ORX::zvstring(L"100000000000"));
    std::unique_ptr<SC_TableCell> cellCopy(original->Clone());
    EXPECT_EQ(0u, cellCopy->Anchor());
    EXPECT_EQ(0u, cellCopy->NumChars());
    EXPECT_NE(original->GetTableCellDesc().get(), cellCopy->GetTableCellDesc().get());
    EXPECT_NE(original->GetTableCellDesc()->getVeltrixObject(), cellCopy->GetTableCellDesc()->getVeltrixObject());
    EXPECT_EQ(2, cellCopy->GetTableCellDesc()->GetCellIndexInRow());
    EXPECT_TRUE(cellCopy->GetTableCellDesc()->GetCnfStyle() == ORX::zvstring(L"100000000000"));

    // Section and bookmark clones own copies of their Word objects.
    SC_Section section;
    section.SetTextOffsets2(3, 7);
    section.SetTrackedPropertiesIndex(5);
    section.SetUseTrackedProps(true);
    std::unique_ptr<SC_Section> sectionCopy(section.Clone());
    EXPECT_NE(section.getVeltrixObject(), sectionCopy->getVeltrixObject());
    EXPECT_EQ(3u, sectionCopy->Anchor());
    EXPECT_EQ(7u, sectionCopy->NumChars());
    EXPECT_EQ(5u, sectionCopy->PropertiesIndex());
    SC_BookmarkRun mark(wordBookmark(2, 6));
    mark.getVeltrixObject()->name.append("here");
    std::unique_ptr<SC_BookmarkRun> markCopy(mark.Clone());
    EXPECT_NE(mark.getVeltrixObject(), markCopy->getVeltrixObject());
    EXPECT_TRUE(markCopy->getVeltrixObject()->name == "here");
    EXPECT_EQ(4u, markCopy->NumChars());

    // Pictures are never cloned this way and never expand.
    SC_PictureProperties picture(1, 1);
    EXPECT_EQ(nullptr, picture.Clone());
    EXPECT_FALSE(picture.IsExpandable());

    SC_AttributeRun run(0, 3, 4, 5, false);
    run.SetExpandable(false);
    std::unique_ptr<SC_AttributeRun> runCopy(run.Clone());
    EXPECT_FALSE(runCopy->IsExpandable());
    EXPECT_EQ(4u, runCopy->PropertiesIndex());
}

// The data of an opaque run is shared with its clones and freed once, when
// the last run holding it goes, whichever that is.
TEST(SC_Runs, OpaqueDataIsFreedOnceInEitherOrder)
{
    for (bool originalFirst : {true, false})
    {
        Smart_ptr<SC_OpaqueRun> original(new SC_OpaqueRun(eOpaqueDocShapeAnchor));
        original->SetTextOffsets2(4, 1);
        original->SetExpandable(false);
        WrdFileShapeAddress* address = new WrdFileShapeAddress();
        address->shapeId = 1025;
        original->SetData(new WordShapeAddress(address));
        Smart_ptr<SC_OpaqueRun> copy(original->Clone());
        EXPECT_EQ(original->Data(), copy->Data());
        EXPECT_TRUE(copy->IsExpandable());
        EXPECT_EQ(eOpaqueDocShapeAnchor, copy->DataTypeId());
        EXPECT_EQ(4u, copy->Anchor());
        if (originalFirst)
            original.release();
        else
            copy.release();
        SC_OpaqueRun* survivor = originalFirst ? copy.get() : original.get();
        EXPECT_EQ(1025u, static_cast<WordShapeAddress*>(survivor->Data())->GetSchemaAddress()->shapeId);
        // Replacing the data releases this run's hold on the old data.
        survivor->SetData(new WordShapeAddress(new WrdFileShapeAddress()));
        survivor->SetData(survivor->Data()); // the same object again changes nothing
        EXPECT_NE(nullptr, survivor->Data());
    }
}

}  // namespace run_lists_test
