#pragma once
// The change history of a shared workbook: the records of its "Revision
// Log" stream, read into record objects in stream order. The history is
// read only; nothing writes these records.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class SsrwOOStream;
class XlDXf;
class XlParserVisitor;
class XlRef;
class XlString;

// The 14-byte head that most revision records begin with.
class XlRevisionDataHeader
{
public:
    XlRevisionDataHeader() : size(0), revisionId(0), revisionType(255), flags(0), tabId(0) {}
    virtual ~XlRevisionDataHeader() {}

    int32_t size;
    int32_t revisionId;
    int32_t revisionType; // stored as a signed 16-bit value
    int16_t flags;
    int16_t tabId;
};

// Every revision record, in stream order (owned).
class XlChangeHistory : public XlObject
{
public:
    XlChangeHistory() : entries(10) {}
    ~XlChangeHistory() override { clear(); }

    // Null throws 1003.
    void appendChangeLogEntry(XlRecord* record);
    void clear();

    ChVector<XlRecord*> entries;

private:
    XlChangeHistory(const XlChangeHistory&) = delete;
    XlChangeHistory& operator=(const XlChangeHistory&) = delete;
};

// Reads a revision-log stream from its start into history (cleared first):
// every record up to EOF or the stream's end, made with the revision-log
// record table. The parser is switched to the stream and back.
void XlReadChangeHistory(XlParserVisitor& parser, SsrwOOStream& revisionLog, XlChangeHistory& history);

// A record whose whole body is kept as bytes.
class XlRevisionContentRecord : public XlRecord
{
public:
    explicit XlRevisionContentRecord(XlHeader& h) : XlRecord(h), content(nullptr), contentLength(0) {}
    ~XlRevisionContentRecord() override { takeEntryContent(nullptr, 0); }
    // Takes the bytes (array new); frees the previous ones.
    void takeEntryContent(unsigned char* p, unsigned long n);

    unsigned char* content;
    uint32_t contentLength;

private:
    XlRevisionContentRecord(const XlRevisionContentRecord&) = delete;
    XlRevisionContentRecord& operator=(const XlRevisionContentRecord&) = delete;
};

// A record that begins with the revision head.
class XlRevisionHeadedRecord : public XlRecord
{
public:
    explicit XlRevisionHeadedRecord(XlHeader& h) : XlRecord(h), dataHeader(nullptr) {}
    ~XlRevisionHeadedRecord() override { takeDataHeader(nullptr); }
    void takeDataHeader(XlRevisionDataHeader* d);

    XlRevisionDataHeader* dataHeader;

private:
    XlRevisionHeadedRecord(const XlRevisionHeadedRecord&) = delete;
    XlRevisionHeadedRecord& operator=(const XlRevisionHeadedRecord&) = delete;
};

// Frees a 16-byte GUID (array new) held in slot and holds p.
void xlTakeGuid(unsigned char*& slot, unsigned char* p);
// Deletes the text held in slot and holds s.
void xlTakeText(XlString*& slot, XlString* s);

#define ZV_XL_CONTENT_RECORD(Name)                                                                             \
    class Name : public XlRevisionContentRecord                                                                \
    {                                                                                                          \
    public:                                                                                                    \
        explicit Name(XlHeader& h) : XlRevisionContentRecord(h) {}                                             \
        bool accept(XlDataModelVisitor& visitor) override;                                                     \
    };

#define ZV_XL_BARE_REVISION(Name)                                                                              \
    class Name : public XlRecord                                                                               \
    {                                                                                                          \
    public:                                                                                                    \
        explicit Name(XlHeader& h) : XlRecord(h) {}                                                            \
        bool accept(XlDataModelVisitor& visitor) override;                                                     \
    };

// Any other record of the stream (its opening BOF among them).
ZV_XL_CONTENT_RECORD(XlRevisionLogEntry)
ZV_XL_CONTENT_RECORD(XlRevisionCopy)
ZV_XL_CONTENT_RECORD(XlRevisionFileLock)
ZV_XL_BARE_REVISION(XlRevisionMoveBegin)
ZV_XL_BARE_REVISION(XlRevisionMoveEnd)
ZV_XL_BARE_REVISION(XlRevisionInsertDeleteBegin)
ZV_XL_BARE_REVISION(XlRevisionInsertDeleteEnd)

