/*
 * Chooses the package kind from a file's extension, loads and saves workbooks through an
 * XlsXArchive, and answers whether a file is reserved against writing. CheckRestrictions belongs
 * before the other reads, because it may replace the caller's file with a decrypted one, and
 * ModifyAllowed opens what it gets as a plain package. Both take their values from the workbook
 * part through ReadFileSharing. Loading and saving collect the archive's warnings in a local list
 * and pass them to the progress object after the archive has finished.
 */
#include "openxml/xlsx/TblXFilter.h"

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "formats/storage/ProtectionUtil.h"
#include "foundation/base/CsException.h"

#include <cstring>
#include <memory>

namespace ORX { namespace XlsXFilter {

namespace {

struct Extension
{
    const char* text;
    XlsxKind kind;
};

// Extensions stand without the dot; KindOfPath compares them regardless of case.
const Extension kExtensions[] = {
    {"xlsx", XlsxKind::Workbook},      {"xltx", XlsxKind::Template}, {"xlsm", XlsxKind::MacroWorkbook},
    {"xltm", XlsxKind::MacroTemplate}, {"xlam", XlsxKind::AddIn},
};

// The value of attribute on the first fileSharing element of the workbook
// part, up to four units; false when there is none (or it is longer).
bool ReadFileSharing(FILE* file, const char16_t* attribute, unsigned short (&value)[5], int& count)
{
    ORX::OfficeOpenXML::MsXmlArchive package;
    std::fseek(file, 0, SEEK_SET);
    package.InitReading(file);
    // The part's name is looked up in the package rather than assumed, then handed to the
    // attribute reader.
    const zvstring part = XlsXArchive::LocateWorkbookPart(package);
    static const char16_t element[] = u"fileSharing";
    // Goes in as the limit and comes back as the length read; callers judge the value by it.
    count = 4;
    std::fseek(file, 0, SEEK_SET);
    const int r = BASE::ProtectionUtil::ReadXmlAttributeL(file, part, reinterpret_cast<const unsigned short*>(element),
                                                          reinterpret_cast<const unsigned short*>(attribute), value,
                                                          count);
    // Rewinds after a failed read too, so the next reader starts at the beginning.
    std::fseek(file, 0, SEEK_SET);
    return r == 0;
}

} // namespace

// Reaches only the two workbook kinds; templates and add-ins need the constructor that takes a
// kind.
TblXFilter::TblXFilter(bool macroEnabled) : m_kind(macroEnabled ? XlsxKind::MacroWorkbook : XlsxKind::Workbook)
{
}

bool TblXFilter::KindOfPath(const char* path, XlsxKind& kind)
{
    // The last dot decides: "a.b.XLSX" gives "XLSX" and so Workbook. A null path or one without a
    // dot gives false, and kind stays as it was.
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    if (!dot)
        return false;
    for (const Extension& e : kExtensions)
        if (BASE::stricmp(dot + 1, e.text) == 0)
        {
            kind = e.kind;
            return true;
        }
    return false;
}

bool TblXFilter::isFileSupported(const char* path, bool& macroEnabled)
{
    if (!BASE::IsPackageFile(path))
        return false;
    // Cleared before the extension is looked up, so an unknown extension leaves it false.
    macroEnabled = false;
    XlsxKind kind;
    if (!KindOfPath(path, kind))
        return false;
    macroEnabled = IsMacroEnabled(kind);
    return true;
}

void TBLProgressAdapter::updateProgress(double fraction)
{
    // Drops steps that are too small and any step backwards. After 0.5, a 0.5004 is ignored and
    // leaves m_last alone, so small steps add up until one passes.
    if (fraction < m_last + 0.001)
        return;
    m_last = fraction;
    // The cast cuts off the decimals: 0.258 is reported as 25.
    m_progress.Update(static_cast<unsigned int>(fraction * 100));
}

void TblXFilter::LoadFile(FILE* file, ORX::TB_Engine::CWorkbook& workbook, iTblFilterProgress& progress)
{
    // Declared before the archive, which works through it, so it is destroyed after the archive.
    TBLProgressAdapter adapter(progress);
    std::unique_ptr<XlsXArchive> archive(new XlsXArchive(workbook, adapter));
    std::vector<zvstring> warnings;
    archive->SetWarnings(&warnings);
    std::fseek(file, 0, SEEK_SET);
    archive->Read(file);
    for (const zvstring& warning : warnings)
        progress.Warn(warning);
    // Reports the end explicitly, since the adapter may have dropped the last small step.
    progress.Update(100);
}

void TblXFilter::WriteFile(FILE* output, FILE* source, const ORX::TB_Engine::CWorkbook& workbook,
                           iTblFilterProgress& progress)
{
    TBLProgressAdapter adapter(progress);
    // The archive reads and writes the workbook's parts; a save changes no
    // data of the workbook.
    std::unique_ptr<XlsXArchive> archive(
        new XlsXArchive(const_cast<ORX::TB_Engine::CWorkbook&>(workbook), adapter));
    // What the save leaves out is told once the package is written.
    std::vector<zvstring> warnings;
    archive->SetWarnings(&warnings);
    // The source is optional; the overload without one passes null.
    if (source)
        std::fseek(source, 0, SEEK_SET);
    archive->Write(output, source, m_kind);
    for (const zvstring& warning : warnings)
        progress.Warn(warning);
}

void TblXFilter::WriteFile(FILE* output, const ORX::TB_Engine::CWorkbook& workbook, iTblFilterProgress& progress)
{
    WriteFile(output, nullptr, workbook, progress);
}

int TblXFilter::CheckRestrictions(FILE** file, bool& writeReserved, bool& readOnlyRecommended)
{
    // Both flags are cleared first, so an early return leaves them false.
    writeReserved = false;
    readOnlyRecommended = false;
    if (!file || !*file)
        throw CsException(1003);
    // A package inside an encrypted compound file is decrypted in place; an
    // encryption this reader cannot open (agile among them) is -46, never a
    // password that is missing.
    if (const int r = BASE::OpenPackageForReading(file, OpenPassword()))
        return r;
    unsigned short value[5] = {};
    int count = 0;
    // The attribute's presence is enough here; ModifyAllowed compares its value.
    if (ReadFileSharing(*file, u"reservationPassword", value, count))
        writeReserved = true;
    // The schema's booleans: "1" or "true".
    if (ReadFileSharing(*file, u"readOnlyRecommended", value, count) && count > 0)
        readOnlyRecommended = value[0] == '1' || (count == 4 && value[0] == 't' && value[1] == 'r' &&
                                                  value[2] == 'u' && value[3] == 'e');
    return 0;
}

bool TblXFilter::ModifyAllowed(FILE* file, const ORX::zvstring& password)
{
    unsigned short value[5] = {};
    int count = 0;
    if (!ReadFileSharing(file, u"reservationPassword", value, count) || count != 4)
        return true;
    char digits[8];
    // The mask keeps 16 bits, so the text always has four digits: a hash of 0x1AB becomes "01AB".
    std::snprintf(digits, sizeof digits, "%04X",
                  static_cast<unsigned int>(BASE::ProtectionUtil::CalculateMsHash(password)) & 0xFFFFu);
    for (int i = 0; i < 4; ++i)
    {
        unsigned short c = value[i];
        // The stored digits may be lower case while %X writes upper case, so 'c' becomes 'C'
        // before the comparison.
        if (c >= 'a' && c <= 'f')
            c = static_cast<unsigned short>(c - 'a' + 'A');
        if (c != static_cast<unsigned char>(digits[i]))
            return false;
    }
    return true;
}

} } // namespace ORX::XlsXFilter
