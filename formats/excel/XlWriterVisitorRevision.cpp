// The revision log and the lists are read only: their writer visits write
// nothing.
#include "formats/excel/XlChangeHistory.h"
#include "formats/excel/XlListTable.h"
#include "formats/excel/XlWriterVisitor.h"

// No header is touched and neither beginWrite nor endWrite is called, so not even an empty record
// appears in the stream, unlike XlTemplate, whose visit frames a body of length 0. The argument
// stays unnamed because nothing of it is read. The same holds for each XlRevision visit below.
bool XlWriterVisitor::visit(XlRevisionLogEntry&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionInfo&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionFileLock&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionExclusive&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionHeader&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionTabId&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionInsertDelete&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionChangeCell&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionFormat&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionMoveBegin&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionMove&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionMoveEnd&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionVersionNumber&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionSort&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionCopy&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionAutoFmt&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionInsertShape&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionDeleteShape&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionInsertDeleteBegin&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionInsertDeleteEnd&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionConflict&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionRenameSheet&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionDefineName&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionUserView&)
{
    return true;
}

bool XlWriterVisitor::visit(XlRevisionNote&)
{
    return true;
}

// Only readBytes is passed on, so a change to any other field of r does not alter what is written.
// This visit sets no header length and calls no beginWrite or endWrite itself: the bytes go to
// writeBytes just as they stand.
bool XlWriterVisitor::visit(XlList& r)
{
    // Written back as read; a list made in memory has nothing to give.
    writeBytes(r.readBytes.data(), r.readBytes.size());
    return true;
}
