#pragma once
// The word processor's document: what kind of word-processing file a path
// holds, the filter for it, the engine document filled from the file, and
// the save of that document to a path in any of the kinds.
#include "apps/wordprocessor/core/Document/SCDocument.h"
#include "engines/wordprocessing/filters/iSCRFilter.h"

#include <cstdio>
#include <string>

namespace ORX {
struct SaveFailure;

namespace SC_App {

class ScribentDocument : public SCDocument
{
public:
    using Progress = ORX::Scribent_Symbian::iSCRFilter::iSCRFilterProgress;

    // No file, no model, no filter (a blank document follows with
    // CreateEmptyDOM).
    ScribentDocument();
    // Opens the file at path: the filter is chosen by content and the
    // protection is checked (ZVDocument::OpenFile). fileOpened() tells
    // whether the file opened; CsException 1006 when no filter serves it,
    // and a failing check throws its code.
    explicit ScribentDocument(const std::string& path);
    ~ScribentDocument() override;

    bool fileOpened() const { return m_fileOpened; }
    SCEngine::Scribent_DOM* GetDom() const { return m_dom.get(); }

    // By extension (any letter case): doc and dot, docx and dotx, docm, txt.
    // By content: plain text (not a zip or compound file; an empty file is
    // text), then a .docx or .docm package, then "pages" by extension, else
    // .doc. Empty when none fits.
    std::string GetDocumentType(const std::string& path, bool byContent) override;
    // As by content, but a macro-enabled package reports the plain .docx
    // type and "pages" is not looked for; empty when no file is there.
    static std::string GetDocumentTypeByFileContent(const std::string& path);
    // Plain text, .doc, .docx or .docm: a new filter the caller owns; null
    // for any other type.
    Scribent_Symbian::iSCRFilter* CreateFilter(const std::string& type) override;

    // A new empty model (the four built-in style names all "Normal").
    void CreateEmptyDOM();
    // Fills a new model from the open file through its filter, in a
    // transaction that is never committed, then binds the model's pictures
    // to the file and lets the filter go. A filter's CsException passes on
    // with its code after the filter is released; the new model stays.
    void LoadFile(Progress& progress);
    // Writes the model to target in the kind of type (empty: the content
    // type of sourcePath), carrying from the opened file what the model does
    // not hold when it is a save in the opened kind and not to a .txt. The
    // new file is made beside target and replaces it only when complete;
    // the model is rolled back whatever the writer did. True when saved
    // (message then empty, or the warning that the password protection was
    // not kept); false with the text for the user in message ("CantCreateFile",
    // "CantSaveFile", or empty when the final rename failed), and with the
    // failure of the new file itself in *failure when one is given.
    bool SaveFile(const std::string& target, const std::string& sourcePath, Progress& progress,
                  std::u16string& message, const std::string& type = std::string(), SaveFailure* failure = nullptr);
    // Drops the model.
    void Reset();

protected:
    void FilterSetOpenPassword(const std::u16string& password) override;
    bool FilterModifyAllowed(const std::u16string& password) override;

private:
    // The file the model's pictures are read from: the opened file, or the
    // file of the last save in the opened kind.
    FILE* stream() const { return m_savedStream ? m_savedStream : file(); }

    FILE* m_savedStream = nullptr;
    bool m_fileOpened = false;
};

} // namespace SC_App
} // namespace ORX
