#pragma once
// Records kept only to be written back: publish and subscribe (PUB, SUB,
// EDG), the printer name (LPR), a note's sound (SOUND), the macro project
// marker (OBPROJ) and the visible range of an embedded workbook (OLESIZE).
#include <cstdint>

#include "formats/excel/XlRecord.h"

class XlRef;
class XlSec;
class XlString;

class XlPub : public XlRecord
{
public:
    explicit XlPub(XlHeader& header)
        : XlRecord(header), flag0(0), flag1(0), publishedArea(nullptr), section(nullptr), aliasLength(0), alias(nullptr)
    {
    }
    ~XlPub() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setPublishedArea(XlRef* r);
    void setSection(XlSec* s);
    // Frees the old bytes; the length is set apart.
    void setAlias(unsigned char* p);

    uint8_t flag0;
    uint8_t flag1;
    XlRef* publishedArea;
    XlSec* section;
    uint16_t aliasLength;
    unsigned char* alias;

private:
    XlPub(const XlPub&) = delete;
    XlPub& operator=(const XlPub&) = delete;
};

class XlSub : public XlRecord
{
public:
    explicit XlSub(XlHeader& header)
        : XlRecord(header), subscribedArea(nullptr), section(nullptr), alias(nullptr), value1(0), value2(0), flag(0),
          aliasLength(0), publisherPath(nullptr)
    {
    }
    ~XlSub() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setSubscribedArea(XlRef* r);
    void setSection(XlSec* s);
    void setPubPath(XlString* s);
    void setAlias(unsigned char* p);

    XlRef* subscribedArea;
    XlSec* section;
    unsigned char* alias;
    int16_t value1;
    int16_t value2;
    uint8_t flag;
    int16_t aliasLength;
    XlString* publisherPath;

private:
    XlSub(const XlSub&) = delete;
    XlSub& operator=(const XlSub&) = delete;
};

class XlEdg : public XlRecord
{
public:
    explicit XlEdg(XlHeader& header) : XlRecord(header), value1(0), value2(0) {}
    ~XlEdg() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint32_t value1;
    uint16_t value2;
};

class XlLpr : public XlRecord
{
public:
    explicit XlLpr(XlHeader& header) : XlRecord(header), flags{}, values{}, printerName(nullptr) {}
    ~XlLpr() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setPrinterStr(XlString* s);

    uint8_t flags[3];
    int16_t values[5];
    XlString* printerName;

private:
    XlLpr(const XlLpr&) = delete;
    XlLpr& operator=(const XlLpr&) = delete;
};

class XlSound : public XlRecord
{
public:
    explicit XlSound(XlHeader& header) : XlRecord(header), format(0x4257), value(1), soundLength(0), soundData(nullptr) {}
    ~XlSound() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setSoundData(unsigned char* p, unsigned long n);

    int32_t format;
    uint32_t value;
    uint32_t soundLength;
    unsigned char* soundData;

private:
    XlSound(const XlSound&) = delete;
    XlSound& operator=(const XlSound&) = delete;
};

class XlObjProj : public XlRecord
{
public:
    XlObjProj() : XlRecord(0x00D3, 0, 9), projectLength(0), project(nullptr) {}
    explicit XlObjProj(XlHeader& header) : XlRecord(header), projectLength(0), project(nullptr) {}
    ~XlObjProj() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setVbProj(unsigned char* p, unsigned short n);

    uint16_t projectLength;
    unsigned char* project;

private:
    XlObjProj(const XlObjProj&) = delete;
    XlObjProj& operator=(const XlObjProj&) = delete;
};

class XlOleSize : public XlRecord
{
public:
    explicit XlOleSize(XlHeader& header) : XlRecord(header), oleArea(nullptr) {}
    ~XlOleSize() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setOleArea(XlRef* r);

    XlRef* oleArea;

private:
    XlOleSize(const XlOleSize&) = delete;
    XlOleSize& operator=(const XlOleSize&) = delete;
};
