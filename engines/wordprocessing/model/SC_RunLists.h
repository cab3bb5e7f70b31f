#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engines/wordprocessing/model/SC_Runs.h"
#include "foundation/containers/ChList.h"

namespace ORX {
namespace SCEngine {

class SC_PictureProperties;

// The runs of one kind over a story, ordered by anchor, with offset look-ups.
// The list remembers where its last successful offset look-up ended, so
// look-ups at increasing offsets cost one pass in total; every structural
// change resets that memory to the first run. A list whose runs never
// overlap (character runs, paragraphs, sections) also keeps its positions in
// an array, so that a look-up away from the remembered run is a binary search
// over the anchors instead of a walk from the first run.
// A long list moved past an edit (OffsetRuns to its end) groups its runs in
// shifts of consecutive runs (SC_RunShift): the runs of the edit's group move
// one by one and every later group at once, so the edits of a whole story
// (each table row mark the load removes or the save inserts, and their
// undoing) cost a group each instead of every later run. Anchor() always
// gives the real anchor.
class SC_BaseRunList
{
public:
    typedef ORX::Smart_ptr<SC_BaseRun> RunPtr;
    typedef ChList<RunPtr> List;
    typedef List::iterator iterator;
    typedef List::const_iterator const_iterator;
    typedef List::reverse_iterator reverse_iterator;

    SC_BaseRunList();
    SC_BaseRunList(const SC_BaseRunList&) = delete;
    SC_BaseRunList& operator=(const SC_BaseRunList&) = delete;
    ~SC_BaseRunList();

    iterator begin() { return m_runs.begin(); }
    iterator end() { return m_runs.end(); }
    const_iterator begin() const { return m_runs.begin(); }
    const_iterator end() const { return m_runs.end(); }
    reverse_iterator rbegin() { return m_runs.rbegin(); }
    reverse_iterator rend() { return m_runs.rend(); }
    uint32_t size() const { return m_runs.size(); }

    void push_back(const RunPtr& run);
    iterator insert(iterator position, const RunPtr& run);
    iterator erase(iterator position);
    void clear();
    // Inserts before the first run with a greater anchor, or with the same
    // anchor and a shorter length (an enclosing run precedes what it holds);
    // equal runs keep their insertion order.
    iterator InsertRun(const RunPtr& run);

    // The run with anchor <= offset < end, searching from the remembered
    // position; end() when none.
    iterator GetRunIterAtTextOffset(uint32_t offset);
    // The first run whose end is after offset.
    iterator GetRunIterNearTextOffset(uint32_t offset);
    // The first run whose anchor is after offset.
    iterator GetRunIterAfterTextOffset(uint32_t offset);
    // The last run ending at or before offset, scanning from the start and
    // stopping at the first run that has offset strictly inside it.
    iterator GetRunIterBeforeTextOffset(uint32_t offset);
    iterator GetRunIterForRun(const SC_BaseRun* run);
    iterator GetRunIterForIndex(uint32_t index);
    // The index of that run object; size() when absent.
    uint32_t GetRunIndex(const SC_BaseRun* run) const;
    // Steps from one position to the other.
    uint32_t GetDistance(const_iterator from, const_iterator to) const;
    // Moves every run of [from, to) by delta through SetTextOffsets2.
    void OffsetRuns(iterator from, iterator to, int32_t delta);
    // Whether no two runs of the list ever hold the same offset (then the
    // list is ordered by anchor and its look-ups search the anchors).
    bool Disjoint() const { return m_disjoint; }
    // Visits every run; keeps the remembered position.
    void Validate();

    void resetLastAccessed();
    void resetLastAccessedIfNeeded(uint32_t offset);

protected:
    // disjoint: no two runs of the list ever hold the same offset.
    explicit SC_BaseRunList(bool disjoint);
    // For kinds whose runs mirror their offsets into another object
    // (SetTextOffsets2 overridden): every move goes through each run.
    void movesRunByRun() { m_shiftable = false; }

    List m_runs;
    iterator m_lastAccessed;
    uint32_t m_lastOffset;

private:
    enum Search
    {
        kFound,
        kNone,
        kUnsure
    };
    // The run holding offset by binary search over the anchors (disjoint
    // lists only). kUnsure when two neighbours both hold it, which a
    // disjoint list never has: the walk decides then.
    Search searchAnchors(uint32_t offset, iterator& found);
    // The first position whose anchor is after offset.
    std::vector<iterator>::const_iterator firstAnchorAfter(uint32_t offset);
    void structureChanged() { m_indexed = false; }
    // The slot of the array holding that position; the array's size when
    // it is not found among the runs of its anchor.
    size_t slotOf(iterator position) const;
    void ensureIndex();
    // Groups the runs in shifts, afresh when a group has grown too long;
    // false when the list moves its runs one by one.
    bool ensureShifts();
    // Gives every run its real anchor back and drops the shifts.
    void dropShifts();
    // A run entering the list joins the shift of its neighbour.
    void joinShift(iterator at);
    // A run leaving the list keeps its real anchor.
    void leaveShift(SC_BaseRun& run);

