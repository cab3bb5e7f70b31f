#pragma once
// The portable base of the presentation documents: the kit's document with
// the filter of the document's file while it is opened or saved, and the
// texts the user is told when a filter refuses.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "apps/kit/document/ZVDocument.h"
#include "engines/presentation/model/iPZMFilter.h"

namespace ORX {
namespace PZ_App {

class PZDocument : public ZVDocument
{
public:
    PZDocument();
    ~PZDocument() override;

    // The type of the file at path: by its name, the content consulted
    // first when byContent is set (which may throw).
    virtual std::string GetDocumentType(const std::string& path, bool byContent) = 0;
    // A new filter for the type, the caller's; null for no type or one no
    // filter serves.
    virtual PZEngine::iPZMFilter* CreateFilter(const std::string& type) = 0;

    // Records the file's type (GetDocumentType by content) and makes the
    // filter for the file at path: the .pptx filter for a package it
    // supports, the .ppt filter for a compound file named .ppt, .pps or
    // .pot; CsException 1006 when none fits. A filter held before is
    // released first.
    void DocumentCreateFilter(const std::string& path) override;
    // Deletes the filter, if any.
    void DocumentReleaseFilter() override;
    // The filter's CheckRestrictions; CsException 1006 without a filter.
    int DocumentFilterCheckRestrictions(FILE** file, bool& writeReserved, bool& readOnlyRecommended) override;
    bool DocumentFilterCreated() override;

    // Saves the presentation through the held filter into target (source:
    // the file it was read from). True when saved; otherwise false with the
    // text to show in *message: a read-only format says "a .pptx
    // presentation is read-only: it is viewed and presented, never saved",
    // any other failure names its code. The target is left to the caller,
    // who keeps the old file until a save succeeds.
    bool DocumentFilterSave(FILE* target, FILE* source, PZEngine::PZ_Presentation& presentation,
                            std::string* message);
    // The same through the given filter (none: the held one), reporting to
    // progress; the code of a failure goes to *code (0: cancelled) and what
    // rebinds the model to the new file to *reconnector.
    bool DocumentFilterSave(PZEngine::iPZMFilter* filter, FILE* target, FILE* source,
                            PZEngine::PZ_Presentation& presentation,
                            PZEngine::iPZMFilter::iPZMFilterProgress& progress, std::string* message, int32_t* code,
                            Smart_ptr<PZEngine::iPZMFilter::Reconnector>* reconnector);

    // The text shown for a filter's failure code.
    static std::string FailureText(int code);

    PZEngine::iPZMFilter* Filter() const { return m_filter.get(); }

private:
    std::unique_ptr<PZEngine::iPZMFilter> m_filter;
};

} // namespace PZ_App
} // namespace ORX
