/*
 * Replaces a character by handing story, offset and character to one SC_ReplaceSingleCharCommand
 * on the document's transaction manager, so the change belongs to the open transaction.
 */
#include "engines/wordprocessing/operations/SC_SingleCharReplacer.h"

#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/undo/SC_TextCommands.h"
#include "engines/wordprocessing/undo/SC_TransactionManager.h"

namespace ORX {
namespace SCEngine {

void SC_SingleCharReplacer::operator()(Scribent_DOM& document, Story_t story, uint32_t offset,
                                       uint16_t character) const
{
    document.GetTransactionManager().AddCommand(
        ORX::Smart_ptr<SC_Command>(new SC_ReplaceSingleCharCommand(story, offset, character)));
}

} // namespace SCEngine
} // namespace ORX
