#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/base/ChCharSet.h"

// A text held in a character encoding: one byte a character for the
// single-byte encodings (isSingleByteEncoding), one native-order UTF-16 unit
// a character for every other encoding. m_length counts characters and alone
// gives the end; the buffer is zero-terminated only where an operation says
// so. Users read and set the fields directly.
class OcText : public ChAutoPointable
{
public:
    OcText();
    ~OcText() override;

    // Converts the characters in place; only conversion into UTF-16 (1)
    // exists. Same encoding: nothing; empty text: only the encoding changes;
    // no encoding: CsException 1003; anything that cannot be converted:
    // CsException 1009 with the text unchanged.
    virtual void convert(CharacterEncodingEnums target);

    static bool isSingleByteEncoding(CharacterEncodingEnums encoding);

    // Converts n bytes at in from source to target. Same encodings: *out = in
    // and n is returned. Otherwise *out receives a new zero-terminated UTF-16
    // buffer that the caller frees with array delete, and its byte size is
    // returned; -1 when nothing can be produced.
    static int64_t convert(unsigned char** out, const unsigned char* in, CharacterEncodingEnums target,
                           CharacterEncodingEnums source, uint32_t n);

    void removeBuffer();
    // Borrows p (capacity n bytes); length and encoding unchanged. Null p:
    // CsException 1004.
    void setBuffer(unsigned char* p, uint32_t n);
    // As setBuffer, then owns p.
    void takeBuffer(unsigned char* p, uint32_t n);
    // Borrows n UTF-16 units (capacity 2n bytes) in encoding e.
    void setBuffer(unsigned short* p, uint32_t n, CharacterEncodingEnums e);
    void clearBuffer();
    // Makes sure of an owned buffer of at least n bytes; the characters are
    // not kept when a new one is needed. Length never changes.
    void allocBuffer(uint32_t n, bool zeroFill);
    void setMinimumCapacity(uint32_t n);
    // An owned copy of n bytes from p; length and encoding are the caller's.
    void copyBuffer(const unsigned char* p, uint32_t n);

    // The byte or UTF-16 unit at i; CsException 1004 without a buffer or past
    // the end.
    unsigned short getCharacter(uint32_t i) const;
    // Stores a UTF-16 unit; CsException 8005 on a single-byte text, 1004
    // without a buffer or past the end.
    void setCharacter(uint32_t i, unsigned short u);

    // Copies tag, length, encoding and characters into an owned,
    // zero-terminated buffer.
    OcText& operator=(const OcText& other);

    CharacterEncodingEnums m_encoding;
    int32_t m_tag;
    uint32_t m_length;
    uint32_t m_capacity;
    unsigned char* m_pBuffer;
    unsigned char* m_pConversionBuffer;
    bool m_ownsBuffer;

private:
    OcText(const OcText&) = delete;
    // Bytes one character takes in the current encoding.
    uint32_t characterWidth() const;
};
