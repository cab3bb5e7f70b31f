#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"

// The record of the "Current User" stream (type 4086): where the current
// user edit is and who saved last. It owns both user names and cannot be
// copied: assignment (and so cloning) throws CsException 1009. The release
// version is not held; the writer supplies it.
class PptCurrentUserAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FF6 };

    PptCurrentUserAtom();
    explicit PptCurrentUserAtom(const EshHeader& header);
    ~PptCurrentUserAtom() override;

    bool accept(EshVisitor& visitor) override;
    virtual PptCurrentUserAtom& operator=(const PptCurrentUserAtom& other);

    // Each keeps its own terminated copy, freeing the previous one; a null
    // argument leaves no name.
    void setSingleByteUserName(const char* name);
    void setDoubleByteUserName(const uint16_t* name);
    const char* getSingleByteUserName() const { return m_singleByteUserName; }
    const uint16_t* getDoubleByteUserName() const { return m_doubleByteUserName; }

    int32_t m_size;
    int32_t m_headerToken;
    uint32_t m_offsetToCurrentEdit;
    uint16_t m_userNameLength;
    uint16_t m_docFileVersion;
    uint8_t m_majorVersion;
    uint8_t m_minorVersion;

private:
    PptCurrentUserAtom(const PptCurrentUserAtom&) = delete;

    char* m_singleByteUserName;
    uint16_t* m_doubleByteUserName;
};
