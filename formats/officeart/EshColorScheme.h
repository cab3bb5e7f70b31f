#pragma once
#include <cstdint>

#include "formats/officeart/EshColor.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/geometry/CsColour.h"

// The colour scheme of the document that hosts a drawing (for a presentation,
// the slide's scheme). Scheme colour references of the drawing are indices
// into it; which index plays which role is the host's business.
class EshHostColorScheme : public ChAutoPointable
{
public:
    // The colour at this index, or null when the scheme has none there.
    virtual const CsColour* getSchemeColor(uint16_t index) const = 0;
    // A new copy owned by the caller.
    virtual EshHostColorScheme* clone() const = 0;
};

// The fixed system colours that system colour references resolve to.
class EshSystemColorScheme : public ChAutoPointable
{
public:
    // An opaque colour for every index; indices without a colour of their own
    // give the neutral face colour.
    virtual CsColour getSchemeColor(EshSystemColorIndexEnums index) const;
};

// The scheme a renderer resolves colours against: an owned host scheme and
// an owned system scheme, each absent until set.
class EshColorScheme : public ChAutoPointable
{
public:
    EshColorScheme();
    ~EshColorScheme() override;
    EshColorScheme(const EshColorScheme&) = delete;
    EshColorScheme& operator=(const EshColorScheme&) = delete;

    // Keeps a clone of the scheme in place of the current one.
    void setHostScheme(const EshHostColorScheme& scheme);
    // Takes ownership of the scheme in place of the current one.
    void takeSystemScheme(EshSystemColorScheme* scheme);

    const EshHostColorScheme* getHostScheme() const { return m_host; }
    const EshSystemColorScheme* getSystemScheme() const { return m_system; }

    // CsException 7014 when no host scheme is set, 1005 when the host scheme
    // has no colour at the index (an index from a file may be anything).
    const CsColour& getHostSchemeColor(uint16_t index) const;
    // CsException 7014 when no system scheme is set.
    CsColour getSystemSchemeColor(EshSystemColorIndexEnums index) const;

private:
    EshHostColorScheme* m_host;
    EshSystemColorScheme* m_system;
};
