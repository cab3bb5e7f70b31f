/*
 * Turns changes to a single run into commands on the document's transaction manager, so that run
 * edits go through the open transaction. Growing and shrinking share SC_ExpandRunOffsetsCommand
 * and differ in the sign of the length, while moving and removing have commands of their own.
 */
#include "engines/wordprocessing/operations/SC_RunOffsetFunctions.h"

#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_PictureAccessorKey.h"
#include "engines/wordprocessing/model/SC_PictureData.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/undo/SC_RunCommands.h"

namespace ORX {
namespace SCEngine {

void expandRunOffsets(Scribent_DOM& document, const ORX::Smart_ptr<SC_BaseRun>& run, SC_BaseRunList& list,
                      uint32_t n)
{
    // The one test that sets this apart from growRunOffsets; when it fails, no command is recorded
    // at all.
    if (!run->IsExpandable())
        return;
    document.GetTransactionManager().AddCommand(
        ORX::Smart_ptr<SC_Command>(new SC_ExpandRunOffsetsCommand(run, list, static_cast<int32_t>(n))));
}

void growRunOffsets(Scribent_DOM& document, const ORX::Smart_ptr<SC_BaseRun>& run, SC_BaseRunList& list, uint32_t n)
{
    document.GetTransactionManager().AddCommand(
        ORX::Smart_ptr<SC_Command>(new SC_ExpandRunOffsetsCommand(run, list, static_cast<int32_t>(n))));
}

void moveRunOffsets(Scribent_DOM& document, const ORX::Smart_ptr<SC_BaseRun>& run, SC_BaseRunList& list,
                    int32_t delta)
{
    document.GetTransactionManager().AddCommand(
        ORX::Smart_ptr<SC_Command>(new SC_MoveRunOffsetsCommand(run, list, delta)));
}

void contractRunOffsets(Scribent_DOM& document, const ORX::Smart_ptr<SC_BaseRun>& run, SC_BaseRunList& list,
                        uint32_t n)
{
    // The cast comes before the minus so that the negation is done on a signed value: n = 3 passes
    // -3.
    document.GetTransactionManager().AddCommand(
        ORX::Smart_ptr<SC_Command>(new SC_ExpandRunOffsetsCommand(run, list, -static_cast<int32_t>(n))));
}

void deleteRun(Scribent_DOM& document, SC_BaseRunList& list, const ORX::Smart_ptr<SC_BaseRun>& run, bool isPicture)
{
    ORX::Smart_ptr<SC_PictureData> data;
    if (isPicture && document.pictureAccessor())
    {
        // The cast is not checked at run time, so isPicture may be true only for a list whose runs
        // are SC_PictureProperties.
        const SC_PictureAccessorKey* key = static_cast<const SC_PictureProperties&>(*run).getKey();
        if (key)
            data = document.pictureAccessor()->readPictureData(*key);
    }
    // For a run that is no picture, or a picture without a key or accessor, data is still null
    // here and the run is removed all the same.
    document.GetTransactionManager().AddCommand(ORX::Smart_ptr<SC_Command>(new SC_RemoveRunCommand(list, run, data)));
}

} // namespace SCEngine
} // namespace ORX
