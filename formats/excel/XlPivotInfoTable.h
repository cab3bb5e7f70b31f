#pragma once
// Pivot caches of the workbook globals: one block of records per cache,
// opened by SXIDSTM, describing where the cache's data comes from. The
// records are kept so that a workbook is written back with them; nothing
// here computes a pivot table.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlParamQry;
class XlString;

// One cache block: its records in stream order (owned).
class XlPivotInfo : public XlCollection
{
public:
    XlPivotInfo() {}
    ~XlPivotInfo() override {}
};

// Every cache block of the workbook in order.
class XlPivotInfoTable : public XlObject
{
public:
    XlPivotInfoTable() : infos(10) {}
    ~XlPivotInfoTable() override;

    void clear();
    // Owns the block; null throws 1003.
    void append(XlPivotInfo* info);
    // Past the count throws 1005.
    XlPivotInfo* at(unsigned long i) const;

    ChVector<XlPivotInfo*> infos;

private:
    XlPivotInfoTable(const XlPivotInfoTable&) = delete;
    XlPivotInfoTable& operator=(const XlPivotInfoTable&) = delete;
};

// SXIDSTM (0x00D5): opens a cache block.
class XlSxIDStm : public XlRecord
{
public:
    explicit XlSxIDStm(XlHeader& h) : XlRecord(h), streamId(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    int16_t streamId;
};

// SXVS (0x00E3): the kind of source.
class XlSxVs : public XlRecord
{
public:
    explicit XlSxVs(XlHeader& h) : XlRecord(h), sourceType(1) {}
    bool accept(XlDataModelVisitor& visitor) override;
    uint16_t sourceType;
};

// SXDB (0x00C6): the cache description.
class XlSxDB : public XlRecord
{
public:
    explicit XlSxDB(XlHeader& h)
        : XlRecord(h), recordCount(0), streamId(0), flags(0), fieldCount(0), baseFieldCount(0),
          sourceFieldCount(0), dataType(1), nameLength(0), whoString(nullptr)
    {
    }
    ~XlSxDB() override;
    bool accept(XlDataModelVisitor& visitor) override;
    // Raw bytes of the last user who refreshed the cache; owned.
    void setWhoString(XlString* s);

    uint32_t recordCount;
    int16_t streamId;
    uint8_t flags; // six flags, bits 0-5
    uint16_t fieldCount;
    uint16_t baseFieldCount;
    uint16_t sourceFieldCount;
    int32_t dataType;
    uint16_t nameLength;
    XlString* whoString;

private:
    XlSxDB(const XlSxDB&) = delete;
    XlSxDB& operator=(const XlSxDB&) = delete;
};

// SXDBEX (0x0122).
class XlSxDBEx : public XlRecord
{
public:
    explicit XlSxDBEx(XlHeader& h) : XlRecord(h), lastRefresh(0), calculatedFieldCount(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    double lastRefresh;
    int32_t calculatedFieldCount;
};

// SXFDBTYPE (0x01BB).
class XlSxFDBType : public XlRecord
{
public:
    explicit XlSxFDBType(XlHeader& h) : XlRecord(h), sqlType(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    int16_t sqlType;
};

// SXTBL (0x00D0): a multiple-consolidation source.
class XlSxTbl : public XlRecord
{
public:
    explicit XlSxTbl(XlHeader& h) : XlRecord(h), rangeCount(0), pageFieldCount(0), flag0(0), flag15(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    uint16_t rangeCount;
    uint16_t pageFieldCount;
    uint8_t flag0;
    uint8_t flag15;
};

// SXTBRGIITM (0x00D1).
class XlSxTbRgiItm : public XlRecord
{
public:
    explicit XlSxTbRgiItm(XlHeader& h) : XlRecord(h), value(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    uint16_t value;
};

// SXTBPG (0x00D2): page item indices.
class XlSxTbPg : public XlRecord
{
public:
    explicit XlSxTbPg(XlHeader& h) : XlRecord(h), indices(nullptr), count(0) {}
    ~XlSxTbPg() override { setPageItemIndices(nullptr, 0); }
    bool accept(XlDataModelVisitor& visitor) override;
    // Takes the array (array new); frees the previous one.
    void setPageItemIndices(unsigned short* p, unsigned short n);
    // No array: 1003; past the count: 1005.
    unsigned short getPageItemIndex(unsigned short i) const;

    unsigned short* indices;
    uint16_t count;

private:
    XlSxTbPg(const XlSxTbPg&) = delete;
    XlSxTbPg& operator=(const XlSxTbPg&) = delete;
};

// SXSTRING (0x00CD): one piece of a query, connection or SQL text.
class XlSxString : public XlRecord
{
public:
    explicit XlSxString(XlHeader& h) : XlRecord(h), string(nullptr) {}
    ~XlSxString() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void setString(XlString* s);
    XlString* string;

private:
    XlSxString(const XlSxString&) = delete;
    XlSxString& operator=(const XlSxString&) = delete;
};

// SXEXT (0x00DC): the external query of a cache. The string pieces and
// parameters it counts follow it as records of their own; reading takes
// them in and the body length then spans them, writing writes them after
// its 12 bytes.
class XlSxExt : public XlRecord
{
public:
    explicit XlSxExt(XlHeader& h);
    ~XlSxExt() override;
    bool accept(XlDataModelVisitor& visitor) override;

    // Null throws 1003.
    void appendQuery(XlSxString* s);
    void appendODBC(XlSxString* s);
    void appendWebPost(XlSxString* s);
    void appendSQL(XlSxString* s);
    void appendParam(XlParamQry* p);
    // Past the count throws 1005.
    XlSxString* getQuery(unsigned long i);
    XlSxString* getODBC(unsigned long i);
    XlSxString* getWebPost(unsigned long i);
    XlSxString* getSQL(unsigned long i);
    XlParamQry* getParam(unsigned long i);
    void clearQueries();
    void clearODBCs();
    void clearWebPosts();
    void clearSQLs();
    void clearParams();

    // Bits 0-2 of the flags word, normalised on reading.
    uint32_t sourceType;
    // Bits 3-8 of the flags word.
    uint8_t flags[6];
    ChVector<XlSxString*> queries;
    ChVector<XlSxString*> odbc;
    ChVector<XlSxString*> webPosts;
    ChVector<XlParamQry*> params;
    ChVector<XlSxString*> sql;

private:
    XlSxExt(const XlSxExt&) = delete;
    XlSxExt& operator=(const XlSxExt&) = delete;
};
