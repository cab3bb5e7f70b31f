#include "openxml/docx/DocxLoad.h"

#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_Numbering.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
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

} // namespace

std::unique_ptr<Scribent_DOM> DocxLoad(FILE*& file, const ORX::zvstring& password, int& status,
                                       iSCRFilter::iSCRFilterProgress* progress, DocxProtection* protection,
                                       std::vector<std::string>* warnings)
{
    SCRXFilter filter(false);
    filter.SetOpenPassword(password);
    bool writeProtected = false, readOnlyRecommended = false;
    status = filter.CheckRestrictions(&file, writeProtected, readOnlyRecommended);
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
    WarningList listed(warnings ? *warnings : unused);
    iSCRFilter::iSCRFilterProgress* sink = progress;
    if (!sink)
        sink = warnings ? static_cast<iSCRFilter::iSCRFilterProgress*>(&listed) : &silent;
    SCEngine::SC_TransactionManager& transactions = document->GetTransactionManager();
    transactions.OpenTransaction(ORX::Smart_ptr<SCEngine::SC_EditContext>());
    try
    {
        filter.LoadFile(file, *document, *sink);
    }
    catch (...)
    {
        transactions.CloseTransaction(false);
        throw;
    }
    transactions.CloseTransaction(false);
    // The pictures are read from the package when they are drawn, copied
    // or saved.
    document->UpdatePictureAccessor(filter.createPictureAccessor(file));
    SCEngine::SC_Numbering::CreateListItemData(*document, 0);
    SCEngine::SC_Numbering::CreateListItemData(*document, 1);
    return document;
}

} } // namespace ORX::ZavOFilter
