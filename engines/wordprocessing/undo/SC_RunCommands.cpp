/*
 * Edits a run list in undoable steps: inserting, removing and splitting runs, and changing their
 * anchors and lengths. The commands hold the run by smart pointer, so a run taken out of the list
 * stays alive for undo or redo, while the list itself has to outlive the command. Some steps find
 * their run by identity and others by a remembered index, so commands must be undone in the
 * reverse of the order in which they were applied. Code that changes the offsets of a listed run
 * directly also resets the list's last accessed position.
 */
#include "engines/wordprocessing/undo/SC_RunCommands.h"

#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_PictureAccessorKeyExternal.h"
#include "engines/wordprocessing/model/SC_PictureData.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"

#include <cstring>
#include <memory>

namespace ORX {
namespace SCEngine {

SC_InsertRunCommand::SC_InsertRunCommand(SC_BaseRunList& list, const ORX::Smart_ptr<SC_BaseRun>& run)
    : m_list(list), m_run(run)
{
}

SC_InsertRunCommand::~SC_InsertRunCommand() {}

void SC_InsertRunCommand::Apply(Scribent_DOM&)
{
    // The place in the list follows from the end of the run's own text range, so the run must
    // carry its final offsets before this call.
    m_list.insert(m_list.GetRunIterNearTextOffset(m_run->EndPos()), m_run);
}

void SC_InsertRunCommand::Undo(Scribent_DOM&)
{
    // Looked up by identity, so runs inserted before it in the meantime do not matter; if the run
    // is no longer listed, nothing happens.
    SC_BaseRunList::iterator it = m_list.GetRunIterForRun(m_run.get());
    if (it != m_list.end())
        m_list.erase(it);
}

void SC_InsertRunCommand::Redo(Scribent_DOM& document)
{
    Apply(document);
}

// The picture data is captured by the caller and may be null, in which case Undo puts the run
// itself back.
SC_RemoveRunCommand::SC_RemoveRunCommand(SC_BaseRunList& list, const ORX::Smart_ptr<SC_BaseRun>& run,
                                         const ORX::Smart_ptr<SC_PictureData>& pictureData)
    : m_list(list), m_run(run), m_pictureData(pictureData), m_index(0), m_removed(false)
{
}

SC_RemoveRunCommand::~SC_RemoveRunCommand() {}

void SC_RemoveRunCommand::Apply(Scribent_DOM&)
{
    m_index = m_list.GetRunIndex(m_run.get());
    SC_BaseRunList::iterator it = m_list.GetRunIterForIndex(m_index);
    // A run that is not in the list has to lead to end() here; the flag then turns both Undo and
    // Redo into no-ops.
    m_removed = it != m_list.end();
    if (m_removed)
        m_list.erase(it);
}

// A removed picture comes back whole (its own key, its size and crop, the
// element it was read from, the place it floats at) while the document's
// picture accessor still reads the captured bytes by its key; otherwise (the
// accessor replaced, a key by position now naming another picture) it comes
// back reaching the captured data through an external key, independent of
// that accessor, still floating where it floated.
void SC_RemoveRunCommand::Undo(Scribent_DOM& document)
{
    // A run that was not in the list was not removed: nothing comes back.
    if (!m_removed)
        return;
    const auto* removed = dynamic_cast<const SC_PictureProperties*>(m_run.get());
    // The run is rebuilt only when data was captured and the run is no picture, has no key, or has
    // a key that no longer reads the same bytes. In the remaining cases the original object goes
    // back in.
    if (m_pictureData && !(removed && removed->getKey() && readsCaptured(document, *removed->getKey())))
    {
        const uint32_t anchor = m_run->Anchor();
        // An inserted picture comes back at the scale it had.
        const auto* key = removed ? dynamic_cast<const SC_PictureAccessorKeyExternal*>(removed->getKey()) : nullptr;
        // The scale is taken over only from an external key; with another kind of key, or none,
        // both directions get 1000.
        SC_PictureProperties* picture = new SC_PictureProperties(new SC_PictureAccessorKeyExternal(
            m_pictureData, key ? key->getScaleX() : 1000, key ? key->getScaleY() : 1000));
        if (removed && removed->getFloating())
        {
            std::unique_ptr<SC_FloatingPicture> floating(new SC_FloatingPicture(*removed->getFloating()));
            // The copied floating data still holds the old key, so it gets an external key of its
            // own to the same captured data.
            floating->key = std::make_shared<SC_PictureAccessorKeyExternal>(m_pictureData);
            picture->setFloating(std::move(floating));
        }
        // This may release the old run, so the pointers to it and its key taken above must not be
        // used any more. The anchor was read earlier for the same reason.
        m_run = ORX::Smart_ptr<SC_BaseRun>(picture);
        m_run->SetTextOffsets2(anchor, 1);
    }
    // The index is the one found by Apply, so it fits only if the list is again as it was right
    // after the removal.
    m_list.insert(m_list.GetRunIterForIndex(m_index), m_run);
}

bool SC_RemoveRunCommand::readsCaptured(Scribent_DOM& document, const SC_PictureAccessorKey& key)
{
    SC_PictureAccessorSet* access = document.pictureAccessor();
    // A missing accessor or a key it does not accept gives null, which counts as not readable and
    // makes Undo rebuild the picture.
    ORX::Smart_ptr<SC_PictureData> now = access && access->isAcceptable(key) ? access->readPictureData(key)
                                                                             : ORX::Smart_ptr<SC_PictureData>();
    if (!now)
        return false;
    if (now.get() == m_pictureData.get())
        return true;
    const uint32_t n = now->getNumBytes();
    const unsigned char* bytes = now->getData();
    const unsigned char* captured = m_pictureData->getData();
    // Type and size are compared before the bytes, so memcmp never reads past the shorter block.
    // Two empty pictures of the same type count as equal even if their data pointers are null.
    return now->getBlipType() == m_pictureData->getBlipType() && n == m_pictureData->getNumBytes() &&
           (n == 0 || (bytes && captured && std::memcmp(bytes, captured, n) == 0));
}

void SC_RemoveRunCommand::Redo(Scribent_DOM&)
{
    if (!m_removed)
        return;
    SC_BaseRunList::iterator it = m_list.GetRunIterForIndex(m_index);
    if (it != m_list.end())
        m_list.erase(it);
}

// The offset must lie within the run, because split() subtracts the anchor from it in unsigned
// arithmetic.
SC_SplitRunCommand::SC_SplitRunCommand(SC_BaseRunList& list, const ORX::Smart_ptr<SC_BaseRun>& run,
                                       uint32_t splitOffset)
    : m_list(list), m_run(run), m_splitOffset(splitOffset)
{
}

SC_SplitRunCommand::~SC_SplitRunCommand() {}

void SC_SplitRunCommand::Apply(Scribent_DOM&)
{
    // With the run not listed, or with a null clone below, no new run exists, and Undo and Redo
    // then do nothing.
    if (m_list.GetRunIterForRun(m_run.get()) == m_list.end())
        return;
    m_newRun = ORX::Smart_ptr<SC_BaseRun>(m_run->Clone());
    if (m_newRun)
        split();
}

void SC_SplitRunCommand::Undo(Scribent_DOM&)
{
    if (!m_newRun)
        return;
    SC_BaseRunList::iterator it = m_list.GetRunIterForRun(m_newRun.get());
    if (it != m_list.end())
        m_list.erase(it);
    // Adds the two lengths up again: 8 and 12 give back 20. The new run keeps its own offsets,
    // which split() relies on at redo.
    m_run->SetTextOffsets2(m_run->Anchor(), m_run->NumChars() + m_newRun->NumChars());
    m_list.resetLastAccessed();
}

void SC_SplitRunCommand::Redo(Scribent_DOM&)
{
    if (!m_newRun || m_list.GetRunIterForRun(m_run.get()) == m_list.end())
        return;
    split();
}

// The run keeps [A, S); the new run, which covers [A', A' + N') as the clone
// or as the last undo left it, takes [S, A' + N').
void SC_SplitRunCommand::split()
{
    const uint32_t anchor = m_run->Anchor();
    m_run->SetTextOffsets2(anchor, m_splitOffset - anchor);
    const uint32_t newAnchor = m_newRun->Anchor();
    // For a run [10, 30) split at 18, the first pass has a clone at anchor 10 with 20 characters,
    // giving 20 - (18 - 10) = 12. At redo the new run already starts at 18 with 12 characters,
    // giving 12 - 0 = 12 again.
    m_newRun->SetTextOffsets2(m_splitOffset, m_newRun->NumChars() - (m_splitOffset - newAnchor));
    // The run must be in the list, or the increment below would step past end(); both callers
    // check this first.
    SC_BaseRunList::iterator it = m_list.GetRunIterForRun(m_run.get());
    ++it;
    m_list.insert(it, m_newRun);
    m_list.resetLastAccessed();
}

SC_ChangeRunOffsetsCommand::SC_ChangeRunOffsetsCommand(const ORX::Smart_ptr<SC_BaseRun>& run, SC_BaseRunList& list,
                                                       uint32_t anchor, int32_t numChars)
    : m_run(run), m_list(list), m_anchor(anchor), m_numChars(numChars)
{
}

SC_ChangeRunOffsetsCommand::~SC_ChangeRunOffsetsCommand() {}

// Exchanges the run's offsets with the stored ones, so a second call reverses the first. A run at
// anchor 10 with 5 characters and stored values 12 and 3 ends up at 12 with 3, while 10 and 5 are
// stored.
void SC_ChangeRunOffsetsCommand::swap()
{
    const uint32_t anchor = m_run->Anchor();
    const int32_t numChars = static_cast<int32_t>(m_run->NumChars());
    m_run->SetTextOffsets2(m_anchor, static_cast<uint32_t>(m_numChars));
    m_anchor = anchor;
    m_numChars = numChars;
    m_list.resetLastAccessed();
}

SC_ExpandRunOffsetsCommand::SC_ExpandRunOffsetsCommand(const ORX::Smart_ptr<SC_BaseRun>& run, SC_BaseRunList& list,
                                                       int32_t delta)
    : m_run(run), m_list(list), m_delta(delta)
{
}

SC_ExpandRunOffsetsCommand::~SC_ExpandRunOffsetsCommand() {}

void SC_ExpandRunOffsetsCommand::expand(int32_t delta)
{
    // A negative delta works through unsigned wraparound: 10 characters and -3 give 7. It must not
    // take away more characters than the run has. Runs behind this one are not moved here.
    m_run->SetTextOffsets2(m_run->Anchor(), m_run->NumChars() + static_cast<uint32_t>(delta));
    m_list.resetLastAccessed();
}

SC_MoveRunOffsetsCommand::SC_MoveRunOffsetsCommand(const ORX::Smart_ptr<SC_BaseRun>& run, SC_BaseRunList& list,
                                                   int32_t delta)
    : m_delta(delta), m_run(run), m_list(list)
{
}

SC_MoveRunOffsetsCommand::~SC_MoveRunOffsetsCommand() {}

void SC_MoveRunOffsetsCommand::move(int32_t delta)
{
    // Shifts the anchor and keeps the length: anchor 40 with delta -5 becomes 35. A negative delta
    // must not be larger than the anchor.
    m_run->SetTextOffsets2(m_run->Anchor() + static_cast<uint32_t>(delta), m_run->NumChars());
    m_list.resetLastAccessed();
}

SC_MoveOffsetsAfterCommand::SC_MoveOffsetsAfterCommand(SC_BaseRunList& list, const ORX::Smart_ptr<SC_BaseRun>& run,
                                                       int32_t delta)
    : m_delta(delta), m_run(run), m_list(list)
{
}

SC_MoveOffsetsAfterCommand::~SC_MoveOffsetsAfterCommand() {}

void SC_MoveOffsetsAfterCommand::move(int32_t delta)
{
    // The range handed over starts at the run's own iterator. If the run is not listed, both ends
    // are end() and the range is empty.
    m_list.OffsetRuns(m_list.GetRunIterForRun(m_run.get()), m_list.end(), delta);
}

} // namespace SCEngine
} // namespace ORX
