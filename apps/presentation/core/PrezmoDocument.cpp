#include "apps/presentation/core/PrezmoDocument.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "apps/kit/document/ZVSaveMessages.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/shell/helpers/ZVPathExtension.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/ppt/PptFilter.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "openxml/pptx/filter/PptxBlankPresentation.h"
#include "openxml/pptx/filter/PzmXFilter.h"
#include "platform/foundation/Utf.h"

namespace ORX {
namespace PZ_App {

namespace {

bool prezmoItemExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// The password's UTF-16 units as the engine's string: every unit kept, so
// that a character outside the BMP stays its surrogate pair.
zvstring prezmoEngineString(const std::u16string& text)
{
    return zvstring(reinterpret_cast<const unsigned short*>(text.data()), text.size());
}

std::u16string prezmoPathText(const std::string& path)
{
    std::u16string out;
    if (!zvplatform::utf::Utf8ToUtf16(path.data(), path.size(), out))
        out.assign(path.begin(), path.end());
    return out;
}

} // namespace

PrezmoDocument::PrezmoDocument() {}

PrezmoDocument::PrezmoDocument(const std::string& path) : m_path(path)
{
    OpenFile(path);
}

PrezmoDocument::~PrezmoDocument()
{
    Reset();
    CloseFile();
    if (m_modelFile)
        std::fclose(m_modelFile);
}

void PrezmoDocument::Reset()
{
    m_dom.reset();
}

std::string PrezmoDocument::GetDocumentType(const std::string& path, bool byContent)
{
    // The content test accepts only .pptx and .ppsx names, so it never
    // changes the answer of the name; it only reads the file and may throw.
    if (byContent && PZX_Filter::PzmXFilter::isFileSupported(path.c_str()))
        return kZVMSPowerpoint2007PresentationType;
    const std::string ext = ZVLowerPathExtension(path);
    if (ext == "pptx" || ext == "ppsx")
        return kZVMSPowerpoint2007PresentationType;
    return kZVMSPowerpointPresentationType;
}

std::string PrezmoDocument::GetDocumentTypeByFileContent(const std::string& path)
{
    return prezmoItemExists(path) ? kZVMSPowerpointPresentationType : std::string();
}

PZEngine::iPZMFilter* PrezmoDocument::CreateFilter(const std::string& type)
{
    if (type.empty())
        return nullptr;
    if (type == kZVMSPowerpointPresentationType || type == kZVMSPowerpointPresentationType1 ||
        type == kZVMSPowerpointPresentationTypePps || type == kZVMSPowerpointPresentationTypePot)
        return PptFilter::PptFilter::NewPptL();
    if (type == kZVMSPowerpoint2007PresentationType || type == kZVMSPowerpoint2007SlideshowType)
        return PZX_Filter::PzmXFilter::NewPptxL();
    return nullptr;
}

bool PrezmoDocument::IsFileEditable(const std::string& path)
{
    try
    {
        return GetDocumentType(path, true) == kZVMSPowerpointPresentationType;
    }
    catch (...)
    {
        return false;
    }
}

void PrezmoDocument::CreateEmptyDOM()
{
    m_dom.reset();
    m_dom.reset(PZEngine::Prezmo_DOM::NewL());
    m_dom->EnableCacheBuffer(kRenderCacheSize);
}

void PrezmoDocument::LoadFile(PZEngine::iPZMFilter::iPZMFilterProgress& progress)
{
    // A document is loaded once: its filter goes with the first load, and
    // the model it built stays.
    if (!Filter())
        throw CsException(1006);
    try
    {
        if (!file())
            throw CsException(1);
        CreateEmptyDOM();
        m_fromPackage = dynamic_cast<PZX_Filter::PzmXFilter*>(Filter()) != nullptr;
        bool passwordNeeded = false;
        Filter()->LoadFile(file(), m_dom->GetPresentation(), progress, passwordNeeded);
    }
    catch (const CsException& e)
    {
        const int32_t code = e.m_code;
        DocumentReleaseFilter();
        throw CsException(code);
    }
    catch (...)
    {
        DocumentReleaseFilter();
        throw;
    }
    DocumentReleaseFilter();
}

void PrezmoDocument::Postconstruct(int32_t width, int32_t height)
{
    if (!m_dom)
        throw CsException(1);
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(
        MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(double(width), double(height))));
    if (!driver)
        throw CsException(1);
    m_dom->Postconstruct(*driver);
}

void PrezmoDocument::FilterSetOpenPassword(const std::u16string& password)
{
    if (Filter())
        Filter()->SetOpenPassword(prezmoEngineString(password));
}

bool PrezmoDocument::FilterModifyAllowed(const std::u16string& password)
{
    if (!Filter())
        return true;
    return Filter()->ModifyAllowed(file(), prezmoEngineString(password));
}

bool PrezmoDocument::SaveFile(const std::string& target, const std::string& sourcePath,
                              PZEngine::iPZMFilter::iPZMFilterProgress& progress, std::u16string* message,
                              const std::string& requestedType, SaveFailure* failure, int32_t* code, SaveKind kind)
{
    if (code)
        *code = -1;
    if (failure)
        *failure = SaveFailure();
    const std::u16string cantSave = PrezmoLocalizedString(u"Can't save file");
    auto refuse = [&](const std::u16string& text) {
        if (message)
            *message = text;
        return false;
    };
    if (!m_dom || target.empty())
        return refuse(cantSave);
    // Without a type asked for, the kind of the source as it was opened
    // (another program may have put another kind at its path since).
    const std::string type = !requestedType.empty()              ? requestedType
                             : openedFile().isPath(sourcePath) ? m_documentType
                                                               : GetDocumentTypeByFileContent(sourcePath);

    // What the model does not hold is copied from the document's own file
    // when the target exists (it is that file, or one being replaced by
    // this document), else from the source file as it was opened, never
    // from what another program put at its path since. The old file stays
    // open and valid until the new one has been renamed over it. When
    // another program wrote into the opened file itself, what only the file
    // held is gone: the presentation is written from what the model holds.
    FILE* copyFrom = nullptr;
    FILE* opened = nullptr;
    bool sourceLost = false;
    if (prezmoItemExists(target))
        copyFrom = file();
    else if (openedFile().isPath(sourcePath))
    {
        opened = openedFile().reopen();
        copyFrom = opened;
        sourceLost = !opened;
    }
    else if (prezmoItemExists(sourcePath))
    {
        opened = std::fopen(sourcePath.c_str(), "rb");
        if (!opened)
            return refuse(cantSave);
        copyFrom = opened;
    }
    if (!copyFrom && !sourceLost)
        copyFrom = file();
    if (copyFrom && copyFrom == file() && openedFile().isFileOf(copyFrom) && !openedFile().contentKept())
    {
        copyFrom = nullptr;
        sourceLost = true;
    }
    auto closeOpened = [&]() {
        if (opened)
            std::fclose(opened);
        opened = nullptr;
    };
    // No file at all to copy from: nothing that makes a presentation file.
    if ((!copyFrom && !sourceLost) || type.empty())
    {
        closeOpened();
        return refuse(cantSave);
    }

    std::unique_ptr<PZEngine::iPZMFilter> filter;
    // A model read from a package: its .ppt records came from the blank
    // presentation, which stands in for the source (read from a copy in
    // memory that lives until the save ends).
    std::vector<unsigned char> blank;
    std::unique_ptr<FILE, int (*)(FILE*)> blankFile(nullptr, &std::fclose);
    try
    {
        filter.reset(CreateFilter(type));
        auto* ppt = dynamic_cast<PptFilter::PptFilter*>(filter.get());
        if (ppt && m_fromPackage)
        {
            std::size_t size = 0;
            const unsigned char* bytes = PZX_Filter::BlankPresentation(size);
            blank.assign(bytes, bytes + size);
            blankFile.reset(fmemopen(blank.data(), blank.size(), "rb"));
            if (!blankFile)
                throw CsException(1);
            copyFrom = blankFile.get();
            sourceLost = false;
        }
        // A presentation that has never been a .ppt file of its own is
        // dated as made and saved now.
        if (ppt)
            ppt->SetNewDocument(m_newDocument || m_fromPackage);
        if (filter && openPassword())
            filter->SetOpenPassword(prezmoEngineString(*openPassword()));
    }
    catch (const CsException&)
    {
        filter.reset();
    }
    if (!filter)
    {
        closeOpened();
        return refuse(cantSave);
    }

    int32_t filterCode = -1;
    Smart_ptr<PZEngine::iPZMFilter::Reconnector> reconnector;
    SaveFailure saveFailure;
    const bool saved = saveBeside(target, [&](FILE* output) {
        return DocumentFilterSave(filter.get(), output, copyFrom, m_dom->GetPresentation(), progress, nullptr,
                                  &filterCode, &reconnector);
    }, &saveFailure);
    const bool wrotePpt = dynamic_cast<PptFilter::PptFilter*>(filter.get()) != nullptr;
    filter.reset();
    blankFile.reset();
    closeOpened();
    if (code)
        *code = filterCode;
    if (failure)
        *failure = saveFailure;
    if (!saved)
    {
        if (saveFailure.step == SaveFailure::Step::Create)
            return refuse(ZVWithSaveFailureReason(
                PrezmoLocalizedFormat(u"Can't create file '%@'", prezmoPathText(target)), saveFailure));
        if (filterCode == 23560)
        {
            const std::string text = FailureText(filterCode);
            return refuse(std::u16string(text.begin(), text.end()));
        }
        return refuse(ZVWithSaveFailureReason(cantSave, saveFailure));
    }
    if (sourceLost && message)
        *message = PrezmoLocalizedString(u"SavedWithoutLostParts");
    // Written once, the presentation is a file like any other: its times
    // come with it from now on.
    if (kind != SaveKind::Copy)
    {
        m_newDocument = false;
        // The .ppt written is the document's own file now: later saves
        // carry over its records, in its type.
        if (wrotePpt && m_fromPackage)
        {
            m_fromPackage = false;
            m_documentType = type;
        }
    }

    // The new file is in place: the model reads its lazily read pictures
    // and sounds from it from now on, and, unless it is a copy, so does the
    // document.
    FILE* written = std::fopen(target.c_str(), "rb");
    if (written)
    {
        FILE* previousModelFile = m_modelFile;
        if (kind == SaveKind::Copy)
            m_modelFile = written;
        else
        {
            replaceFile(written);
            m_modelFile = nullptr;
        }
        struct ClosePrevious
        {
            FILE* file;
            ~ClosePrevious()
            {
                if (file)
                    std::fclose(file);
            }
        } closePrevious{previousModelFile};
        if (reconnector)
        {
            try
            {
                reconnector->ReconnectFile(written);
            }
            catch (const CsException&)
            {
                // The file is saved; what cannot be fetched again shows as
                // missing when it is drawn.
            }
        }
    }
    return true;
}

} // namespace PZ_App
} // namespace ORX
