#pragma once
// The spreadsheet engine's filter for Excel 97-2003 binary workbooks (.xls,
// .xlt): the protection questions asked before a load, and the load of a
// workbook into an engine workbook.
#include "engines/spreadsheet/workbook/iTblFilter.h"

#include <cstdint>
#include <utility>
#include <vector>

class CsString;
class OcText;
class XlString;

namespace ORX {
namespace XlsFilter {

class TblFilter : public ORX::TB_Engine::iTblFilter
{
public:
    TblFilter() {}
    ~TblFilter() override {}

    void LoadFile(FILE* file, ORX::TB_Engine::CWorkbook& workbook, iTblFilterProgress& progress) override;
    // Saving as BIFF8, carrying from source (the file loaded) what the
    // engine does not model; the output is never encrypted.
    void WriteFile(FILE* output, FILE* source, const ORX::TB_Engine::CWorkbook& workbook,
                   iTblFilterProgress& progress) override;
    void WriteFile(FILE* output, const ORX::TB_Engine::CWorkbook& workbook, iTblFilterProgress& progress) override;
    // With no password given and an encrypted file, the password the
    // format fixes is tried and, when it opens the file, kept.
    int CheckRestrictions(FILE** file, bool& writeReserved, bool& readOnlyRecommended) override;
    // False when the file does not open with the open password.
    bool ModifyAllowed(FILE* file, const ORX::zvstring& password) override;

private:
    // What the load's scan of each sheet passed over in the file loaded, and
    // that file as it was then (device, inode, size, change and modification
    // times): a save whose source is still that file passes over the same
    // runs without reading them again.
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> m_loadedRuns;
    std::vector<int64_t> m_loadedFile;
};

// Fills the workbook (new, with one worksheet) from the workbook in file.
// The password is UTF-16, zero-terminated, or null. -46 when the reader
// cannot start; reader and engine failures pass through.
// cellRuns, when given, gets the cell-table runs the scan of each sheet
// passed over (see XlBinaryReader::cellTableRuns), by sheet index.
void ReadFileContents(FILE* file, const unsigned short* password, ORX::TB_Engine::CWorkbook& workbook,
                      ORX::TB_Engine::iTblFilter::iTblFilterProgress& progress,
                      std::vector<std::vector<std::pair<uint32_t, uint32_t>>>* cellRuns = nullptr);

// A new text that is not a shared-string reference: 8-bit when every unit
// is below 256, else UTF-16.
XlString* CreateNonReferenceXlStringFromUnicodeBuffer(const unsigned short* text, unsigned int length);
XlString* CreateNonReferenceXlStringFromCsString(const CsString& text);
void CreateCsStringFromOcText(const OcText& text, CsString& out);
void CreateCsStringFromXlString(const XlString& text, CsString& out);

// The progress of a load's sheet phase: each sheet has an equal share of
// what is left after start; within a sheet one point at its 5th, 15th,
// 25th ... row block, never past the sheet's end.
class SheetProgressUpdateHelper
{
public:
    SheetProgressUpdateHelper(ORX::TB_Engine::iTblFilter::iTblFilterProgress& progress, unsigned start,
                              unsigned sheetCount);
    void FinishedRow();
    void FinishedSheet();
    // Reports the current value again (a sign of life within a block).
    void Report();
    unsigned Current() const { return m_current; }

private:
    ORX::TB_Engine::iTblFilter::iTblFilterProgress& m_progress;
    unsigned m_current;
    unsigned m_sheetCount;
    unsigned m_sheetsDone;
    unsigned m_blocks;
    unsigned m_step;
    unsigned m_share;
};

} // namespace XlsFilter
} // namespace ORX
