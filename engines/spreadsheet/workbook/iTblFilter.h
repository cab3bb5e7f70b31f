#pragma once
// The file filter interface of the spreadsheet engine: every workbook format
// (.xls, .xlsx ...) loads into and saves from a CWorkbook through it. A
// filter keeps the document's open password (as typed and in the byte form
// the binary formats use) between calls; both are wiped when replaced and
// when the filter dies.
#include "foundation/engine/zvstring.h"

#include <cstdio>

namespace ORX {
namespace TB_Engine {

class CWorkbook;

class iTblFilter
{
public:
    // Where a load or save reports to.
    class iTblFilterProgress
    {
    public:
        virtual ~iTblFilterProgress() {}
        // Percentage done, 0 to 100.
        virtual void Update(unsigned int percent) = 0;
        // Something the user should know that did not stop the operation.
        virtual void Warn(const ORX::zvstring& message) = 0;
    };

    iTblFilter();
    // Owners delete filters through this interface.
    virtual ~iTblFilter();

    virtual void LoadFile(FILE* file, CWorkbook& workbook, iTblFilterProgress& progress) = 0;
    // Saves carrying what the engine does not model over from source, the
    // file the workbook was loaded from (open for reading).
    virtual void WriteFile(FILE* output, FILE* source, const CWorkbook& workbook, iTblFilterProgress& progress) = 0;
    virtual void WriteFile(FILE* output, const CWorkbook& workbook, iTblFilterProgress& progress) = 0;
    // 0 when the file opens with the current password; -1 a password is
    // needed, -2 the password is wrong; the flags hold only for 0. This
    // default: 0, both false.
    virtual int CheckRestrictions(FILE** file, bool& writeReserved, bool& readOnlyRecommended);
    // Whether the modify password lets the user save over the file. This
    // default: true.
    virtual bool ModifyAllowed(FILE* file, const ORX::zvstring& password);

    // Keeps the open password and makes its byte form: byte i is the low
    // byte of code unit i, or its high byte when the low one is 0, for the
    // first 16 units; the rest stays 0.
    void SetOpenPassword(const ORX::zvstring& password);
    const ORX::zvstring& OpenPassword() const { return m_password; }
    // The 16 bytes of the byte form (those before the first 0 are the
    // password).
    const unsigned char* PasswordBytes() const { return m_passwordBytes; }

private:
    iTblFilter(const iTblFilter&) = delete;
    iTblFilter& operator=(const iTblFilter&) = delete;
    void wipe();

    ORX::zvstring m_password;
    unsigned char m_passwordBytes[17];
};

} // namespace TB_Engine
} // namespace ORX
