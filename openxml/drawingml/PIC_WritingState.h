#pragma once
// The base of the writers of the DrawingML picture namespace: elements with
// the prefix "pic".
#include "foundation/xml/BindingTableWriter.h"

namespace DML { namespace Picture {

class PIC_WritingState : public ::ORX::OfficeOpenXML::BindingTableWriter
{
protected:
    PIC_WritingState();
};

} } // namespace DML::Picture