// 0x0138: the head of one revision.
class XlRevisionHeader : public XlRevisionHeadedRecord
{
public:
    explicit XlRevisionHeader(XlHeader& h)
        : XlRevisionHeadedRecord(h), guid(nullptr), value1(0), userName(nullptr), value2(0), bytes{0, 0, 0, 0, 0, 0},
          value3(0)
    {
    }
    ~XlRevisionHeader() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void takeGuid(unsigned char* p) { xlTakeGuid(guid, p); }
    void takeUsername(XlString* s) { xlTakeText(userName, s); }

    unsigned char* guid;
    int16_t value1;
    XlString* userName;
    int16_t value2;
    uint8_t bytes[6];
    int16_t value3;
};

// 0x0196: the log's information.
class XlRevisionInfo : public XlRecord
{
public:
    explicit XlRevisionInfo(XlHeader& h)
        : XlRecord(h), value1(0), value2(0), guid(nullptr), guidRoot(nullptr), value3(0), value4(0), value5(0),
          value6(0)
    {
    }
    ~XlRevisionInfo() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void takeGuid(unsigned char* p) { xlTakeGuid(guid, p); }
    void takeGuidRoot(unsigned char* p) { xlTakeGuid(guidRoot, p); }

    int32_t value1;
    int16_t value2;
    unsigned char* guid;
    unsigned char* guidRoot;
    int32_t value3;
    int32_t value4;
    int16_t value5;
    int16_t value6;

private:
    XlRevisionInfo(const XlRevisionInfo&) = delete;
    XlRevisionInfo& operator=(const XlRevisionInfo&) = delete;
};

// 0x0194: the user who has the workbook open exclusively.
class XlRevisionExclusive : public XlRecord
{
public:
    explicit XlRevisionExclusive(XlHeader& h)
        : XlRecord(h), value1(0), value2(0), bytes{0, 0, 0, 0, 0, 0}, userName(nullptr)
    {
    }
    ~XlRevisionExclusive() override { takeUsername(nullptr); }
    bool accept(XlDataModelVisitor& visitor) override;
    void takeUsername(XlString* s) { xlTakeText(userName, s); }

    int32_t value1;
    int16_t value2;
    uint8_t bytes[6];
    XlString* userName;

private:
    XlRevisionExclusive(const XlRevisionExclusive&) = delete;
    XlRevisionExclusive& operator=(const XlRevisionExclusive&) = delete;
};

// 0x01AC: a user view changed.
class XlRevisionUserView : public XlRevisionHeadedRecord
{
public:
    explicit XlRevisionUserView(XlHeader& h) : XlRevisionHeadedRecord(h), guid(nullptr) {}
    ~XlRevisionUserView() override { takeGuid(nullptr); }
    bool accept(XlDataModelVisitor& visitor) override;
    void takeGuid(unsigned char* p) { xlTakeGuid(guid, p); }
    unsigned char* guid;
};

// 0x0152: a conflict resolved.
class XlRevisionConflict : public XlRevisionHeadedRecord
{
public:
    explicit XlRevisionConflict(XlHeader& h) : XlRevisionHeadedRecord(h) {}
    bool accept(XlDataModelVisitor& visitor) override;
};

// 0x013D: the sheet ids, read as the workbook's tab-id record.
class XlRevisionTabId : public XlRecord
{
public:
    explicit XlRevisionTabId(XlHeader& h) : XlRecord(h), ownsTable(1), count(0), table(nullptr) {}
    ~XlRevisionTabId() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void setTabIdTable(short* t, short n);

    uint8_t ownsTable;
    int16_t count;
    short* table;

private:
    XlRevisionTabId(const XlRevisionTabId&) = delete;
    XlRevisionTabId& operator=(const XlRevisionTabId&) = delete;
};

