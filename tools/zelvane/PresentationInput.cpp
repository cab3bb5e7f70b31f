#include "tools/zelvane/PresentationInput.h"

#include "openxml/pptx/filter/PzmXFilter.h"
#include "tools/zelvane/VerbPassword.h"

namespace zelvane {

bool isPptxInput(const std::string& path)
{
    return ORX::PZX_Filter::PzmXFilter::isFileSupported(path.c_str());
}

std::string openPresentationInput(ORX::PZEngine::iPZMFilter& filter, FILE*& file, const std::string& path)
{
    bool writeReserved = false, readOnlyRecommended = false;
    const int status = filter.CheckRestrictions(&file, writeReserved, readOnlyRecommended);
    if (status >= 0)
        return std::string();
    const std::string refusal = passwordRefusal(path, status);
    return refusal.empty() ? path + ": unsupported encryption" : refusal;
}

std::string pptxReadOnly(const std::string& path)
{
    return path + ": .pptx presentations are opened read-only and cannot be saved";
}

} // namespace zelvane
