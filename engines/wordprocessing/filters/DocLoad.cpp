/*
 * Reads a Word binary file in two passes over one FILE: a restrictions check that settles the
 * password, then the full load into a fresh document. One SCRFilter serves both passes and the
 * picture accessors, so the password set at the start carries through. List numbering and picture
 * access follow once the load's transaction is closed. The path overload opens and closes its own
 * FILE, while the other leaves closing to its caller.
 */
#include "engines/wordprocessing/filters/DocLoad.h"

#include "engines/wordprocessing/filters/SCRFilter.h"
#include "engines/wordprocessing/filters/WordNoteTexts.h"
#include "engines/wordprocessing/model/SC_StyleNames.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_Numbering.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "foundation/base/CsException.h"

using ORX::SCEngine::Scribent_DOM;
using ORX::Scribent_Symbian::iSCRFilter;

namespace ORX {
namespace WrdFilter {

std::unique_ptr<Scribent_DOM> NewLoadTarget()
{
    SCEngine::SC_StyleNames* names = new SCEngine::SC_StyleNames();
    names->normalStyleName().append("Normal");
    names->defaultParagraphFontStyleName().append("Default Paragraph Font");
    names->tableNormalStyleName().append("Normal Table");
    names->noListStyleName().append("No List");
    std::unique_ptr<Scribent_DOM> document(new Scribent_DOM(names, false));
    document->Reset();
    return document;
}

std::unique_ptr<Scribent_DOM> DocLoad(FILE* file, const ORX::zvstring& password, int& status,
                                      iSCRFilter::iSCRFilterProgress* progress)
{
    SCRFilter filter;
    filter.SetOpenPassword(password);
    bool writeReservation = false, readOnlyRecommended = false;
    // The two flags are filled but not consulted, so a write-reserved file loads like any other.
    status = filter.CheckRestrictions(&file, writeReservation, readOnlyRecommended);
    if (status != 0)
        return nullptr;

    std::unique_ptr<Scribent_DOM> document = NewLoadTarget();
    // LoadFile takes its progress by reference, so a null pointer needs a real object in its
    // place.
    iSCRFilter::SilentProgress silent;
    SCEngine::SC_TransactionManager& transactions = document->GetTransactionManager();
    transactions.OpenTransaction(ORX::Smart_ptr<SCEngine::SC_EditContext>());
    try
    {
        filter.LoadFile(file, *document, progress ? *progress : silent);
    }
    catch (...)
    {
        // The transaction is closed before unwinding destroys the half-filled document that owns
        // its manager.
        transactions.CloseTransaction(false);
        throw;
    }
    transactions.CloseTransaction(false);
    // The list numbers of both stories, as the file's lists give them.
    SCEngine::SC_Numbering::CreateListItemData(*document, 0);
    SCEngine::SC_Numbering::CreateListItemData(*document, 1);
    // createPictureAccessor gives null when the file no longer opens; the load still succeeds,
    // with its pictures missing.
    document->UpdatePictureAccessor(filter.createPictureAccessor(file));
    // The notes' and comments' stories are documents of their own, keyed
    // by their places in this file: a story holding a picture reads it from
    // here (the main text's accessor moves to the saved file on a save).
    if (SCEngine::WordNoteTexts* notes = SCEngine::WordNoteTextsOf(*document))
        for (SCEngine::WordNoteTexts::Story& story : notes->stories)
            if (story.document && story.document->MainTextStory().PictureList().size() > 0)
                story.document->UpdatePictureAccessor(filter.createPictureAccessor(file));
    return document;
}

std::unique_ptr<Scribent_DOM> DocLoad(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw CsException(1);
    int status = 0;
    std::unique_ptr<Scribent_DOM> document;
    try
    {
        // The status needs no test: a nonzero one, such as -1, comes with a null document, which
        // becomes CsException(1) after the file is closed.
        document = DocLoad(file, ORX::zvstring(), status);
    }
    catch (...)
    {
        std::fclose(file);
        throw;
    }
    std::fclose(file);
    if (!document)
        throw CsException(1);
    return document;
}

} // namespace WrdFilter
} // namespace ORX
