#pragma once
// Data validation of a sheet: DVAL (the list head) and one DV record per rule
// with its type, operator, messages, two formulas and the cells it covers.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlRef;
class XlString;

class XlDVal : public XlRecord
{
public:
    explicit XlDVal(XlHeader& header)
        : XlRecord(header), windowClosed(0), windowPinned(0), cached(0), left(0), top(0), dropDownId(0),
          ruleCount(0)
    {
    }
    ~XlDVal() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint8_t windowClosed; // bit 0
    uint8_t windowPinned; // bit 1
    uint8_t cached;       // bit 2
    int32_t left;
    int32_t top;
    int32_t dropDownId;
    uint32_t ruleCount; // DV records that follow
};

// Formula tokens with the 16-bit word stored beside their count. The body
// length is the token count plus 4.
class XlSxFmla : public XlRecord
{
public:
    explicit XlSxFmla(XlHeader& header) : XlRecord(header), reserved(0), size(0), tokens(nullptr) {}
    ~XlSxFmla() override;
    bool accept(XlDataModelVisitor& visitor) override;

    // A holder for n token bytes, its body length n + 4 computed unsigned.
    static XlSxFmla* make(uint16_t n);
    // Takes the bytes (array new); deletes the previous ones.
    void setFmla(unsigned char* p, uint16_t n);

    uint16_t reserved;
    uint16_t size;
    unsigned char* tokens;

private:
    XlSxFmla(const XlSxFmla&) = delete;
    XlSxFmla& operator=(const XlSxFmla&) = delete;
};

class XlDV : public XlRecord
{
public:
    explicit XlDV(XlHeader& header)
        : XlRecord(header), valueType(0), errorStyle(0), listInFormula(0), allowBlank(0), suppressDropDown(0),
          imeMode(0), showInputMessage(0), showErrorMessage(0), comparison(0), promptTitle(nullptr),
          errorTitle(nullptr), prompt(nullptr), error(nullptr), minFormula(nullptr), maxFormula(nullptr),
          ranges(10)
    {
    }
    ~XlDV() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setPromptTitle(XlString* s);
    void setErrorTitle(XlString* s);
    void setPrompt(XlString* s);
    void setError(XlString* s);
    void setMinFmla(XlSxFmla* f);
    void setMaxFmla(XlSxFmla* f);
    // Null throws 1003; past the count 1005.
    void appendRef(XlRef* r);
    XlRef* getRef(unsigned long i);
    void clearRefs();

    uint32_t valueType;  // bits 0-3
    uint32_t errorStyle; // bits 4-6
    uint8_t listInFormula;
    uint8_t allowBlank;
    uint8_t suppressDropDown;
    uint8_t imeMode; // bits 10-17
    uint8_t showInputMessage;
    uint8_t showErrorMessage;
    uint32_t comparison; // bits 20-23 plus one
    XlString* promptTitle;
    XlString* errorTitle;
    XlString* prompt;
    XlString* error;
    XlSxFmla* minFormula;
    XlSxFmla* maxFormula;
    ChVector<XlRef*> ranges;

private:
    XlDV(const XlDV&) = delete;
    XlDV& operator=(const XlDV&) = delete;
};

// The DVAL and, in the collection, its DV rules in order.
class XlDataValidityTable : public XlCollection
{
public:
    XlDataValidityTable() : list(nullptr) {}
    ~XlDataValidityTable() override { reset(); }

    void takeDataValidityList(XlDVal* d);
    void reset();

    XlDVal* list;

private:
    XlDataValidityTable(const XlDataValidityTable&) = delete;
    XlDataValidityTable& operator=(const XlDataValidityTable&) = delete;
};
