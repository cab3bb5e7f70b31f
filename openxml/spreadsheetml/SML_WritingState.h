#pragma once
// The base of every SpreadsheetML writer: elements without a prefix in the
// SpreadsheetML main namespace, declared as the default namespace by the
// document element of a part.
#include "foundation/xml/BindingTableWriter.h"

namespace XlsX { namespace SML {

class SML_WritingState : public ::ORX::OfficeOpenXML::BindingTableWriter
{
public:
    // Records the text of the SpreadsheetML main namespace once, so that its
    // name code can be spelled on writing.
    static void RecordNames();

protected:
    SML_WritingState();
};

} } // namespace XlsX::SML
