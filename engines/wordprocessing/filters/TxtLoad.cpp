/*
 * Runs ZTXTFilter for a load or a save inside a transaction opened with a null edit context, and
 * ends that transaction on the normal and the exception path alike. A load fills a new document
 * and hands it to the caller, while a save works on the caller's own document. Neither closes the
 * FILE it is given.
 */
#include "engines/wordprocessing/filters/TxtLoad.h"

#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/ZTXTFilter.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "foundation/base/CsException.h"

using ORX::SCEngine::Scribent_DOM;
using ORX::Scribent_Symbian::iSCRFilter;

namespace ORX {
namespace WrdFilter {

bool IsTextPath(const std::string& path)
{
    // Stopping at a slash too keeps a directory's dot from counting: "a.b/txt" finds the slash and
    // is refused. For "notes.TXT" the dot is at 5 and 9 - 5 = 4, the dot plus three letters.
    const size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.' || path.size() - dot != 4)
        return false;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext == "txt";
}

std::unique_ptr<Scribent_DOM> TxtLoad(FILE* file, iSCRFilter::iSCRFilterProgress* progress)
{
    if (!file)
        throw CsException(1004);
    std::unique_ptr<Scribent_DOM> document = NewLoadTarget();
    ZTXTFilter filter;
    iSCRFilter::SilentProgress silent;
    SCEngine::SC_TransactionManager& transactions = document->GetTransactionManager();
    transactions.OpenTransaction(ORX::Smart_ptr<SCEngine::SC_EditContext>());
    try
    {
        // The filter takes progress by reference, so a null pointer is replaced by the silent one.
        filter.LoadFile(file, *document, progress ? *progress : silent);
    }
    catch (...)
    {
        // Must come before the rethrow, as unwinding destroys the document.
        transactions.CloseTransaction(false);
        throw;
    }
    transactions.CloseTransaction(false);
    document->UpdatePictureAccessor(filter.createPictureAccessor(file));
    return document;
}

void TxtSave(Scribent_DOM& document, FILE* output, iSCRFilter::iSCRFilterProgress* progress)
{
    if (!output)
        throw CsException(1004);
    ZTXTFilter filter;
    iSCRFilter::SilentProgress silent;
    SCEngine::SC_TransactionManager& transactions = document.GetTransactionManager();
    transactions.OpenTransaction(ORX::Smart_ptr<SCEngine::SC_EditContext>());
    try
    {
        filter.WriteFile(output, document, progress ? *progress : silent);
    }
    catch (...)
    {
        // The filter may fail after its own rollback, when no transaction is open any more.
        if (transactions.HasOpenTransaction())
            transactions.RollbackTransaction();
        throw;
    }
    // The filter rolled the transaction back before reloading; nothing is
    // left to undo.
    if (transactions.HasOpenTransaction())
        transactions.RollbackTransaction();
}

} // namespace WrdFilter
} // namespace ORX
