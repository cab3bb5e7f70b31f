/*
 * Hands search results to m_observer, when there is one, and carries out replacements in the
 * document whether or not there is one. A replacement has a fixed order: PrepareReplace or
 * PrepareReplaceAll opens a transaction, DoReplace edits inside it, then Finish commits it or
 * OperationFailed rolls it back. Each opening needs one of those two endings.
 */
#include "apps/wordprocessor/core/Find/DocFindReplaceObserver.h"

#include "apps/wordprocessor/core/Find/FindObserverInterface.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_RangeDeleterCore.h"
#include "engines/wordprocessing/operations/SC_TextInserter.h"
#include "engines/wordprocessing/undo/SC_EditContexts.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace SC_App {

void DocFindReplaceObserver::OccurenceFound(uint32_t position, uint32_t length)
{
    if (m_observer)
        m_observer->ItemFound(position, length);
}

void DocFindReplaceObserver::OccurencesFound(const std::vector<uint32_t>& positions, uint32_t length)
{
    if (m_observer)
        m_observer->ItemsFound(positions, length);
}

void DocFindReplaceObserver::OccurenceNotFound(Search_t why)
{
    if (!m_observer)
        return;
    switch (why)
    {
    case kSearchWrapDown:
        m_observer->WrapSearchDown();
        break;
    case kSearchWrapUp:
        m_observer->WrapSearchUp();
        break;
    case kSearchNotFound:
        m_observer->ItemNotFound();
        break;
    default:
        break;
    }
}

// The context takes the old and the new length: replacing 3 units at 10 with 5 units passes 10, 3,
// 5.
void DocFindReplaceObserver::PrepareReplace(const CsString& text, uint32_t position, uint32_t length)
{
    m_document.GetTransactionManager().OpenTransaction(ORX::Smart_ptr<SCEngine::SC_EditContext>(
        new SCEngine::SC_RangeReplacedContext(position, length, text.m_ulCount)));
}

void DocFindReplaceObserver::PrepareReplaceAll()
{
    m_document.GetTransactionManager().OpenTransaction(
        ORX::Smart_ptr<SCEngine::SC_EditContext>(new SCEngine::SC_ReplaceAllContext()));
}

void DocFindReplaceObserver::DoReplace(const CsString& text, uint32_t position, uint32_t length)
{
    const SCEngine::Story_t mainText = 0;
    // Deleting first leaves position valid for the insertion: for 3 units at 10, the range 10 to
    // 13 goes and the new text enters at 10. A zero length makes this a plain insertion.
    if (length)
        SCEngine::SC_TextDeleter()(m_document, mainText, SCEngine::SC_CursorRange(position, position + length));
    // With an empty text the replacement is just the deletion.
    if (text.m_ulCount)
        SCEngine::SC_TextInserterAtParagraphStart()(m_document, mainText, text, position);
}

void DocFindReplaceObserver::Finish()
{
    m_document.GetTransactionManager().CloseTransaction(true);
}

void DocFindReplaceObserver::OperationFailed()
{
    m_document.GetTransactionManager().RollbackTransaction();
}

} // namespace SC_App
} // namespace ORX
