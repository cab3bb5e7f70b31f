#pragma once
// Named ranges of text: a bookmark's CPs count from the start of its story.
// A table of text type 0 holds the document's bookmarks, any other type the
// annotation bookmarks. The first-descriptor table is the BKF array of a
// bookmark PLC.
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdObject.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/base/CsString.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

class WrdBookmark : public WrdObject
{
public:
    WrdBookmark()
        : extraData(nullptr), extraDataLength(0), cpFirst(0), cpLim(0), textType(eMainText), firstColumn(0),
          limitColumn(0), isPublic(0), column(0)
    {
    }
    ~WrdBookmark() override;
    WrdBookmark& operator=(const WrdBookmark& other);
    virtual WrdBookmark* clone() const;

    // Replaces the extra data by n zero bytes (none for 0).
    void setExtraDataLength(uint16_t n);
    // The caller keeps the index below the length.
    void setExtraData(uint16_t i, unsigned char byte) { extraData[i] = byte; }
    void cleanup();

    CsString name;
    unsigned char* extraData;
    uint16_t extraDataLength;
    int32_t cpFirst;
    int32_t cpLim;
    TextTypeEnums textType;
    uint8_t firstColumn;
    uint8_t limitColumn;
    uint8_t isPublic;
    uint8_t column;

private:
    WrdBookmark(const WrdBookmark&) = delete;
};

class WrdBookmarkTable : public WrdObject
{
public:
    explicit WrdBookmarkTable(TextTypeEnums type = eMainText) : textType(type), m_bookmarks(10) {}
    ~WrdBookmarkTable() override;
    WrdBookmarkTable& operator=(const WrdBookmarkTable& other);
    virtual WrdBookmarkTable* clone() const;

    // 1005 at or past the end.
    WrdBookmark* getBookmark(uint32_t i) const { return m_bookmarks.at(i); }
    uint32_t getNumberOfBookmarks() const { return m_bookmarks.m_count; }
    // The table takes the bookmark: at the end, or (insert) ordered by story
    // and then first CP, after bookmarks of an equal key.
    void append(WrdBookmark* bookmark);
    void insert(WrdBookmark* bookmark);
    void clear();

    TextTypeEnums textType;

private:
    WrdBookmarkTable(const WrdBookmarkTable&) = delete;
    ChVector<WrdBookmark*> m_bookmarks;
};

struct WrdBookmarkFirstDescriptor
{
    uint16_t index = 0; // the bookmark's entry in the limit table
    uint8_t firstColumn = 0;
    uint8_t limitColumn = 0;
    uint8_t isPublic = 0;
    uint8_t column = 0;
};

class WrdBookmarkFirstDescriptorTable : public ChAutoPointable
{
public:
    explicit WrdBookmarkFirstDescriptorTable(TextTypeEnums type) : textType(type), m_count(0), m_pDescriptors(nullptr)
    {
    }
    ~WrdBookmarkFirstDescriptorTable() override { cleanup(); }
    WrdBookmarkFirstDescriptorTable(const WrdBookmarkFirstDescriptorTable&) = delete;
    WrdBookmarkFirstDescriptorTable& operator=(const WrdBookmarkFirstDescriptorTable&) = delete;

    void setNumberOfBookmarks(uint32_t n);
    uint32_t getNumberOfBookmarks() const { return m_count; }
    // No range test: the index must be below the count.
    const WrdBookmarkFirstDescriptor& getBookmarkFirstDescriptor(uint32_t i) const { return m_pDescriptors[i]; }
    WrdBookmarkFirstDescriptor& getBookmarkFirstDescriptorReference(uint32_t i) { return m_pDescriptors[i]; }
    void cleanup();

    TextTypeEnums textType;

private:
    uint32_t m_count;
    WrdBookmarkFirstDescriptor* m_pDescriptors;
};
