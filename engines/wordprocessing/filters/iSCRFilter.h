#pragma once
// The file-filter interface of the word processor: the .doc, .docx and
// plain-text filters load a document from a file and save it to one. The
// application makes one filter per load or save, sets the open password,
// wraps LoadFile in a transaction it closes without commit, and rolls back
// the transaction around a save.
#include <cstdint>
#include <cstdio>

#include "foundation/engine/sigslot.h"
#include "foundation/engine/zvstring.h"

class CsString;

namespace ORX {
namespace SCEngine {
class SC_PictureAccessor;
class Scribent_DOM;
} // namespace SCEngine

namespace Scribent_Symbian {

class iSCRFilter
{
public:
    // Where a load or save reports how far it has come.
    class iSCRFilterProgress
    {
    public:
        virtual ~iSCRFilterProgress() {}
        // A percentage, 0 to 100.
        virtual void Update(uint32_t percent) = 0;
        virtual void Warn(const CsString& message) = 0;
    };
    // Progress that nobody watches.
    class SilentProgress : public iSCRFilterProgress
    {
    public:
        void Update(uint32_t) override {}
        void Warn(const CsString&) override {}
    };

    iSCRFilter();
    virtual ~iSCRFilter();
    iSCRFilter(const iSCRFilter&) = delete;
    iSCRFilter& operator=(const iSCRFilter&) = delete;

    // Keeps the password and its 16-byte form: the first 16 characters, each
    // reduced to its low byte (its high byte when the low one is 0), the rest
    // zero. The previous copies are wiped.
    void SetOpenPassword(const ORX::zvstring& password);
    const ORX::zvstring& OpenPassword() const { return m_password; }
    const unsigned char* OpenPassword16() const { return m_password16; }
    // The password with a closing 0, as the readers take it.
    const unsigned short* OpenPasswordUnits() const { return m_terminated.c_str(); }

    virtual void LoadFile(FILE* file, SCEngine::Scribent_DOM& document, iSCRFilterProgress& progress) = 0;
    // Saves over a source document (the file it was loaded from).
    virtual void WriteFile(FILE* output, FILE* source, SCEngine::Scribent_DOM& document,
                           iSCRFilterProgress& progress) = 0;
    // Saves the document alone.
    virtual void WriteFile(FILE* output, SCEngine::Scribent_DOM& document, iSCRFilterProgress& progress) = 0;
    // 0 when the file opens (then both flags are filled); any other value
    // means the open password is needed.
    virtual int CheckRestrictions(FILE** file, bool& writeReservation, bool& readOnlyRecommended);
    virtual bool ModifyAllowed(FILE* file, const ORX::zvstring& password);
    // A new accessor of the file's pictures, owned by the caller; null when
    // the filter has none.
    virtual SCEngine::SC_PictureAccessor* createPictureAccessor(FILE* file) const;
    virtual bool isPictureAccessorAvailable() const;

    // A signal without arguments for the application's observers; none of
    // the word processor's filters emits it.
    sigslot::signal0<> FilterSignal;

private:
    void wipe();

    ORX::zvstring m_password;
    ORX::zvstring m_terminated;
    unsigned char m_password16[16];
};

} // namespace Scribent_Symbian
} // namespace ORX
