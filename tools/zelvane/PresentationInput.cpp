#include "tools/zelvane/PresentationInput.h"

#include "openxml/pptx/filter/PzmXFilter.h"

namespace zelvane {

bool isPptxInput(const std::string& path)
{
    return ORX::PZX_Filter::PzmXFilter::isFileSupported(path.c_str());
}

std::string pptxReadOnly(const std::string& path)
{
    return path + ": .pptx presentations are opened read-only and cannot be saved";
}

} // namespace zelvane
