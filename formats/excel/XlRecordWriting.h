#pragma once
// Writing steps the parts of the binary writer share.
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlWriterVisitor.h"

// Every record of a collection, in order.
inline void writeAll(XlCollection& records, XlWriterVisitor& visitor)
{
    for (uint32_t i = 0; i < records.records.count(); ++i)
        records.records.at(i)->accept(visitor);
}

// Starts a record whose length is known only once its body is written.
inline void beginSized(XlWriterVisitor& w, XlRecord& r)
{
    r.getHeader()->length = XlWriterVisitor::kMaxBody;
    w.beginWrite(r);
}
