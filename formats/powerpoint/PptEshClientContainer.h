#pragma once
#include <cstdint>

#include "foundation/containers/ChVector.h"

class EshHeader;

// The client part of a .ppt shape, group or background: copies of the
// headers of the PowerPoint client records (anchor, data, text box) that
// belong to it, in the order they were added. The reader adds the headers it
// meets; the writer rebuilds the list before it writes a slide.
class PptEshClientContainer
{
public:
    PptEshClientContainer();
    virtual ~PptEshClientContainer();

    // Exactly the other list's headers, as copies, in order.
    virtual PptEshClientContainer& operator=(const PptEshClientContainer& other);

    // Appends a copy of the header; the caller keeps the original.
    void addChild(const EshHeader& header);
    void removeChildren();

    uint32_t getClientCount() const { return m_children.m_count; }
    // CsException 1005 past the end.
    const EshHeader& getClientHeader(uint32_t index) const { return *m_children.at(index); }
    uint16_t getClientType(uint32_t index) const;
    uint8_t getClientVersion(uint32_t index) const;

private:
    PptEshClientContainer(const PptEshClientContainer&) = delete;

    ChVector<EshHeader*> m_children;
};

// Whether a holder of this OfficeArt kind (7 shape, 6 group, 12 background)
// may carry a client record of this type: client data (0xF011) in all three,
// an anchor (0xF010) in shapes and groups, a text box (0xF00D) only in
// shapes. Throws CsException 7005 when it may not (other client types are not
// restricted).
void PptCheckClientHolder(uint16_t holderKind, uint16_t recordType);
