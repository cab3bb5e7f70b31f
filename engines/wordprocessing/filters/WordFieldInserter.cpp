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
#include "formats/word/WrdFormFieldBinaryData.h"
#include "formats/word/WrdWriter.h"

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
    // False for the later parts of an interrupted code.
    bool first = true;
};

bool isFieldMark(unsigned short c)
{
    return c == 0x13 || c == 0x14 || c == 0x15;
}

// The code of an interrupted field as one insertion a part: each its units,
// the pieces of its runs and the descriptors of the marks it holds.
void splitCode(Insertion&& code, const WordFieldData& data, uint32_t anchor, uint32_t length,
               std::vector<Insertion>& out)
{
    const std::vector<std::pair<uint32_t, uint32_t>>& parts = data.codeParts;
    size_t descriptor = 0;
    for (size_t k = 0; k <= parts.size(); ++k)
    {
        const uint32_t from = k == 0 ? 0 : parts[k - 1].first;
        const uint32_t to = k == parts.size() ? static_cast<uint32_t>(code.units.size()) : parts[k].first;
        const uint32_t distance = k == 0 ? 0 : std::min(parts[k - 1].second, length);
        Insertion part{anchor + distance, 1, code.tie, &data, {}, {}, k == 0, {}, k == 0};
        part.units.assign(code.units.begin() + from, code.units.begin() + to);
        for (const WordFieldData::Piece& piece : code.runs)
        {
            const uint32_t a = std::max(piece.offset, from), b = std::min(piece.offset + piece.length, to);
            if (a >= b)
                continue;
            WordFieldData::Piece clipped = piece;
            clipped.offset = a - from;
            clipped.length = b - a;
            part.runs.push_back(clipped);
        }
        for (unsigned short c : part.units)
            if (isFieldMark(c) && descriptor < code.descriptors.size())
                part.descriptors.push_back(code.descriptors[descriptor++]);
        out.push_back(std::move(part));
    }
}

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
                                          Story_t storyIndex, FormFieldBlocks* formFields)
{
    descriptors.clear();
    if (formFields)
        formFields->clear();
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
        if (data->codeParts.empty())
            insertions.push_back(std::move(code));
        else
            splitCode(std::move(code), *data, run.Anchor(), run.NumChars(), insertions);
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
    // An insertion inside a character run would widen it over the marks
    // (a field without result shares its placeholder's run with the text
    // before it): runs are split where insertions go, so that the marks take
    // their own properties.
    for (const Insertion& insertion : insertions)
    {
        const Smart_ptr<SC_AttributeRun> run = story.RunList().GetAttributeRunFromTextOffset(insertion.position);
        if (run && run->Anchor() < insertion.position && run->EndPos() > insertion.position)
            addCommand(document, new SC_SplitRunCommand(story.RunList(), run, insertion.position));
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
        const bool codeHere = insertion.kind == 1 && insertion.first;
        const bool endHere =
            insertion.kind == 0 || (insertion.first && (!data.hasResult || insertion.units.size() > data.code.size()));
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
        // A form field's data character: the first in its code.
        if (formFields && codeHere && !data.formData.empty())
        {
            const auto mark = std::find(data.code.begin(), data.code.end(), static_cast<unsigned short>(0x01));
            if (mark != data.code.end())
                formFields->emplace_back(at + static_cast<uint32_t>(mark - data.code.begin()), &data);
        }
        descriptors.insert(descriptors.end(), insertion.descriptors.begin(), insertion.descriptors.end());
        shift += static_cast<uint32_t>(insertion.units.size());
    }
}

void WordDocFilterWriter::WriteFormFields(WrdWriter& writer, Story_t story, const FormFieldBlocks& blocks)
{
    for (const auto& block : blocks)
    {
        const std::vector<unsigned char>& bytes = block.second->formData;
        // Only a whole block, as the reader keeps it: its length first.
        if (bytes.size() < 6 || bytes.size() > 0x7FFFFFFFu)
            continue;
        WrdFormFieldBinaryData data;
        data.textType = TextTypeOf(story);
        data.cp = block.first;
        data.isRaw = true;
        data.rawData.copyBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
        writer.write(data);
    }
}

} // namespace SCEngine
} // namespace ORX
