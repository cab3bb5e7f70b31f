#pragma once
// The presentation filter of .pptx and .ppsx packages: read only. A load
// reads the package into the open-XML presentation model and converts that
// into the engine's presentation; a save is refused.
#include <memory>
#include <string>
#include <vector>

#include "engines/presentation/model/iPZMFilter.h"
#include "foundation/engine/ProgressDivisor.h"

namespace ORX {
namespace PZX_Engine { class PZX_Presentation; }
namespace PptFilter { class PptFilter; }
namespace PZX_Filter {

// Forwards a read's fractions to the document's progress as percentages:
// when a fraction reaches the threshold (0.1 % above the last report) or
// repeats the last fraction received.
class PZMProgressAdapter : public ProgressUpdater
{
public:
    explicit PZMProgressAdapter(PZEngine::iPZMFilter::iPZMFilterProgress& progress) : m_progress(progress) {}
    void updateProgress(double fraction) override;

private:
    PZEngine::iPZMFilter::iPZMFilterProgress& m_progress;
    double m_last = 0.0;
    double m_threshold = 0.0;
};

class PzmXFilter : public PZEngine::iPZMFilter
{
public:
    // A new filter the caller owns.
    static PzmXFilter* NewPptxL();
    ~PzmXFilter() override;

    // Whether the file at path is for this filter: at least 4 bytes, a zip
    // package or a compound file holding an encrypted package, and the
    // extension (after the last "." of the path) pptx or ppsx in any case.
    static bool isFileSupported(const char* path);

    // Reads the package (after CheckRestrictions decrypted it) and converts
    // it into the presentation: 75 % once the package is read, 100 % at the
    // end. The flag is set false and stays false. Warnings of the read go to
    // the progress's Warn. Throws the read's and the conversion's
    // CsException; the open-XML model is freed on every way out.
    void LoadFile(FILE* file, PZEngine::PZ_Presentation& presentation, iPZMFilterProgress& progress,
                  bool& passwordNeeded) override;
    // .pptx is opened read-only: throws CsException 23560 before either file
    // is touched, with no progress.
    Smart_ptr<Reconnector> SaveFile(FILE* target, FILE* source, PZEngine::PZ_Presentation& presentation,
                                    iPZMFilterProgress& progress) override;
    // Decrypts an encrypted package into a new file that replaces *file
    // (with the open password, or the format's fixed one when none is set);
    // -1 a password is needed, -2 it is wrong, other negative values: an
    // encryption this filter cannot open. Then writeReserved tells whether
    // the presentation part carries a modify verifier; readOnlyRecommended
    // stays false (the format has no such flag). 0 otherwise.
    int CheckRestrictions(FILE** file, bool& writeReserved, bool& readOnlyRecommended) override;
    // False when the presentation part carries a modify verifier (the
    // format is never saved in place, whatever the password), else true.
    bool ModifyAllowed(FILE* file, const zvstring& password) override;

protected:
    PzmXFilter();

    // The load's steps, in their order; tests override them.
    // Fills the presentation with the built-in blank presentation the
    // conversion builds on (one master, no slides, a 4:3 on-screen show),
    // read by the .ppt filter from a copy of its bytes in memory; reports
    // through the progress given (LoadFile's reports nothing).
    virtual void LoadBlankFileToPptDom(PZEngine::PZ_Presentation& presentation, iPZMFilterProgress& progress);
    // Reads the package into a new model, warnings to the list.
    virtual std::unique_ptr<PZX_Engine::PZX_Presentation> LoadFileToPptxDom(FILE* file, ProgressDivisor& divisor,
                                                                           std::vector<std::string>& warnings);
    // Converts the model into the presentation that holds the blank one:
    // one step of the divisor, what is drawn otherwise than the file says
    // noted in the list. Throws the conversion's CsException.
    virtual void ConvertPptxDomToPptDom(PZEngine::PZ_Presentation& presentation,
                                        std::unique_ptr<PZX_Engine::PZX_Presentation>& model, ProgressDivisor& divisor,
                                        std::vector<std::string>& warnings);

private:
    // Loads the blank presentation.
    std::unique_ptr<PptFilter::PptFilter> m_pptFilter;
};

// Whether the presentation part of the zip package in file (found through
// the package's officeDocument relationship) carries a modifyVerifier
// element; false without a presentation part. Throws -20 for a file that is
// no zip package. The file is rewound.
bool PptxHasModifyVerifier(FILE* file);

// The filter for the presentation file at path: the .pptx filter for a
// file it supports, the .ppt filter for a compound file named .ppt, .pps or
// .pot (any case); CsException 1006 when neither fits. The caller owns it.
PZEngine::iPZMFilter* CreatePresentationFilter(const char* path);

} // namespace PZX_Filter
} // namespace ORX
