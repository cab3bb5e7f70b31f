#pragma once
// The text of every record that holds text: characters (UTF-16 or one byte a
// character), formatting runs, the extended (phonetic) block kept as raw
// bytes, and the string's index in the shared-string table.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "formats/storage/OcText.h"
#include "foundation/containers/ChVector.h"

class XlString : public ChAutoPointable
{
public:
    XlString();
    explicit XlString(const OcText& text);
    ~XlString() override;

    // Copies the zero-terminated bytes (encoding 2); null changes nothing.
    void setString(const char* s);
    // Owns buffer (byteLength bytes); count characters in encoding.
    void takeString(unsigned char* buffer, unsigned long byteLength, unsigned long count,
                    CharacterEncodingEnums encoding);
    void setIndex(long i) { index = static_cast<int32_t>(i); }
    // Frees the previous block and owns p (array new) of n bytes.
    void setExtendedText(unsigned char* p, unsigned long n);
    // Appends a run (first character, font index).
    void appendRun(unsigned short firstChar, unsigned short font);
    void clearRichText();
    void reset();
    XlString& operator=(const XlString& other);

    // 3 + characters x (1 or 2) + 4 x runs + extended length.
    unsigned long getSizeInStream() const;
    uint32_t getCharCount() const { return text.m_length; }
    uint32_t getRunCount() const { return runs.m_count; }

    OcText text;
    // Each run is an owned array of two values: first character, font index.
    ChVector<unsigned short*> runs;
    unsigned char* extendedText;
    uint32_t extendedTextLength;
    int32_t index;
    unsigned short* runUnderConstruction;

private:
    XlString(const XlString&) = delete;
};

// RSTRING (0x00D6): a cell with a rich string in the older layout.
class XlRString : public XlRecord
{
public:
    explicit XlRString(XlHeader& header);
    ~XlRString() override;

    bool accept(XlDataModelVisitor& visitor) override;
    void setText(XlString* s);
    // Each run is an owned array of two bytes: first character, font index.
    void appendRun(unsigned char* run);
    void clearRuns();

    XlString* text;
    uint16_t row;
    uint16_t column;
    uint16_t formatIndex;
    ChVector<unsigned char*> runs;
};
