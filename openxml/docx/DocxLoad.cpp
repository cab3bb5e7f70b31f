/*
 * Loads a .docx package into a new document by two roads that share LoadPackage: DocxLoad makes
 * the full document with its picture accessor and list data, DocxLoadText just a listing of the
 * main text. The protection check comes first and decides whether a document is made at all. The
 * text road gives LoadPackage its own reader for the main part, and that reader's MainPartText
 * tells afterwards whether the road held. The file handle goes by reference through all of it,
 * since the check may replace it.
 */
#include "openxml/docx/DocxLoad.h"

#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_Numbering.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/ParsingState.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/DocxText.h"
#include "openxml/docx/SCRXFilter.h"

namespace ORX { namespace ZavOFilter {

using ORX::SCEngine::Scribent_DOM;
using ORX::Scribent_Symbian::iSCRFilter;

namespace {

// Keeps the warnings of a load that reports no progress.
class WarningList : public iSCRFilter::iSCRFilterProgress
{
public:
    explicit WarningList(std::vector<std::string>& lines) : m_lines(lines) {}
    void Update(uint32_t) override {}
    void Warn(const CsString& line) override { m_lines.push_back(ORX::ToUtf8(line.m_pBuffer, line.m_ulCount)); }

private:
    std::vector<std::string>& m_lines;
};

// The steps both entries share: the protection check (null returned when
// it fails), then the package read into a new document inside a
// transaction closed without commit; the main part by mainPartReader
// alone when given.
std::unique_ptr<Scribent_DOM> LoadPackage(SCRXFilter& filter, FILE*& file, const ORX::zvstring& password,
                                          int& status, iSCRFilter::iSCRFilterProgress* progress,
                                          DocxProtection* protection, std::vector<std::string>* warnings,
                                          OfficeOpenXML::ParsingState* mainPartReader)
{
    // Owned from the first line, so that the early return of a failed check frees the reader too;
    // release() below hands it on to LoadFile.
    std::unique_ptr<OfficeOpenXML::ParsingState> reader(mainPartReader);
    filter.SetOpenPassword(password);
    bool writeProtected = false, readOnlyRecommended = false;
    status = filter.CheckRestrictions(&file, writeProtected, readOnlyRecommended);
    // Filled in before the status is tested, so the caller gets both flags for a package that is
    // then refused as well.
    if (protection)
    {
        protection->writeProtected = writeProtected;
        protection->readOnlyRecommended = readOnlyRecommended;
    }
    if (status != 0)
        return nullptr;
    std::unique_ptr<Scribent_DOM> document = ORX::WrdFilter::NewLoadTarget();
    iSCRFilter::SilentProgress silent;
    std::vector<std::string> unused;
    // WarningList holds a reference, so without a caller's list it needs the local one to refer
    // to.
    WarningList listed(warnings ? *warnings : unused);
    iSCRFilter::iSCRFilterProgress* sink = progress;
    // The caller's progress comes first: with both given, the warnings go to progress and the list
    // gets nothing from here. The list serves when progress is null, the silent sink when both
    // are.
    if (!sink)
        sink = warnings ? static_cast<iSCRFilter::iSCRFilterProgress*>(&listed) : &silent;
    SCEngine::SC_TransactionManager& transactions = document->GetTransactionManager();
    transactions.OpenTransaction(ORX::Smart_ptr<SCEngine::SC_EditContext>());
    try
    {
        filter.LoadFile(file, *document, *sink, reader.release());
    }
    catch (...)
    {
        // The transaction is closed before the exception goes on; unwinding then destroys the
        // half-read document.
        transactions.CloseTransaction(false);
        throw;
    }
    transactions.CloseTransaction(false);
    return document;
}

} // namespace

std::unique_ptr<Scribent_DOM> DocxLoad(FILE*& file, const ORX::zvstring& password, int& status,
                                       iSCRFilter::iSCRFilterProgress* progress, DocxProtection* protection,
                                       std::vector<std::string>* warnings)
{
    SCRXFilter filter(false);
    // The check inside may replace file by a decrypted copy, so the picture accessor has to be
    // made from file after this call.
    std::unique_ptr<Scribent_DOM> document =
        LoadPackage(filter, file, password, status, progress, protection, warnings, nullptr);
    if (!document)
        return nullptr;
    // The pictures are read from the package when they are drawn, copied
    // or saved.
    document->UpdatePictureAccessor(filter.createPictureAccessor(file));
    SCEngine::SC_Numbering::CreateListItemData(*document, 0);
    SCEngine::SC_Numbering::CreateListItemData(*document, 1);
    return document;
}

// True means the question is settled: status 0 with the listing filled, or a failed protection
// check with the listing empty. False means the short road does not serve this package and the
// whole load is needed.
bool DocxLoadText(FILE*& file, const ORX::zvstring& password, int& status, std::string& listing,
                  DocxProtection* protection, std::vector<std::string>* warnings)
{
    listing.clear();
    // The caller's list may hold lines already. With 3 before and 2 added by this load, the resize
    // below goes back to 3, so a whole load afterwards does not list its warnings twice.
    const size_t warned = warnings ? warnings->size() : 0;
    SCRXFilter filter(false);
    // Read into a local because the listing's head needs the flags even when the caller passes no
    // protection.
    DocxProtection read;
    MainPartText text;
    std::unique_ptr<Scribent_DOM> document;
    try
    {
        document = LoadPackage(filter, file, password, status, nullptr, &read, warnings, NewMainPartText(text));
    }
    catch (const CsException&)
    {
        // The reader stops the parse with an ordinary CsException; its flag tells that stop from a
        // damaged package, whose exception goes on.
        if (text.outOfReach)
            return false;
        throw;
    }
    if (protection)
        *protection = read;
    if (!document)
        return true;
    // A body without paragraphs gets the engine's final one: the whole
    // load's affair.
    if (text.outOfReach || text.paragraphs == 0)
    {
        if (warnings)
            warnings->resize(warned);
        return false;
    }
    listing = TextListing(read, DocxRecordOf(*document), text);
    return true;
}

} } // namespace ORX::ZavOFilter
