#include "engines/wordprocessing/filters/DocSave.h"

#include "engines/wordprocessing/filters/SCRFilter.h"
#include "engines/wordprocessing/model/SC_HeadersAndFootersStory.h"
#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "foundation/base/CsException.h"
#include "formats/word/WrdCPTable.h"

#include <fcntl.h>
#include <unistd.h>

using ORX::SCEngine::Scribent_DOM;
using ORX::Scribent_Symbian::iSCRFilter;

namespace ORX {
namespace WrdFilter {

namespace {

// The source, read only; null when it cannot be opened.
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

} // namespace

void DocSave(Scribent_DOM& document, FILE* output, const std::string& source, const ORX::zvstring& password,
             iSCRFilter::iSCRFilterProgress* progress,
             const std::function<void(Scribent_DOM&)>& prepare)
{
    if (!output)
        throw CsException(1004);
    FILE* in = nullptr;
    if (!source.empty())
    {
        in = openSource(source);
        if (!in)
            throw CsException(1);
    }
    SCRFilter filter;
    filter.SetOpenPassword(password);
    iSCRFilter::SilentProgress silent;
    // The save's insertions into the headers story move its table of
    // positions, which the rollback of their text does not move back.
    ChVector<int32_t>& positions = document.HeadersAndFootersStory().PositionTable().cps;
    const ChVector<int32_t> heldPositions = positions;
    SCEngine::SC_TransactionManager& transactions = document.GetTransactionManager();
    transactions.OpenTransaction(ORX::Smart_ptr<SCEngine::SC_EditContext>());
    try
    {
        if (prepare)
            prepare(document);
        if (in)
            filter.WriteFile(output, in, document, progress ? *progress : silent);
        else
            filter.WriteFile(output, document, progress ? *progress : silent);
    }
    catch (...)
    {
        transactions.RollbackTransaction();
        positions = heldPositions;
        if (in)
            std::fclose(in);
        throw;
    }
    transactions.RollbackTransaction();
    positions = heldPositions;
    if (in)
        std::fclose(in);
    // The pictures are now keyed by their places in the saved file: they are
    // read from it from now on.
    if (std::fflush(output) == 0)
        document.UpdatePictureAccessor(filter.createPictureAccessor(output));
}

} // namespace WrdFilter
} // namespace ORX
