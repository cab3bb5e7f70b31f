#pragma once

namespace ORX {
namespace RTEngine {

// The start and end of the word around a position of a text, as offsets
// into it; 0 for an index outside [0, count).
class ZV_WordUtils
{
public:
    virtual int GetWordBeg(const unsigned short* text, int count, int index) const = 0;
    virtual int GetWordEnd(const unsigned short* text, int count, int index) const = 0;
    virtual ~ZV_WordUtils() {}
};

// Words by the Unicode word-break rules; a word takes its trailing spaces, a
// punctuation mark not followed by a space is a word of its own.
class ZV_EnglishWordUtils : public ZV_WordUtils
{
public:
    int GetWordBeg(const unsigned short* text, int count, int index) const override;
    int GetWordEnd(const unsigned short* text, int count, int index) const override;
};

class ZV_WordUtilFactory
{
public:
    // A new word utility, owned by the caller.
    static ZV_WordUtils* GetWordUtil() { return new ZV_EnglishWordUtils(); }
};

} // namespace RTEngine
} // namespace ORX
