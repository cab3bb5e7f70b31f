#pragma once
#include "formats/common/OcWriter.h"

class EshRoot;
class OcBinaryData;

// The interface of a .ppt writer: the common records, the records of the
// document stream in stream order, the roots that start a drawing or the
// pictures, and the payloads of the atoms that carry one.
class PptWriter : public OcWriter
{
public:
    virtual ~PptWriter() = default;
    virtual void write(EshRoot& root) = 0;
    virtual void write(OcBinaryData& data) = 0;
    virtual void endContainer() = 0;
    virtual void endAtom() = 0;
    using OcWriter::write;
};
