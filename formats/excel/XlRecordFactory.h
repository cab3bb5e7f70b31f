#pragma once
// Turns a record header into an empty record object of the class bound to
// its id. Ids without a class, and ids whose class is not built yet, give an
// XlGenericRecord, so their bytes travel unchanged.
#include <cstdint>

class XlHeader;
class XlRecord;

struct XlRecordFactoryEntry
{
    uint16_t id;
    const char* className;
    const char* recordName;
};

class XlRecordFactory
{
public:
    // A new record for the header's id (never null; the caller owns it).
    static XlRecord* createRecord(XlHeader& header);
    // Stream kind 2 is the revision log of a shared workbook, with its own
    // table; any other kind is the workbook stream.
    static XlRecord* createRecord(XlHeader& header, unsigned short kind);

    // The class the id table binds the id to, or null when the id is not in
    // the table of that stream kind.
    static const char* tableClassName(short id, unsigned short kind = 0);
    // The class createRecord makes for the id.
    static const char* createdClassName(short id, unsigned short kind = 0);
    // Whether the class bound to the id is built (and so made for it).
    static bool isSwitchedOn(short id, unsigned short kind = 0);

    // The tables themselves, in id order.
    static const XlRecordFactoryEntry* mainTable(unsigned* count);
    static const XlRecordFactoryEntry* revisionTable(unsigned* count);
};
