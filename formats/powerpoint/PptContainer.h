#pragma once
#include <cstdint>

#include "formats/officeart/EshContainer.h"
#include "formats/powerpoint/PptReferenceable.h"

// Base of every PowerPoint record with children. Like every OfficeArt
// container it holds copies of its children's headers, not the children.
class PptContainer : public EshContainer, public PptReferenceable
{
public:
    // A new container of this type: version 15, instance and length 0.
    explicit PptContainer(uint16_t type);
    explicit PptContainer(const EshHeader& header);

    bool hasId() const override { return m_hasId; }
    void setId(int32_t id) override
    {
        m_id = id;
        m_hasId = true;
    }
    int32_t getId() const override { return m_id; }

    // The container assignment replaces header and child headers; the persist
    // id of the target stays as it was.
    using EshContainer::operator=;
    PptContainer& operator=(const PptContainer& other)
    {
        EshContainer::operator=(other);
        return *this;
    }

private:
    bool m_hasId;
    int32_t m_id;
};

// The comment container (type 12000). It has no data of its own; it is a
// class of its own so that visitors can tell a comment from other containers.
class PptCommentContainer : public PptContainer
{
public:
    enum : uint16_t { RecordType = 0x2EE0 };

    PptCommentContainer() : PptContainer(RecordType) {}
    explicit PptCommentContainer(const EshHeader& header) : PptContainer(header) {}

    bool accept(EshVisitor& visitor) override;
};
