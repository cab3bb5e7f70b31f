#pragma once
// Opening a workbook for the spreadsheet verbs (sheet-cells, sheet-render,
// sheet-edit) as the spreadsheet editor does: the filter chosen by content,
// the open password checked, then the load. Each failure prints one line.
#include "engines/spreadsheet/workbook/iTblFilter.h"

#include <memory>
#include <string>

namespace ORX {
namespace TB_App {
class TabulorDocument;
}
} // namespace ORX

namespace zelvane {

class VerbPassword;

// The load's warnings, each printed as "zelvane: PATH: MESSAGE".
class SheetVerbProgress : public ORX::TB_Engine::iTblFilter::iTblFilterProgress
{
public:
    explicit SheetVerbProgress(const std::string& path) : m_path(path) {}
    void Update(unsigned int) override {}
    void Warn(const ORX::zvstring& message) override;

private:
    std::string m_path;
};

// Opens PATH into DOCUMENT and loads it. A workbook with an open password
// takes PASSWORD's text (wiped after use); with no PASSWORD at all such a
// workbook is refused. Returns 0, or the exit status after printing why.
int openSheetWorkbook(const std::string& path, const VerbPassword* password,
                      std::unique_ptr<ORX::TB_App::TabulorDocument>& document);

// "--sheet N": N from 0 to 65535 into INDEX; prints why and returns false
// for anything else.
bool parseSheetNumber(const std::string& text, int& index);

} // namespace zelvane
