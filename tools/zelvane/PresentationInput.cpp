/*
 * Chooses the input filter for a presentation, gets past its encryption and supplies a small
 * drawing target. Refusals come back as complete text lines, with an empty string meaning success.
 */
#include "tools/zelvane/PresentationInput.h"

#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "foundation/base/CsException.h"
#include "openxml/pptx/filter/PzmXFilter.h"
#include "tools/zelvane/VerbPassword.h"

namespace zelvane {

bool isPptxInput(const std::string& path)
{
    return ORX::PZX_Filter::PzmXFilter::isFileSupported(path.c_str());
}

std::string openPresentationInput(ORX::PZEngine::iPZMFilter& filter, FILE*& file, const std::string& path)
{
    // The filter has to fill both flags, but only the status decides here.
    bool writeReserved = false, readOnlyRecommended = false;
    const int status = filter.CheckRestrictions(&file, writeReserved, readOnlyRecommended);
    if (status >= 0)
        return std::string();
    // A negative status that passwordRefusal has no words for becomes "unsupported encryption", so
    // a refusal is not mistaken for success.
    const std::string refusal = passwordRefusal(path, status);
    return refusal.empty() ? path + ": unsupported encryption" : refusal;
}

std::unique_ptr<MfiPhoneGdiDeviceDriver> scratchBitmap()
{
    // The bitmap driver makes one pixel more than the size it is given.
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(
        MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(0, 0)));
    // A null driver is turned into an exception, so callers get a usable pointer or none.
    if (!driver)
        throw CsException(1);
    return driver;
}

std::string pptxReadOnly(const std::string& path)
{
    return path + ": .pptx presentations are opened read-only and cannot be saved";
}

} // namespace zelvane
