#pragma once
// The .doc filter: loads a Word 97-2003 document into the word-processing
// engine through the Word reader and the import bridge, and answers the
// application's questions about the file's protection. It opens every
// reader with the UTF-16 open password, which serves the RC4, RC4
// CryptoAPI and XOR protections alike.
#include "engines/wordprocessing/filters/iSCRFilter.h"

namespace ORX {
namespace WrdFilter {

class SCRFilter : public ORX::Scribent_Symbian::iSCRFilter
{
public:
    SCRFilter() {}

    // Throws CsException(1) when the file does not open with the password,
    // and whatever the reader throws on a damaged file.
    void LoadFile(FILE* file, SCEngine::Scribent_DOM& document, iSCRFilterProgress& progress) override;
    // Saving over the source the document was loaded from: what the document
    // models comes from it, the rest from the source (opened with the
    // password). Throws CsException(1) when the main text changed and the
    // source holds fields, notes, comments or custom XML ranges of the main
    // text, which the document does not follow yet; the writer's and the
    // reader's codes pass through. The caller rolls the document back.
    void WriteFile(FILE* output, FILE* source, SCEngine::Scribent_DOM& document,
                   iSCRFilterProgress& progress) override;
    // Saving from the document alone: the main story (and the headers story
    // when it lists a section) without special characters other than
    // pictures. Changes the document through commands of the open transaction.
    void WriteFile(FILE* output, SCEngine::Scribent_DOM& document, iSCRFilterProgress& progress) override;
    // The result of opening the file with the password (0, -1 password
    // needed, -2 wrong password); with 0, the write-reservation and
    // read-only-recommended flags of the file.
    int CheckRestrictions(FILE** file, bool& writeReservation, bool& readOnlyRecommended) override;
    // True without a write reservation; with one, true exactly when the
    // password equals the reservation password. False when the file does not
    // open.
    bool ModifyAllowed(FILE* file, const ORX::zvstring& password) override;
    SCEngine::SC_PictureAccessor* createPictureAccessor(FILE* file) const override;
    bool isPictureAccessorAvailable() const override;
};

} // namespace WrdFilter
} // namespace ORX
