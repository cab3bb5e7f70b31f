/*
 * Connects the engine's load and save entry points to the binary reader, and holds the text
 * conversions and progress counter used along the way. The open password is shared state:
 * CheckRestrictions may set it, and LoadFile, the WriteFile with a source and ModifyAllowed read
 * it afresh, so the check comes first for a file only the fixed password opens. LoadFile also
 * keeps the file's identity and cell runs, which a later WriteFile reuses only while its source
 * still has that identity.
 */
#include "engines/spreadsheet/xls/TblFilter.h"
#include "engines/spreadsheet/xls/XlsSave.h"

#include "engines/spreadsheet/workbook/NameLinkTable.h"
#include "formats/excel/XlBinaryCopyingReader.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlString.h"
#include "formats/storage/ProtectionUtil.h"
#include "formats/storage/SecureWipe.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <cstring>
#include <sys/stat.h>
#include <memory>
#include <vector>

namespace ORX {
namespace XlsFilter {

namespace {

// The password as the reader takes it: UTF-16, zero-terminated, wiped
// when done.
class PasswordUnits
{
public:
    explicit PasswordUnits(const ORX::zvstring& password) : m_units(password.begin(), password.end())
    {
        m_units.push_back(0);
    }
    ~PasswordUnits() { SecureWipe(m_units.data(), m_units.size() * sizeof(unsigned short)); }
    // Null for an empty password.
    const unsigned short* get() const { return m_units.size() > 1 ? m_units.data() : nullptr; }

private:
    std::vector<unsigned short> m_units;
};

// What tells one state of an open file from another: device, inode, size,
// change and modification times; empty when it cannot be told.
std::vector<int64_t> fileIdentity(FILE* file)
{
    struct stat st;
    // Anything but a regular file gets the empty vector. Two empty ones compare equal, so callers
    // test for emptiness before comparing.
    if (!file || fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {static_cast<int64_t>(st.st_dev),      static_cast<int64_t>(st.st_ino),       static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<int64_t>(st.st_mtim.tv_nsec),
            static_cast<int64_t>(st.st_ctim.tv_sec), static_cast<int64_t>(st.st_ctim.tv_nsec)};
}

ORX::zvstring defaultPassword()
{
    ORX::zvstring out;
    for (const char16_t* p = ::BASE::ProtectionUtil::kDefaultPackagePassword; *p; ++p)
        out.push_back(static_cast<unsigned short>(*p));
    return out;
}

} // namespace

void TblFilter::LoadFile(FILE* file, ORX::TB_Engine::CWorkbook& workbook, iTblFilterProgress& progress)
{
    PasswordUnits password(OpenPassword());
    // Cleared before reading, so a load that throws leaves nothing for a later save to match.
    m_loadedRuns.clear();
    m_loadedFile.clear();
    const std::vector<int64_t> before = fileIdentity(file);
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> runs;
    ReadFileContents(file, password.get(), workbook, progress, &runs);
    // The identity taken before the read must still hold after it; otherwise the runs may describe
    // contents that changed midway, and they are dropped.
    if (!before.empty() && fileIdentity(file) == before)
    {
        m_loadedRuns.swap(runs);
        m_loadedFile = before;
    }
}

void TblFilter::WriteFile(FILE* output, FILE* source, const ORX::TB_Engine::CWorkbook& workbook,
                          iTblFilterProgress& progress)
{
    PasswordUnits password(OpenPassword());
    // Without the emptiness test, a source that has no identity would match a load that stored
    // none. When there is no match, null is passed instead of the runs.
    const bool loaded = source && !m_loadedFile.empty() && fileIdentity(source) == m_loadedFile;
    InternalWriteFile(output, source, password.get(), workbook, progress, loaded ? &m_loadedRuns : nullptr);
}

void TblFilter::WriteFile(FILE* output, const ORX::TB_Engine::CWorkbook& workbook, iTblFilterProgress& progress)
{
    InternalWriteFile(output, nullptr, nullptr, workbook, progress);
}

int TblFilter::CheckRestrictions(FILE** file, bool& writeReserved, bool& readOnlyRecommended)
{
    writeReserved = false;
    readOnlyRecommended = false;
    if (!file)
        throw CsException(1003);
    XlObjectFactory factory;
    std::unique_ptr<XlBinaryCopyingReader> reader(new XlBinaryCopyingReader(factory));
    // Noted before the fallback, so that a given password that fails is reported rather than
    // replaced by the fixed one.
    const bool given = !OpenPassword().empty();
    int r = 0;
    {
        PasswordUnits password(OpenPassword());
        r = reader->start(*file, password.get());
    }
    if (r == -1 && !given)
    {
        reader->finish();
        const ORX::zvstring fixed = defaultPassword();
        PasswordUnits password(fixed);
        const int again = reader->start(*file, password.get());
        // A -2 for the fixed password goes back as -1, the result of the first try; other failures
        // are returned as they are.
        if (again == -2)
            return -1;
        if (again != 0)
            return again;
        // Kept only once start has succeeded, since later calls open the file with it.
        SetOpenPassword(fixed);
        r = 0;
    }
    if (r != 0)
        return r;
    XlFileProtection protection;
    reader->read(protection);
    writeReserved = protection.writeReserved != 0;
    readOnlyRecommended = protection.readOnlyRecommended != 0;
    reader->finish();
    return 0;
}

bool TblFilter::ModifyAllowed(FILE* file, const ORX::zvstring& password)
{
    XlObjectFactory factory;
    XlBinaryCopyingReader reader(factory);
    int r = 0;
    {
        PasswordUnits open(OpenPassword());
        r = reader.start(file, open.get());
    }
    // Without the open password the FILESHARING record cannot be read.
    if (r != 0)
        return false;
    XlFileProtection protection;
    reader.read(protection);
    reader.finish();
    if (!protection.writeReserved)
        return true;
    const int hash = ::BASE::ProtectionUtil::CalculateMsHash(password);
    // Both sides are cut to 16 bits, so a sign extension cannot make equal verifiers differ: -1
    // and 0xFFFF both compare as 65535.
    return (hash & 0xFFFF) == (static_cast<uint16_t>(protection.reservationVerifier) & 0xFFFF);
}

XlString* CreateNonReferenceXlStringFromUnicodeBuffer(const unsigned short* text, unsigned int length)
{
    std::unique_ptr<XlString> s(new XlString());
    // A negative index marks text carried by the string itself; buildCell takes 0 and above as a
    // position in the shared-string table.
    s->setIndex(-1);
    bool wide = false;
    for (unsigned int i = 0; i < length && text; ++i)
        wide = wide || text[i] >= 256;
    if (wide)
    {
        // Zeroed and one unit longer than the text, so it ends in a zero: 3 units take 8 bytes
        // here and 4 in the 8-bit branch, while m_length is 3 in both.
        std::unique_ptr<unsigned char[]> buffer(new unsigned char[2u * length + 2]());
        if (length)
            std::memcpy(buffer.get(), text, 2u * length);
        s->text.takeBuffer(buffer.release(), 2u * length + 2);
        s->text.m_encoding = static_cast<CharacterEncodingEnums>(1);
    }
    else
    {
        std::unique_ptr<unsigned char[]> buffer(new unsigned char[length + 1u]());
        for (unsigned int i = 0; i < length; ++i)
            buffer[i] = static_cast<unsigned char>(text[i]);
        s->text.takeBuffer(buffer.release(), length + 1u);
        s->text.m_encoding = static_cast<CharacterEncodingEnums>(2);
    }
    s->text.m_length = length;
    return s.release();
}

XlString* CreateNonReferenceXlStringFromCsString(const CsString& text)
{
    // A null buffer is passed with length 0, whatever m_ulCount says, so nothing is read through
    // it.
    return CreateNonReferenceXlStringFromUnicodeBuffer(text.m_pBuffer, text.m_pBuffer ? text.m_ulCount : 0);
}

void CreateCsStringFromOcText(const OcText& text, CsString& out)
{
    ORX::TB_Engine::NameLinkTable::createCsStringFromOcText(text, out);
}

void CreateCsStringFromXlString(const XlString& text, CsString& out)
{
    CreateCsStringFromOcText(text.text, out);
}

SheetProgressUpdateHelper::SheetProgressUpdateHelper(ORX::TB_Engine::iTblFilter::iTblFilterProgress& progress,
                                                     unsigned start, unsigned sheetCount)
    : m_progress(progress), m_current(start), m_sheetCount(sheetCount ? sheetCount : 1), m_sheetsDone(0),
      m_blocks(0), m_step(5), m_share(start < 100 ? (100 - start) / (sheetCount ? sheetCount : 1) : 0)
{
    // Sets the starting value and makes m_sheetsDone 1, so from here on it counts the sheet in
    // progress too. With start 30 and 3 sheets the share is 70 / 3 = 23 and the first value 100 -
    // 69 = 31: the rounding remainder goes in front, so that the last sheet ends on exactly 100.
    FinishedSheet();
}

void SheetProgressUpdateHelper::FinishedSheet()
{
    const unsigned left = m_sheetCount > m_sheetsDone ? m_sheetCount - m_sheetsDone : 0;
    m_current = 100 - m_share * left;
    m_progress.Update(m_current);
    m_blocks = 0;
    m_step = 5;
    ++m_sheetsDone;
}

void SheetProgressUpdateHelper::Report()
{
    m_progress.Update(m_current);
}

void SheetProgressUpdateHelper::FinishedRow()
{
    ++m_blocks;
    const unsigned left = m_sheetCount > m_sheetsDone ? m_sheetCount - m_sheetsDone : 0;
    // The limit is where the next FinishedSheet will land: 100 - 2 * 23 = 54 during the first of 3
    // sheets from 30. The step grows from 5 to 15 to 25, so long sheets advance ever more slowly.
    if (m_blocks % m_step == 0 && m_current < 100 - left * m_share)
    {
        ++m_current;
        m_step += 10;
    }
    m_progress.Update(m_current);
}

} // namespace XlsFilter
} // namespace ORX