// 0x0136.
class XlRevisionVersionNumber : public XlRecord
{
public:
    explicit XlRevisionVersionNumber(XlHeader& h) : XlRecord(h), value(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    int16_t value;
};

// 0x013B: a changed cell with its old and new value and format.
class XlRevisionChangeCell : public XlRevisionHeadedRecord
{
public:
    explicit XlRevisionChangeCell(XlHeader& h)
        : XlRevisionHeadedRecord(h), valueFlags(0), row(0), column(0), oldValueLength(0), newFormula(nullptr),
          newFormulaLength(0), oldFormula(nullptr), oldFormulaLength(0), newText(nullptr), oldText(nullptr),
          newFormat(nullptr), oldFormat(nullptr), oldNumber(0), newNumber(0)
    {
    }
    ~XlRevisionChangeCell() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void takeNewText(XlString* s) { xlTakeText(newText, s); }
    void takeOldText(XlString* s) { xlTakeText(oldText, s); }
    void takeNewFormat(XlDXf* d);
    void takeOldFormat(XlDXf* d);
    void takeNewFormulaDefinition(unsigned char* p, unsigned short n);
    void takeOldFormulaDefinition(unsigned char* p, unsigned short n);

    // Bits 0-2 the new value's kind, 3-5 the old one's (1 number, 3 text,
    // 5 formula); bits 8/9 and 12/13 whether an old or new format follows.
    uint32_t valueFlags;
    uint16_t row;
    int16_t column;
    uint16_t oldValueLength;
    unsigned char* newFormula;
    uint16_t newFormulaLength;
    unsigned char* oldFormula;
    uint16_t oldFormulaLength;
    XlString* newText;
    XlString* oldText;
    XlDXf* newFormat;
    XlDXf* oldFormat;
    double oldNumber;
    double newNumber;
};

// 0x0137: rows or columns inserted or deleted.
class XlRevisionInsertDelete : public XlRevisionHeadedRecord
{
public:
    explicit XlRevisionInsertDelete(XlHeader& h) : XlRevisionHeadedRecord(h), options(0), ref(nullptr), value(0) {}
    ~XlRevisionInsertDelete() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void takeRef(XlRef* r);

    int16_t options;
    XlRef* ref;
    int32_t value;
};

// 0x0140: a range moved.
class XlRevisionMove : public XlRevisionHeadedRecord
{
public:
    explicit XlRevisionMove(XlHeader& h)
        : XlRevisionHeadedRecord(h), sourceRef(nullptr), destRef(nullptr), sourceTabIndex(0), value(0)
    {
    }
    ~XlRevisionMove() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void takeSourceRef(XlRef* r);
    void takeDestRef(XlRef* r);
    void setSourceTabIndex(unsigned short i) { sourceTabIndex = i; }

    XlRef* sourceRef;
    XlRef* destRef;
    uint16_t sourceTabIndex;
    int32_t value;
};

// 0x014A: a format applied to ranges.
class XlRevisionFormat : public XlRevisionHeadedRecord
{
public:
    explicit XlRevisionFormat(XlHeader& h)
        : XlRevisionHeadedRecord(h), options(0), rangeCount(0), ranges(nullptr), ownsRanges(1), format(nullptr)
    {
    }
    ~XlRevisionFormat() override;
    bool accept(XlDataModelVisitor& visitor) override;
    // Takes the array (array new of n ranges); frees the previous one.
    void takeRefTable(XlRef* r, unsigned short n);
    void takeDifferentialFormat(XlDXf* d);

    int16_t options;
    uint16_t rangeCount;
    XlRef* ranges;
    uint8_t ownsRanges;
    XlDXf* format;
};

// 0x014B: an auto-format applied.
class XlRevisionAutoFmt : public XlRevisionHeadedRecord
{
public:
    explicit XlRevisionAutoFmt(XlHeader& h) : XlRevisionHeadedRecord(h), ref(nullptr), value1(0), value2(0) {}
    ~XlRevisionAutoFmt() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void takeRef(XlRef* r);

    XlRef* ref;
    int16_t value1;
    int16_t value2;
};

// 0x014D: a shape inserted.
class XlRevisionInsertShape : public XlRevisionHeadedRecord
{
public:
    explicit XlRevisionInsertShape(XlHeader& h) : XlRevisionHeadedRecord(h), value(-1), text(nullptr) {}
    ~XlRevisionInsertShape() override { takeText(nullptr); }
    bool accept(XlDataModelVisitor& visitor) override;
    void takeText(XlString* s) { xlTakeText(text, s); }

