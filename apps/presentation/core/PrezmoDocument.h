#pragma once
// The presentation editor's document: one presentation file, the filter
// that reads or writes it and the engine's model built from it. It tells
// the type of a file from its name (the content only consulted), whether
// the file may be edited, loads the file into a fresh model with progress
// and cancellation, finishes the model for drawing, and saves the model
// into a new file beside the target that replaces it only when complete.
#include <cstdint>
#include <memory>
#include <string>

#include "apps/presentation/PZDocument.h"

namespace ORX {
struct SaveFailure;
namespace PZEngine {
class Prezmo_DOM;
}
namespace PZ_App {

class PrezmoDocument : public PZDocument
{
public:
    // The size of the model's render cache.
    static const int32_t kRenderCacheSize = 83886080;

    // A document without a file, for IsFileEditable.
    PrezmoDocument();
    // Opens the file at path: the filter is made, the file opened for
    // reading and its restrictions checked (ZVDocument::OpenFile). Throws
    // CsException 1006 when no filter reads the file, and what the check
    // throws.
    explicit PrezmoDocument(const std::string& path);
    ~PrezmoDocument() override;

    PZEngine::Prezmo_DOM* GetDom() const { return m_dom.get(); }
    const std::string& path() const { return m_path; }
    // Deletes the model.
    void Reset();

    // The .pptx type for a name ending in .pptx or .ppsx (any case), the
    // .ppt type for every other name; with byContent the .pptx filter
    // first reads the file, which may throw.
    std::string GetDocumentType(const std::string& path, bool byContent) override;
    // The .ppt type for any existing file; empty for an empty path or none
    // there.
    static std::string GetDocumentTypeByFileContent(const std::string& path);
    // The .ppt filter for the four .ppt types, the .pptx filter for the
    // two 2007 types; null for any other (or no) type.
    PZEngine::iPZMFilter* CreateFilter(const std::string& type) override;
    // Whether the file at path is of the .ppt type by content; false when
    // finding out throws.
    bool IsFileEditable(const std::string& path);

    // Puts a new empty model in place of the old one, its render cache on.
    void CreateEmptyDOM();
    // Loads the open file into a new model through the filter made when the
    // file was opened. The filter is released whether the load succeeds or
    // not; a failure is thrown again as CsException with its code (0: the
    // load was cancelled). The model keeps what was built and the file stays
    // open (pictures are read from it later). 1006 without a filter (a second
    // load), the model left as it was.
    void LoadFile(PZEngine::iPZMFilter::iPZMFilterProgress& progress);
    // Finishes the model for drawing on a bitmap of the size in pixels; the
    // bitmap is deleted on every way out. CsException 1 when none can be
    // made.
    void Postconstruct(int32_t width, int32_t height);

    // What a save leaves the document reading from: the file written (the
    // document's own file from then on), or, for a copy, its own file as it
    // was (the next save reads what the model does not hold from it) while
    // the model's pictures and sounds come from the copy.
    enum class SaveKind
    {
        Own,
        Copy,
    };
    // Writes the model to target in the format of type (empty: the content
    // type of sourcePath). The new file is written beside the target, which
    // it replaces with one rename when complete; the document then reads
    // from the new file (its unchanged records, pictures and sounds). What
    // is not in the model is copied from the document's open file (when the
    // target exists, or no source file does) or from sourcePath. False on
    // failure, the target and the open file as they were, nothing left
    // beside the target, with the text for the user in *message ("Can't
    // create file '%@'" with the target, "Can't save file", or the filter's
    // read-only text). With failure, a failed step of the new file itself;
    // with code, the filter's failure code (0: cancelled; -1 when the filter
    // did not fail).
    // A presentation read from a .pptx package is saved as .ppt from the
    // model over the built-in blank presentation the load started from (the
    // package holds no .ppt records to carry over), until a save of its own
    // has made a .ppt the document's file.
    // A new presentation, opened from the template: until it is first
    // saved, a save dates it as created and saved then (the template's own
    // summary information states no times).
    void SetNewDocument(bool on) { m_newDocument = on; }
    bool IsNewDocument() const { return m_newDocument; }
    bool SaveFile(const std::string& target, const std::string& sourcePath,
                  PZEngine::iPZMFilter::iPZMFilterProgress& progress, std::u16string* message,
                  const std::string& type = std::string(), SaveFailure* failure = nullptr, int32_t* code = nullptr,
                  SaveKind kind = SaveKind::Own);

protected:
    void FilterSetOpenPassword(const std::u16string& password) override;
    bool FilterModifyAllowed(const std::u16string& password) override;

private:
    std::unique_ptr<PZEngine::Prezmo_DOM> m_dom;
    std::string m_path;
    // The last copy written, open while the model reads its pictures and
    // sounds from it; null when they come from the document's own file.
    FILE* m_modelFile = nullptr;
    bool m_newDocument = false;
    // The model was read from a .pptx package and no .ppt of its own has
    // been saved since: a .ppt save carries over the blank presentation's
    // records, not the package's.
    bool m_fromPackage = false;
};

} // namespace PZ_App
} // namespace ORX
