#pragma once
// The base of the writers of the WordprocessingML main namespace: elements
// with the prefix "w".
#include "foundation/xml/BindingTableWriter.h"

namespace ZavO { namespace WML {

// The name code of an ASCII name (a prefix, a namespace), its text recorded
// so that the writers can spell it.
unsigned int RecordedCode(const char* ascii);

class WML_WritingState : public ::ORX::OfficeOpenXML::BindingTableWriter
{
protected:
    WML_WritingState();
};

} } // namespace ZavO::WML
