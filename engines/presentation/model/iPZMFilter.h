#pragma once
#include <cstdint>
#include <cstdio>

#include "foundation/engine/Smart_ptr.h"
#include "foundation/engine/zvstring.h"

class CsString;

namespace ORX {
class ProgressUpdater;
namespace PZEngine {

class PZ_Presentation;

// The presentation engine's file filter interface: loads an open file into
// an empty presentation and saves a presentation into a new file, handing
// back what rebinds the model to that file once it replaced the old one.
class iPZMFilter
{
public:
    // The editor's progress object.
    class iPZMFilterProgress
    {
    public:
        virtual ~iPZMFilterProgress() {}
        virtual void Update(unsigned int step) = 0;
        virtual ProgressUpdater& getProgressUpdate() = 0;
        virtual void Warn(const CsString& text) = 0;
    };

    // Rebinds a saved model's lazily read data (pictures, sounds, fonts,
    // record payloads) to the newly written file.
    class Reconnector : public RefCount
    {
    public:
        virtual ~Reconnector() {}
        virtual void ReconnectFile(FILE*) {}
    };

    iPZMFilter();
    // Zeroes both forms of the password.
    virtual ~iPZMFilter();
    iPZMFilter(const iPZMFilter&) = delete;
    iPZMFilter& operator=(const iPZMFilter&) = delete;

    // Sets the out-flag (the file needs a password) false before a failure
    // can pass.
    virtual void LoadFile(FILE* file, PZ_Presentation& presentation, iPZMFilterProgress& progress,
                          bool& passwordNeeded) = 0;
    // The target is open for writing and reading; the source for reading,
    // or null.
    virtual Smart_ptr<Reconnector> SaveFile(FILE* target, FILE* source, PZ_Presentation& presentation,
                                            iPZMFilterProgress& progress) = 0;
    // Clears both flags and answers 0; a filter of an encrypted format
    // answers -1 when a password is needed, -2 when the one set is wrong.
    virtual int CheckRestrictions(FILE** file, bool& readOnly, bool& restricted);
    // True whatever the file and password.
    virtual bool ModifyAllowed(FILE* file, const zvstring& password);

    // Keeps the password and a 16-byte form of it: per unit of the first
    // 16, its low byte, or its high byte when the low one is 0.
    void SetOpenPassword(const zvstring& password);
    const zvstring& GetOpenPassword() const { return m_password; }
    const unsigned char* GetPasswordBytes() const { return m_passwordBytes; }

private:
    void wipe();

    zvstring m_password;
    unsigned char m_passwordBytes[16];
};

} // namespace PZEngine
} // namespace ORX
