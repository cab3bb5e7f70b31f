#pragma once
#include <cstdint>

#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshContentData.h"
#include "formats/officeart/EshObject.h"

class CsColour;
class EshColorScheme;
class EshContentLocks;
class EshContentProperties;

// A drawing object made from a shape-like container: it owns that
// container's content data (property tables, shape record, bounds).
class EshContentBase : public EshObject
{
public:
    explicit EshContentBase(uint16_t kind) : EshObject(kind) {}
    ~EshContentBase() override;

    // Assigns the other object's content data to this one.
    virtual void copy(const EshContentBase& other);
    // Turns a colour reference into a colour: scheme and system colours from
    // the scheme (all four channels), RGB into red, green and blue (alpha
    // stays). CsException 1004 for any other kind, 7014 when the scheme
    // lacks the part asked for.
    virtual void resolveColor(CsColour& out, const EshColor& color, const EshColorScheme& scheme) const;

    // Merges the other object's tables into this one's (entries held here
    // win); the shape record and bounds stay.
    void merge(const EshContentBase& other);

    // Modifies red, green and blue (alpha stays) by the adjustment and its
    // parameter, each result limited to 0 to 255. CsException 1004 for a
    // type above 6.
    static void adjustColour(CsColour& colour, EshColorAdjustTypeEnums type, unsigned char param);

    EshContentData& getContentData() { return m_data; }
    const EshContentData& getContentData() const { return m_data; }

protected:
    EshContentBase(const EshContentBase&) = delete;
    EshContentBase& operator=(const EshContentBase&) = delete;

    EshContentData m_data;
};

// What groups and shapes offer besides their content: their content
// properties and locks.
class EshContent
{
public:
    virtual ~EshContent() {}

    virtual const EshContentProperties& getContentProperties() const = 0;
    virtual EshContentProperties& getContentPropertiesReference() = 0;
    virtual const EshContentLocks& getContentLocks() const = 0;
    virtual EshContentLocks& getContentLocksReference() = 0;
};

// Bounds the chain of property colours that refer to one another, so that
// a table whose colours refer to each other in a circle ends with
// CsException 1009 instead of recursing without end.
class EshColorChainGuard
{
public:
    enum : int { MaxDepth = 16 };

    explicit EshColorChainGuard(int& depth);
    ~EshColorChainGuard() { --m_depth; }
    EshColorChainGuard(const EshColorChainGuard&) = delete;
    EshColorChainGuard& operator=(const EshColorChainGuard&) = delete;

private:
    int& m_depth;
};
