/*
 * Moves Word client records between a stream and the shape, group or background that owns them. On
 * reading, a new record is filled first, then a dynamic_cast on the owner picks the field that
 * takes it over. On writing, the same kind of cast finds the record, and writeAtom is called only
 * if there is one. Both start methods run the base start first and then install a client record
 * visitor on the same stream.
 */
#include "formats/word/WrdEshReader.h"

#include "formats/officeart/EshParserVisitor.h"
#include "formats/word/WrdEshClientRecords.h"
#include "formats/word/WrdEshDataModelVisitor.h"
#include "formats/word/WrdEshShape.h"
#include "formats/word/WrdEshWriter.h"
#include "formats/officeart/EshRecordWriterVisitor.h"
#include "foundation/base/CsException.h"

#include <memory>

void WrdEshReader::start(SsrwOOStream* stream)
{
    EshBinaryReader::start(stream);
    checkStarted().takeClientVisitor(new WrdEshParserVisitor(stream));
}

// The record is read before the owner's type is tested, so a refused owner throws only afterwards,
// and the unique_ptr then deletes the record.
void WrdEshReader::readClientAnchor(EshContentBase& owner, const EshHeader& header)
{
    std::unique_ptr<WrdEshClientAnchor> record(new WrdEshClientAnchor());
    readRecordData(*record, header);
    if (WrdEshShape* shape = dynamic_cast<WrdEshShape*>(&owner)) {
        // A repeated anchor replaces the earlier one.
        delete shape->clientAnchor;
        shape->clientAnchor = record.release();
    } else if (WrdEshGroup* group = dynamic_cast<WrdEshGroup*>(&owner)) {
        delete group->clientAnchor;
        group->clientAnchor = record.release();
    } else {
        throw CsException(0);
    }
}

void WrdEshReader::readClientData(EshContentBase& owner, const EshHeader& header)
{
    std::unique_ptr<WrdEshClientData> record(new WrdEshClientData());
    readRecordData(*record, header);
    if (WrdEshShape* shape = dynamic_cast<WrdEshShape*>(&owner)) {
        delete shape->clientData;
        shape->clientData = record.release();
    } else if (WrdEshGroup* group = dynamic_cast<WrdEshGroup*>(&owner)) {
        delete group->clientData;
        group->clientData = record.release();
    } else if (WrdEshBackground* background = dynamic_cast<WrdEshBackground*>(&owner)) {
        // takeClientData deletes the record held before, so no delete is needed here.
        background->takeClientData(record.release());
    } else {
        throw CsException(0);
    }
}

void WrdEshReader::readClientTextBox(EshShape& owner, const EshHeader& header)
{
    std::unique_ptr<WrdEshClientTextBox> record(new WrdEshClientTextBox());
    readRecordData(*record, header);
    // A plain EshShape fails this cast; WrdEshObjectFactory makes shapes that pass it.
    WrdEshShape* shape = dynamic_cast<WrdEshShape*>(&owner);
    if (!shape)
        throw CsException(0);
    delete shape->clientTextBox;
    shape->clientTextBox = record.release();
}

void WrdEshWriter::start(SsrwOOStream* stream)
{
    EshBinaryWriter::start(stream);
    getRecordWriter()->takeClientVisitor(new WrdEshWriterVisitor(stream));
}

void WrdEshWriter::writeClientAnchor(EshContentBase& owner)
{
    WrdEshClientAnchor* anchor = nullptr;
    if (WrdEshShape* shape = dynamic_cast<WrdEshShape*>(&owner))
        anchor = shape->clientAnchor;
    else if (WrdEshGroup* group = dynamic_cast<WrdEshGroup*>(&owner))
        anchor = group->clientAnchor;
    else
        throw CsException(0);
    if (anchor)
        writeAtom(*anchor);
}

void WrdEshWriter::writeClientData(EshContentBase& owner)
{
    WrdEshClientData* data = nullptr;
    if (WrdEshShape* shape = dynamic_cast<WrdEshShape*>(&owner))
        data = shape->clientData;
    else if (WrdEshGroup* group = dynamic_cast<WrdEshGroup*>(&owner))
        data = group->clientData;
    else if (WrdEshBackground* background = dynamic_cast<WrdEshBackground*>(&owner))
        data = background->clientData;
    else
        throw CsException(0);
    if (data)
        writeAtom(*data);
}

// A shape of another type, or one without a text box, is skipped without an exception, unlike in
// the two methods above.
void WrdEshWriter::writeClientTextBox(EshShape& owner)
{
    WrdEshShape* shape = dynamic_cast<WrdEshShape*>(&owner);
    if (shape && shape->clientTextBox)
        writeAtom(*shape->clientTextBox);
}

bool WrdEshWriter::isChildShape()
{
    // With 2 containers open the shape is top-level; with 3 it is a child.
    return getOpenContainerCount() > 2;
}

bool WrdEshWriter::isChildGroup()
{
    // The limit is one higher than for shapes: 3 open containers still mean a top-level group, 4 a
    // child.
    return getOpenContainerCount() > 3;
}
