#pragma once
// The spreadsheet engine's filter for SpreadsheetML packages: workbooks
// (.xlsx), templates (.xltx), macro-enabled workbooks and templates (.xlsm,
// .xltm) and add-ins (.xlam), plain or encrypted.
#include "engines/spreadsheet/workbook/iTblFilter.h"
#include "foundation/engine/ProgressDivisor.h"
#include "openxml/xlsx/XlsXArchive.h"

namespace ORX { namespace XlsXFilter {

class TblXFilter : public ORX::TB_Engine::iTblFilter
{
public:
    // Saves write the kind's workbook content type; a macro project
    // survives a save only into a macro-enabled kind.
    explicit TblXFilter(bool macroEnabled);
    explicit TblXFilter(XlsxKind kind) : m_kind(kind) {}
    ~TblXFilter() override {}

    static TblXFilter* NewXlsxL() { return new TblXFilter(false); }
    static TblXFilter* NewXlsmL() { return new TblXFilter(true); }

    // Whether the file at path is for this filter: a zip package, or a
    // compound file holding an encrypted package, named with one of the
    // extensions xlsx, xltx, xlsm, xltm, xlam (any letter case). macroEnabled
    // tells which (the last three).
    static bool isFileSupported(const char* path, bool& macroEnabled);
    // The kind an extension (after the last ".", any letter case) names;
    // false when it names none.
    static bool KindOfPath(const char* path, XlsxKind& kind);

    void LoadFile(FILE* file, ORX::TB_Engine::CWorkbook& workbook, iTblFilterProgress& progress) override;
    void WriteFile(FILE* output, FILE* source, const ORX::TB_Engine::CWorkbook& workbook,
                   iTblFilterProgress& progress) override;
    void WriteFile(FILE* output, const ORX::TB_Engine::CWorkbook& workbook, iTblFilterProgress& progress) override;
    // Decrypts an encrypted package into a new file that replaces *file
    // (with the open password, or the format's fixed one when none is set),
    // then reports the file-sharing flags of the workbook part. -1 a
    // password is needed, -2 it is wrong, other negative values: the
    // decryption's failure.
    int CheckRestrictions(FILE** file, bool& writeReserved, bool& readOnlyRecommended) override;
    // True when the workbook part reserves no writing, or password's
    // verifier matches the one it stores.
    bool ModifyAllowed(FILE* file, const ORX::zvstring& password) override;

    XlsxKind Kind() const { return m_kind; }

private:
    XlsxKind m_kind;
};

// Forwards the package's fractions to the document's progress as
// percentages, only when they have grown by a thousandth or more.
class TBLProgressAdapter : public ORX::ProgressUpdater
{
public:
    explicit TBLProgressAdapter(ORX::TB_Engine::iTblFilter::iTblFilterProgress& progress) : m_progress(progress) {}
    void updateProgress(double fraction) override;

private:
    ORX::TB_Engine::iTblFilter::iTblFilterProgress& m_progress;
    double m_last = 0;
};

} } // namespace ORX::XlsXFilter
