// The save puts a story's field codes and end marks back around the results
// the engine showed: every insertion is placed in the text as it is
// before the save, then applied from the last to the first, so that each
// one's position still holds when it is applied.
#include "engines/wordprocessing/filters/WordDocFilterWriter.h"

#include <algorithm>

#include "engines/wordprocessing/filters/WordFieldData.h"
#include "engines/wordprocessing/operations/SC_SingleCharReplacer.h"
#include "engines/wordprocessing/operations/SC_TextInserter.h"
#include "engines/wordprocessing/undo/SC_RunCommands.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdFieldDescriptor.h"

namespace ORX {
namespace SCEngine {

namespace {

const unsigned short kInsertedFieldEnd = 0x15;

struct Insertion
{
    uint32_t position;
    // At one position the text holds first the end marks (inner fields
    // first), then the codes (outer fields first).
    int kind; // 0 end mark, 1 code
    int64_t tie;
    const WordFieldData* data;
    std::vector<unsigned short> units;
    std::vector<WordFieldData::Piece> runs;
    bool withBookmarks;
    std::vector<const WrdFieldDescriptor*> descriptors;
};

void addCommand(Scribent_DOM& document, SC_Command* command)
{
    document.GetTransactionManager().AddCommand(Smart_ptr<SC_Command>(command));
}

// Whether the run is still in the list: looked for among the runs about its
// anchor, else in the whole list (bookmarks inside one another stand in the
// list by their ends, as insertions place them, not by their anchors).
bool inList(SC_BaseRunList& list, const Smart_ptr<SC_BaseRun>& run)
{
    for (SC_BaseRunList::iterator it = list.GetRunIterNearTextOffset(run->Anchor() ? run->Anchor() - 1 : 0);
         it != list.end() && (*it)->Anchor() <= run->Anchor(); ++it)
        if (it->get() == run.get())
            return true;
    return list.GetRunIterForRun(run.get()) != list.end();
}

} // namespace

void WordDocFilterWriter::InsertFieldText(Scribent_DOM& document, std::vector<const WrdFieldDescriptor*>& descriptors,
                                          Story_t storyIndex)
{
    descriptors.clear();
    SC_Story& story = document.GetStory(storyIndex);
    std::vector<Insertion> insertions;
    std::vector<std::pair<uint32_t, const WordFieldData*>> placeholders;
    for (SC_BaseRunList::iterator it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        const WordFieldData* data = dynamic_cast<const WordFieldData*>(run.Data());
        if (run.DataTypeId() != eOpaqueDocField || !data)
            continue;
        Insertion code{run.Anchor(), 1, -static_cast<int64_t>(run.NumChars()), data, data->code, data->codeRuns, true,
                       {}};
        for (const auto& d : data->codeDescriptors)
            code.descriptors.push_back(d.get());
        if (!data->hasResult)
        {
            // The placeholder becomes the end mark; the code goes before it.
            if (run.NumChars() == 0)
                continue;
            placeholders.emplace_back(run.Anchor(), data);
            code.descriptors.push_back(data->endDescriptor.get());
            insertions.push_back(std::move(code));
            continue;
        }
        WordFieldData::Piece endPiece = data->endRun;
        endPiece.offset = 0;
        endPiece.length = 1;
        if (run.NumChars() == 0)
        {
            // An empty result: the end mark follows its code at once.
            code.units.push_back(kInsertedFieldEnd);
            endPiece.offset = static_cast<uint32_t>(data->code.size());
            code.runs.push_back(endPiece);
            code.descriptors.push_back(data->endDescriptor.get());
            insertions.push_back(std::move(code));
            continue;
        }
        insertions.push_back(std::move(code));
        insertions.push_back(Insertion{run.EndPos(), 0, -static_cast<int64_t>(run.Anchor()), data, {kInsertedFieldEnd},
                                       {endPiece}, false, {data->endDescriptor.get()}});
    }
    if (insertions.empty())
        return;
    std::stable_sort(insertions.begin(), insertions.end(), [](const Insertion& a, const Insertion& b) {
        if (a.position != b.position)
            return a.position < b.position;
        if (a.kind != b.kind)
            return a.kind < b.kind;
        return a.tie < b.tie;
    });
    // A place strictly inside an attribute run (a result's last run that
    // holds its paragraph's mark too, as a .docx's runs do) is split there
    // first: text put inside a run joins it, and the marks and code put
    // there would take its properties instead of their own (an end mark
    // without the special-character property is a plain character to
    // readers).
    for (const Insertion& insertion : insertions)
    {
        if (insertion.runs.empty())
            continue;
        SC_BaseRunList& runs = story.RunList();
        const SC_BaseRunList::iterator it = runs.GetRunIterAtTextOffset(insertion.position);
        if (it != runs.end() && (*it)->Anchor() < insertion.position && (*it)->EndPos() > insertion.position)
            addCommand(document, new SC_SplitRunCommand(runs, *it, insertion.position));
    }
    for (const auto& p : placeholders)
        SC_SingleCharReplacer()(document, storyIndex, p.first, kInsertedFieldEnd);
    for (auto it = insertions.rbegin(); it != insertions.rend(); ++it)
    {
        CsString units;
        units.append(it->units.data(), static_cast<uint32_t>(it->units.size()));
        SC_TextInserterForFieldResult()(document, storyIndex, units, it->position);
    }
    // Each insertion now starts after every insertion before it in text
    // order: its runs and bookmarks go there.
    uint32_t shift = 0;
    for (const Insertion& insertion : insertions)
    {
        const uint32_t at = insertion.position + shift;
        for (const WordFieldData::Piece& piece : insertion.runs)
        {
            const uint32_t anchor = at + piece.offset;
            if (story.RunList().GetRunIterAtTextOffset(anchor) != story.RunList().end())
                continue; // a run already covers it: the text keeps that one's properties
            Smart_ptr<SC_AttributeRun> run(new SC_AttributeRun(anchor, piece.length, piece.originalIndex,
                                                               piece.trackedIndex, piece.useTracked));
            run->SetExpandable(piece.expandable);
            addCommand(document, new SC_InsertRunCommand(story.RunList(), run));
        }
        if (insertion.withBookmarks)
        {
            for (const WordFieldData::Mark& mark : insertion.data->bookmarks)
            {
                WrdBookmark* bookmark = mark.bookmark->clone();
                bookmark->cpFirst = static_cast<int32_t>(at + mark.offset);
                bookmark->cpLim = static_cast<int32_t>(at + mark.offset + mark.length);
                addCommand(document, new SC_InsertRunCommand(story.BookmarkList(),
                                                             Smart_ptr<SC_BaseRun>(new SC_BookmarkRun(bookmark))));
            }
        }
        // Bookmarks around the field take its marks back.
        const WordFieldData& data = *insertion.data;
        const bool codeHere = insertion.kind == 1;
        const bool endHere = insertion.kind == 0 || !data.hasResult || insertion.units.size() > data.code.size();
        const uint32_t endAt = insertion.kind == 0 ? at : at + static_cast<uint32_t>(data.code.size());
        auto change = [&](const Smart_ptr<SC_BaseRun>& run, uint32_t anchor, uint32_t end) {
            if (end < anchor || !inList(story.BookmarkList(), run))
                return;
            addCommand(document, new SC_ChangeRunOffsetsCommand(run, story.BookmarkList(), anchor,
                                                                static_cast<int32_t>(end - anchor)));
        };
        if (codeHere)
            for (const Smart_ptr<SC_BaseRun>& run : data.startAtBegin)
                change(run, at, std::max(run->EndPos(), at));
        if (endHere)
        {
            for (const Smart_ptr<SC_BaseRun>& run : data.endAfterEnd)
                change(run, std::min(run->Anchor(), endAt + 1), endAt + 1);
            for (const Smart_ptr<SC_BaseRun>& run : data.startAfterEnd)
                change(run, endAt + 1, std::max(run->EndPos(), endAt + 1));
        }
        descriptors.insert(descriptors.end(), insertion.descriptors.begin(), insertion.descriptors.end());
        shift += static_cast<uint32_t>(insertion.units.size());
    }
}

} // namespace SCEngine
} // namespace ORX