    bool m_disjoint;
    bool m_shiftable;
    // Set when a shift holds too many runs: the next move groups anew.
    bool m_regroup;
    // The shifts in list order; empty when the runs are not grouped.
    std::vector<std::unique_ptr<SC_RunShift>> m_shifts;
    bool m_indexed;
    // Every position in list order, while m_indexed.
    std::vector<iterator> m_index;
};

// The runs of one kind: the typed operations convert the shared pointers.
template <class T>
class SC_TypedRunList : public SC_BaseRunList
{
public:
    SC_TypedRunList() {}
    static ORX::Smart_ptr<T> RunAt(const_iterator position, const_iterator end)
    {
        return position == end ? ORX::Smart_ptr<T>() : ORX::Smart_ptr<T>(static_cast<T*>(position->get()));
    }
    ORX::Smart_ptr<T> RunAt(const_iterator position) const { return RunAt(position, end()); }
    ORX::Smart_ptr<T> RunFromTextOffset(uint32_t offset) { return RunAt(GetRunIterAtTextOffset(offset)); }

protected:
    explicit SC_TypedRunList(bool disjoint) : SC_BaseRunList(disjoint) {}
};

class SC_RunList : public SC_TypedRunList<SC_AttributeRun>
{
public:
    SC_RunList() : SC_TypedRunList<SC_AttributeRun>(true) {}
    void AddAttributeRun(const ORX::Smart_ptr<SC_AttributeRun>& run) { push_back(run); }
    ORX::Smart_ptr<SC_AttributeRun> GetAttributeRunFromTextOffset(uint32_t offset) { return RunFromTextOffset(offset); }
    ORX::Smart_ptr<SC_AttributeRun> GetAttributeRunAfterTextOffset(uint32_t offset)
    {
        return RunAt(GetRunIterAfterTextOffset(offset));
    }
};

class SC_ParagraphList : public SC_TypedRunList<SC_Paragraph>
{
public:
    SC_ParagraphList() : SC_TypedRunList<SC_Paragraph>(true) {}
    void AddParagraph(const ORX::Smart_ptr<SC_Paragraph>& run) { push_back(run); }
    ORX::Smart_ptr<SC_Paragraph> GetParagraphFromTextOffset(uint32_t offset) { return RunFromTextOffset(offset); }
    // The paragraphs touching [start, end): first the one containing start,
    // second the first following paragraph whose anchor is not below end
    // (both end() when no paragraph contains start).
    void GetParagraphsFromTextOffset(uint32_t start, uint32_t end, std::pair<iterator, iterator>& out);
};

class SC_SectionList : public SC_TypedRunList<SC_Section>
{
public:
    SC_SectionList() : SC_TypedRunList<SC_Section>(true) { movesRunByRun(); }
    void AddSection(const ORX::Smart_ptr<SC_Section>& run) { push_back(run); }
    ORX::Smart_ptr<SC_Section> GetSectionFromTextOffset(uint32_t offset) { return RunFromTextOffset(offset); }
    // Sections count from 1; empty for 0 or past the last.
    ORX::Smart_ptr<SC_Section> GetSectionForSectionNum(uint32_t number);
};

class SC_TableRowList : public SC_TypedRunList<SC_TableRow>
{
public:
    void AddTableRow(const ORX::Smart_ptr<SC_TableRow>& run) { InsertRun(run); }
    ORX::Smart_ptr<SC_TableRow> GetTableRowFromTextOffset(uint32_t offset) { return RunFromTextOffset(offset); }
    // Appends every row containing offset, outermost table first.
    void GetAllRowsFromTextOffset(uint32_t offset, std::vector<ORX::Smart_ptr<SC_TableRow>>& out);
};

class SC_TableCellList : public SC_TypedRunList<SC_TableCell>
{
public:
    void AddTableCell(const ORX::Smart_ptr<SC_TableCell>& run) { InsertRun(run); }
    ORX::Smart_ptr<SC_TableCell> GetTableCellFromTextOffset(uint32_t offset) { return RunFromTextOffset(offset); }
    // Appends every cell containing offset, outermost table first.
    void GetAllCellsFromTextOffset(uint32_t offset, std::vector<ORX::Smart_ptr<SC_TableCell>>& out);
};

class SC_PictureList : public SC_BaseRunList
{
public:
    void AddPicture(const ORX::Smart_ptr<SC_PictureProperties>& run);
    ORX::Smart_ptr<SC_PictureProperties> GetPictureFromTextOffset(uint32_t offset);
};

class SC_OpaqueRunList : public SC_TypedRunList<SC_OpaqueRun>
{
public:
    virtual ~SC_OpaqueRunList() {}
    void AppendRun(const ORX::Smart_ptr<SC_OpaqueRun>& run) { push_back(run); }
};

class SC_BookmarkRunList : public SC_TypedRunList<SC_BookmarkRun>
{
public:
    SC_BookmarkRunList() { movesRunByRun(); }
    virtual ~SC_BookmarkRunList() {}
    void AddBookmark(const ORX::Smart_ptr<SC_BookmarkRun>& run) { push_back(run); }
    // Erases that run when the list holds it.
    void RemoveBookmark(const SC_BookmarkRun* run);
};

} // namespace SCEngine
} // namespace ORX
