/*
 * Holds one filter for the presentation's file and runs restriction checks and saves through it.
 * DocumentCreateFilter must come first, since the other calls throw or report code 1006 without a
 * filter. A save turns a CsException into false, a code and a text for the user, while creating a
 * filter and checking restrictions let it through.
 */
#include "apps/presentation/PZDocument.h"

#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/ProgressDivisor.h"
#include "openxml/pptx/filter/PzmXFilter.h"

namespace ORX {
namespace PZ_App {

namespace {

// A save's progress goes nowhere: the document shows its own.
class SilentProgress : public PZEngine::iPZMFilter::iPZMFilterProgress, public ProgressUpdater
{
public:
    void Update(unsigned int) override {}
    ProgressUpdater& getProgressUpdate() override { return *this; }
    void updateProgress(double) override {}
    void Warn(const CsString&) override {}
};

} // namespace

PZDocument::PZDocument() {}

PZDocument::~PZDocument() {}

void PZDocument::DocumentCreateFilter(const std::string& path)
{
    // Released first, so a throw below leaves no filter of an earlier file behind.
    DocumentReleaseFilter();
    m_documentType = GetDocumentType(path, true);
    m_filter.reset(PZX_Filter::CreatePresentationFilter(path.c_str()));
    if (!m_filter)
        throw CsException(1006);
}

void PZDocument::DocumentReleaseFilter()
{
    m_filter.reset();
}

int PZDocument::DocumentFilterCheckRestrictions(FILE** file, bool& writeReserved, bool& readOnlyRecommended)
{
    if (!m_filter)
        throw CsException(1006);
    return m_filter->CheckRestrictions(file, writeReserved, readOnlyRecommended);
}

bool PZDocument::DocumentFilterCreated()
{
    return m_filter != nullptr;
}

bool PZDocument::DocumentFilterSave(FILE* target, FILE* source, PZEngine::PZ_Presentation& presentation,
                                    std::string* message)
{
    SilentProgress progress;
    return DocumentFilterSave(nullptr, target, source, presentation, progress, message, nullptr, nullptr);
}

bool PZDocument::DocumentFilterSave(PZEngine::iPZMFilter* filter, FILE* target, FILE* source,
                                    PZEngine::PZ_Presentation& presentation,
                                    PZEngine::iPZMFilter::iPZMFilterProgress& progress, std::string* message,
                                    int32_t* code, Smart_ptr<PZEngine::iPZMFilter::Reconnector>* reconnector)
{
    if (!filter)
        filter = m_filter.get();
    try
    {
        // Thrown inside the try, so a missing filter reaches the caller as false with a text.
        if (!filter)
            throw CsException(1006);
        Smart_ptr<PZEngine::iPZMFilter::Reconnector> saved = filter->SaveFile(target, source, presentation, progress);
        // Set on success alone; message and code are written on failure alone. Any of the three
        // may be null.
        if (reconnector)
            *reconnector = saved;
        return true;
    }
    catch (const CsException& e)
    {
        if (message)
            *message = FailureText(e.m_code);
        if (code)
            *code = e.m_code;
        return false;
    }
}

std::string PZDocument::FailureText(int code)
{
    switch (code)
    {
    case 23560: return "a .pptx presentation is read-only: it is viewed and presented, never saved";
    case 1006: return "no filter for this document";
    case 0: return "cancelled";
    // An unlisted code is shown as a number: 7 gives "cannot save the presentation (7)".
    default: return "cannot save the presentation (" + std::to_string(code) + ")";
    }
}

} // namespace PZ_App
} // namespace ORX
