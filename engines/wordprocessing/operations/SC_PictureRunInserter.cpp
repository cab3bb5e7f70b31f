/*
 * Builds the run that ties one placeholder character to its picture and puts it into the story's
 * picture list by a command, so the caller must have a transaction open. The text itself is not
 * touched.
 */
#include "engines/wordprocessing/operations/SC_PictureRunInserter.h"

#include "engines/wordprocessing/model/SC_PictureAccessorKeyExternal.h"
#include "engines/wordprocessing/model/SC_PictureData.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/undo/SC_RunCommands.h"

namespace ORX {
namespace SCEngine {

void SC_PictureRunInserter::operator()(Scribent_DOM& document, Story_t story, uint32_t offset,
                                       const ORX::Smart_ptr<SC_PictureData>& data, int32_t scaleX,
                                       int32_t scaleY) const
{
    ORX::Smart_ptr<SC_BaseRun> picture(
        new SC_PictureProperties(new SC_PictureAccessorKeyExternal(data, scaleX, scaleY)));
    // The run covers just the placeholder, and its offsets are set before the list receives it.
    picture->SetTextOffsets2(offset, 1);
    document.GetTransactionManager().AddCommand(
        ORX::Smart_ptr<SC_Command>(new SC_InsertRunCommand(document.GetStory(story).PictureList(), picture)));
}

} // namespace SCEngine
} // namespace ORX
