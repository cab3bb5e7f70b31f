#pragma once
// The base of the writers of the Word extensions of VML: the borders of a
// VML shape, with the prefix "w10".
#include "foundation/xml/BindingTableWriter.h"

namespace ZavO { namespace W10 {

class W10_WritingState : public ::ORX::OfficeOpenXML::BindingTableWriter
{
protected:
    W10_WritingState();
};

} } // namespace ZavO::W10
