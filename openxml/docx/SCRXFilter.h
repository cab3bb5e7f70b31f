#pragma once
// The word processor's filter for WordprocessingML packages: documents
// (.docx), templates (.dotx) and their macro-enabled forms (.docm, .dotm),
// plain or encrypted.
#include "engines/wordprocessing/filters/iSCRFilter.h"
#include "foundation/engine/ProgressDivisor.h"
#include "openxml/docx/ZavoArchive.h"

namespace ORX { namespace ZavOFilter {

class SCRXFilter : public ORX::Scribent_Symbian::iSCRFilter
{
public:
    // Saves write the kind's main content type; a macro project survives a
    // save only into a macro-enabled kind.
    explicit SCRXFilter(bool macroEnabled);
    explicit SCRXFilter(OfficeOpenXML::DocxKind kind) : m_kind(kind) {}

    // Whether the file at path is for this filter: a zip package, or a
    // compound file holding an encrypted package, named with one of the
    // extensions docx, dotx, docm, dotm (any letter case). macroEnabled tells
    // which (the last two); it is set false before the extension is looked at.
    static bool isFileSupported(const char* path, bool& macroEnabled);
    // The kind an extension (after the last ".", any letter case) names;
    // false when it names none.
    static bool KindOfPath(const char* path, OfficeOpenXML::DocxKind& kind);

    // Loads the package into the document (Reset first). Throws CsException:
    // 1006 without a main document, 1 for malformed XML or a target leaving
    // the package, the zip layer's codes for a damaged zip.
    void LoadFile(FILE* file, SCEngine::Scribent_DOM& document, iSCRFilterProgress& progress) override;
    // The same with the main part read by mainPartReader alone (which it
    // takes; see ZavoArchive::Read).
    void LoadFile(FILE* file, SCEngine::Scribent_DOM& document, iSCRFilterProgress& progress,
                  OfficeOpenXML::ParsingState* mainPartReader);
    void WriteFile(FILE* output, FILE* source, SCEngine::Scribent_DOM& document, iSCRFilterProgress& progress) override;
    void WriteFile(FILE* output, SCEngine::Scribent_DOM& document, iSCRFilterProgress& progress) override;
    // Decrypts an encrypted package into a new file that replaces *file
    // (with the open password, or the format's fixed one when none is set),
    // then reports the write protection of the settings part. -1 a password
    // is needed, -2 it is wrong, other negative values: the decryption's
    // failure (unsupported encryption).
    int CheckRestrictions(FILE** file, bool& writeProtected, bool& readOnlyRecommended) override;
    // True when the settings part protects nothing (no hash or no salt), or
    // password's hash equals the stored one.
    bool ModifyAllowed(FILE* file, const ORX::zvstring& password) override;
    // An accessor reading the pictures of the package on file (its own
    // handle: the caller may close file); null when the package cannot be
    // read.
    SCEngine::SC_PictureAccessor* createPictureAccessor(FILE* file) const override;
    bool isPictureAccessorAvailable() const override { return true; }

    OfficeOpenXML::DocxKind Kind() const { return m_kind; }

private:
    OfficeOpenXML::DocxKind m_kind;
};

// Forwards the package's fractions to the document's progress as
// percentages: when a fraction reaches the next threshold (0.1 % above the
// last report) or repeats the last one at once.
class SCRProgressAdapter : public ORX::ProgressUpdater
{
public:
    explicit SCRProgressAdapter(ORX::Scribent_Symbian::iSCRFilter::iSCRFilterProgress& progress)
        : m_progress(progress) {}
    void updateProgress(double fraction) override;

private:
    ORX::Scribent_Symbian::iSCRFilter::iSCRFilterProgress& m_progress;
    double m_last = 0.0;
    double m_threshold = 0.0;
};

} } // namespace ORX::ZavOFilter
