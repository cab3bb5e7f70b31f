#pragma once
// The portable base of the presentation documents: holds the filter of the
// document's file while it is opened or saved, and turns the filters'
// failures into what the user is told.
#include <cstdio>
#include <memory>
#include <string>

namespace ORX {
namespace PZEngine {
class iPZMFilter;
class PZ_Presentation;
} // namespace PZEngine
namespace PZ_App {

class PZDocument
{
public:
    PZDocument();
    virtual ~PZDocument();
    PZDocument(const PZDocument&) = delete;
    PZDocument& operator=(const PZDocument&) = delete;

    // Makes the filter for the file at path (by its content, then its
    // extension) and holds it; CsException 1006 when none fits. A filter
    // held before is released first.
    virtual void DocumentCreateFilter(const char* path);
    // Deletes the filter, if any.
    virtual void DocumentReleaseFilter();
    // The filter's CheckRestrictions; CsException 1006 without a filter.
    virtual int DocumentFilterCheckRestrictions(FILE** file, bool& writeReserved, bool& readOnlyRecommended);
    virtual bool DocumentFilterCreated() const;

    // Saves the presentation through the filter into target (source: the
    // file it was read from). True when saved; otherwise false with the
    // text to show in *message: a read-only format says
    // "opens read-only: save a copy as .ppt", any other failure names its
    // code. The target is left to the caller, who keeps the old file until
    // a save succeeds.
    bool DocumentFilterSave(FILE* target, FILE* source, PZEngine::PZ_Presentation& presentation,
                            std::string* message);

    // The text shown for a filter's failure code.
    static std::string FailureText(int code);

    PZEngine::iPZMFilter* Filter() const { return m_filter.get(); }

private:
    std::unique_ptr<PZEngine::iPZMFilter> m_filter;
};

} // namespace PZ_App
} // namespace ORX
