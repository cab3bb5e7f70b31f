#pragma once
#include <cstdint>
#include <list>
#include <vector>

#include "engines/wordprocessing/model/SC_Runs.h"

namespace ORX {
namespace SCEngine {

class SC_BaseRun;
class SC_BaseRunList;
class SC_CursorRange;
class SC_OpaqueRun;
class Scribent_DOM;
typedef int32_t Story_t;

// Removes one range of a story: the run lists follow by commands, then the
// characters leave the text store. The range must lie inside the story
// (CsException(1005) otherwise, before any change); a range reaching the
// story's last paragraph mark stops before it, since every story ends with
// one.
class SC_TextDeleter
{
public:
    void operator()(Scribent_DOM& document, Story_t story, const SC_CursorRange& range) const;
};

// Brings every run list of the story into line with the removal of
// [offset, offset + count) by commands of the open transaction: runs inside
// vanish, runs cut shrink, later runs move back (one command per list), and
// two paragraphs become one when the mark between them goes.
class SC_DeleteUpdater
{
public:
    void operator()(Scribent_DOM& document, Story_t story, uint32_t offset, uint32_t count) const;

    // Some paragraph from the one holding offset up to offset + count is
    // numbered.
    static bool shouldUpdateListItemData(Scribent_DOM& document, Story_t story, uint32_t offset, uint32_t count);
    // The plain update of one list.
    static void updateRuns(Scribent_DOM& document, SC_BaseRunList& list, uint32_t offset, uint32_t count,
                           bool isPicture);
    // The paragraph list, merging paragraphs whose mark goes.
    static void updateAndMergeRuns(Scribent_DOM& document, SC_BaseRunList& list, uint32_t offset, uint32_t count);
    // The section list: a section whose break the range takes (it starts
    // before the range) joins the section after the range, which keeps its
    // own properties, as a deleted section break does.
    static void updateAndMergeSections(Scribent_DOM& document, SC_BaseRunList& list, uint32_t offset,
                                       uint32_t count);
};

// The pending change of one run while a batch of ranges is removed.
struct RunUpdater
{
    explicit RunUpdater(const ORX::Smart_ptr<SC_BaseRun>& r) : run(r), lengthChange(0), anchorChange(0), remove(false) {}
    // Gives the run its new offsets (length 0 when marked for removal);
    // CsException(21508) when either would be negative.
    void apply() const;

    ORX::Smart_ptr<SC_BaseRun> run;
    int32_t lengthChange;
    int32_t anchorChange;
    bool remove;
};

// The updaters of every run of one list, in list order.
struct RunListUpdater
{
    explicit RunListUpdater(SC_BaseRunList& l);
    // Applies every updater, then erases the runs marked for removal.
    void flush();

    SC_BaseRunList& list;
    std::list<RunUpdater> updaters;
};

// Changes the runs of every list directly for the removal of many ranges
// (sorted, disjoint, in the offsets before the removal), one pass per list.
// Paragraphs are not merged and no command is recorded: the import uses it
// inside a transaction not kept for undo.
class SC_DeleteBatchUpdater
{
public:
    SC_DeleteBatchUpdater() : m_stop(false) {}
    void operator()(Scribent_DOM& document, Story_t story, const std::vector<SC_CursorRange>& ranges);

private:
    void updateRuns(SC_BaseRunList& list, const std::vector<SC_CursorRange>& ranges);
    void modifyRunOffsets(RunUpdater& updater, const SC_CursorRange& range);

    bool m_stop;
};

// Removes many ranges: the runs follow directly, then one text removal
// command per range. Ranges not sorted, overlapping or past the text throw
// CsException(21508) before anything changes.
class SC_TextBatchDeleter
{
public:
    void operator()(Scribent_DOM& document, Story_t story, const std::vector<SC_CursorRange>& ranges) const;
};

// The run lies wholly inside the range.
bool isInRange(const ORX::Smart_ptr<SC_OpaqueRun>& run, const SC_CursorRange& range);
// The run lies wholly inside the last range or the one before it; false for
// no ranges.
bool isInRanges2delete(const ORX::Smart_ptr<SC_OpaqueRun>& run, const std::vector<SC_CursorRange>& ranges);
// Orders batch ranges by lower end, then by upper end.
bool cmp(const SC_CursorRange& a, const SC_CursorRange& b);

} // namespace SCEngine
} // namespace ORX