    int32_t value;
    XlString* text;
};

// 0x014C: a shape deleted; laid out as an insertion.
class XlRevisionDeleteShape : public XlRevisionInsertShape
{
public:
    explicit XlRevisionDeleteShape(XlHeader& h) : XlRevisionInsertShape(h) {}
    bool accept(XlDataModelVisitor& visitor) override;
};

// 0x001C of the revision stream: a comment changed.
class XlRevisionNote : public XlRevisionHeadedRecord
{
public:
    explicit XlRevisionNote(XlHeader& h)
        : XlRevisionHeadedRecord(h), values{0, 0, 0, 0}, guid(nullptr), value5(0), value6(0), userName(nullptr),
          value7(0)
    {
    }
    ~XlRevisionNote() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void takeGuid(unsigned char* p) { xlTakeGuid(guid, p); }
    void takeUsername(XlString* s) { xlTakeText(userName, s); }

    int16_t values[4];
    unsigned char* guid;
    int32_t value5;
    int32_t value6;
    XlString* userName;
    int16_t value7;
};

// 0x013F: a sort, with the map of where each row or column went.
class XlRevisionSort : public XlRevisionHeadedRecord
{
public:
    explicit XlRevisionSort(XlHeader& h) : XlRevisionHeadedRecord(h), range(nullptr), value(0), mapCount(0), map(nullptr)
    {
    }
    ~XlRevisionSort() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void takeRange(XlRef* r);
    // Takes the map (array new); frees the previous one.
    void takeMap(int32_t* p, unsigned long n);

    XlRef* range;
    int16_t value;
    uint32_t mapCount;
    int32_t* map;
};

// 0x0153: a defined name changed.
class XlRevisionDefineName : public XlRevisionHeadedRecord
{
public:
    enum Text
    {
        kCustomMenu,
        kDescription,
        kHelpTopic,
        kStatus,
        kTextCount
    };

    explicit XlRevisionDefineName(XlHeader& h);
    ~XlRevisionDefineName() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void takeNameText(XlString* s) { xlTakeText(nameText, s); }
    void takeNewNameDefinition(unsigned char* p, unsigned short n);
    void takeOldNameDefinition(unsigned char* p, unsigned short n);
    void takeNewCustomMenuText(XlString* s) { xlTakeText(newTexts[kCustomMenu], s); }
    void takeNewDescriptionText(XlString* s) { xlTakeText(newTexts[kDescription], s); }
    void takeNewHelpTopicText(XlString* s) { xlTakeText(newTexts[kHelpTopic], s); }
    void takeNewStatusText(XlString* s) { xlTakeText(newTexts[kStatus], s); }
    void takeOldCustomMenuText(XlString* s) { xlTakeText(oldTexts[kCustomMenu], s); }
    void takeOldDescriptionText(XlString* s) { xlTakeText(oldTexts[kDescription], s); }
    void takeOldHelpTopicText(XlString* s) { xlTakeText(oldTexts[kHelpTopic], s); }
    void takeOldStatusText(XlString* s) { xlTakeText(oldTexts[kStatus], s); }

    uint16_t newDefinitionLength;
    uint32_t newFlags;
    uint16_t oldDefinitionLength;
    uint32_t oldFlags;
    XlString* nameText;
    XlString* newTexts[kTextCount];
    unsigned char* newDefinition;
    XlString* oldTexts[kTextCount];
    unsigned char* oldDefinition;
    bool builtIn;
    uint32_t builtInIndex;
};

// 0x013E: a sheet renamed.
class XlRevisionRenameSheet : public XlRevisionHeadedRecord
{
public:
    explicit XlRevisionRenameSheet(XlHeader& h) : XlRevisionHeadedRecord(h), newName(nullptr), oldName(nullptr) {}
    ~XlRevisionRenameSheet() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void takeNewName(XlString* s) { xlTakeText(newName, s); }
    void takeOldName(XlString* s) { xlTakeText(oldName, s); }

    XlString* newName;
    XlString* oldName;
};
