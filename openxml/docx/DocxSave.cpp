/*
 * Saves a document as a .docx package through SCRXFilter, over a source package when a path is
 * given. The source is opened and its protection checked before the transaction opens, so a
 * failure there never touches the document. The write then runs inside the transaction, which both
 * ways out roll back.
 */
#include "openxml/docx/DocxSave.h"

#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "openxml/docx/SCRXFilter.h"

#include <fcntl.h>
#include <unistd.h>

namespace ORX { namespace ZavOFilter {

using ORX::SCEngine::Scribent_DOM;
using ORX::Scribent_Symbian::iSCRFilter;

namespace {

// Opened by descriptor so that a child process started meanwhile does not inherit it. When fdopen
// fails no stream owns the descriptor, so it is closed by hand.
FILE* openSource(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    FILE* f = ::fdopen(fd, "rb");
    if (!f)
        ::close(fd);
    return f;
}

// Passes the filter's warnings on as UTF-8; with a null list they are dropped.
class CollectWarnings : public iSCRFilter::iSCRFilterProgress
{
public:
    explicit CollectWarnings(std::vector<std::string>* out) : m_out(out) {}
    void Update(uint32_t) override {}
    void Warn(const CsString& message) override
    {
        if (m_out)
            m_out->push_back(ORX::ToUtf8(message.m_pBuffer, message.m_ulCount));
    }

private:
    std::vector<std::string>* m_out;
};

} // namespace

void DocxSave(Scribent_DOM& document, FILE* output, const std::string& source, const ORX::zvstring& password,
              OfficeOpenXML::DocxKind kind, std::vector<std::string>* warnings)
{
    if (!output)
        throw CsException(1004);
    FILE* in = nullptr;
    // Refers to the variable, not to the stream it held at first, so it closes whatever the check
    // has put there. Declared before the filter, it closes the stream after the filter is
    // destroyed.
    struct CloseIn
    {
        FILE*& f;
        ~CloseIn()
        {
            if (f)
                std::fclose(f);
        }
    } closeIn{in};
    SCRXFilter filter(kind);
    filter.SetOpenPassword(password);
    if (!source.empty())
    {
        in = openSource(source);
        if (!in)
            throw CsException(1);
        FILE* const given = in;
        bool writeProtected = false, readOnly = false;
        if (filter.CheckRestrictions(&in, writeProtected, readOnly) != 0)
            throw CsException(1);
        // A changed handle means the check put a decrypted copy in its place. The old pointer is
        // just compared, as its stream may be closed by now.
        if (in != given && warnings)
            warnings->push_back("zelvane: saved without password protection");
    }
    CollectWarnings progress(warnings);
    SCEngine::SC_TransactionManager& transactions = document.GetTransactionManager();
    transactions.OpenTransaction(ORX::Smart_ptr<SCEngine::SC_EditContext>());
    try
    {
        if (in)
            filter.WriteFile(output, in, document, progress);
        else
            filter.WriteFile(output, document, progress);
    }
    catch (...)
    {
        transactions.RollbackTransaction();
        throw;
    }
    // Success rolls back as well: the package is written by now, and changes made to the document
    // for the save must not stay.
    transactions.RollbackTransaction();
}

} } // namespace ORX::ZavOFilter
