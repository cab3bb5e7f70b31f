#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"

// A block of bytes that either owns its buffer (freed with array delete) or
// borrows one that the caller keeps alive. Users read and set m_length and
// m_pBuffer directly; the operations keep length, capacity and ownership
// consistent.
class OcBinaryData : public ChAutoPointable
{
public:
    OcBinaryData();
    ~OcBinaryData() override;

    // Frees an owned buffer; afterwards no buffer, length and capacity 0.
    // Whether later buffers are owned is unchanged.
    void removeBuffer();
    // Adopts p (owned from now on); length and capacity n.
    void takeBuffer(unsigned char* p, uint32_t n);
    // Borrows p (never freed here); length and capacity n.
    void setBuffer(unsigned char* p, uint32_t n);
    // Zero-fills every allocated byte.
    void clearBuffer();
    // Drops the content (length 0) and allocates n owned zero bytes.
    void allocBuffer(uint32_t n);
    // Grows to at least n bytes; growing drops the content, it is not kept.
    void setMinimumCapacity(uint32_t n);
    // An owned copy of n bytes from p; length n.
    void copyBuffer(const unsigned char* p, uint32_t n);

    // Takes the source's type, length and capacity and an owned copy of all
    // its capacity bytes.
    OcBinaryData& operator=(const OcBinaryData& other);
    // Two empty blocks are equal whatever their types; otherwise type,
    // length and the bytes in use must agree.
    bool operator==(const OcBinaryData& other) const;

    // Hands a buffer to the caller, who frees it with array delete. An owned
    // buffer is detached and the block left empty (type 0 too); a borrowed one
    // is copied and the block keeps borrowing it. Null when there is none.
    unsigned char* giveBuffer();

    uint32_t m_type;
    uint32_t m_length;
    uint32_t m_capacity;
    unsigned char* m_pBuffer;
    bool m_ownsBuffer;

private:
    OcBinaryData(const OcBinaryData&) = delete;
};
