/*
 * Keeps named ranges of text in a table that owns them through raw pointers. A bookmark handed to
 * append or insert belongs to the table from then on, clear and the destructor delete the entries,
 * and copying a table clones them, so two tables do not share a bookmark. The descriptor table is
 * a plain array that drops its old contents when its size is set.
 */
#include "formats/word/WrdBookmarkTable.h"

#include <cstring>
#include <memory>

WrdBookmark::~WrdBookmark()
{
    cleanup();
}

void WrdBookmark::cleanup()
{
    delete[] extraData;
    extraData = nullptr;
    extraDataLength = 0;
}

void WrdBookmark::setExtraDataLength(uint16_t n)
{
    // Dropping the old block first leaves a null pointer and length 0, so an allocation that
    // throws leaves a bookmark without extra data, not a length with nothing behind it.
    cleanup();
    if (n) {
        extraData = new unsigned char[n]();
        extraDataLength = n;
    }
}

WrdBookmark& WrdBookmark::operator=(const WrdBookmark& other)
{
    // Without this test, setExtraDataLength would free the very bytes the copy is about to read.
    if (this == &other)
        return *this;
    name = other.name;
    setExtraDataLength(other.extraData ? other.extraDataLength : 0);
    if (extraDataLength)
        std::memcpy(extraData, other.extraData, extraDataLength);
    cpFirst = other.cpFirst;
    cpLim = other.cpLim;
    textType = other.textType;
    firstColumn = other.firstColumn;
    limitColumn = other.limitColumn;
    isPublic = other.isPublic;
    column = other.column;
    return *this;
}

WrdBookmark* WrdBookmark::clone() const
{
    std::unique_ptr<WrdBookmark> copy(new WrdBookmark());
    *copy = *this;
    return copy.release();
}

WrdBookmarkTable::~WrdBookmarkTable()
{
    clear();
}

void WrdBookmarkTable::clear()
{
    for (uint32_t i = 0; i < m_bookmarks.m_count; ++i)
        delete m_bookmarks.at(i);
    m_bookmarks.resize(0);
}

void WrdBookmarkTable::append(WrdBookmark* bookmark)
{
    // The holder deletes the bookmark if push_back throws; once the pointer is stored, the table
    // owns it.
    std::unique_ptr<WrdBookmark> held(bookmark);
    m_bookmarks.push_back(bookmark);
    held.release();
}

void WrdBookmarkTable::insert(WrdBookmark* bookmark)
{
    std::unique_ptr<WrdBookmark> held(bookmark);
    // Walking from the front with the largest story seen so far, the new
    // bookmark goes before the first entry past its own key.
    uint32_t at = m_bookmarks.m_count;
    // Types from 0 up exceed -1, so the first entry sets the largest. Within one story holding
    // first CPs 5, 10, 10, 20, a new 10 stops at the 20 and lands at index 3, after its equals.
    int32_t largest = -1;
    for (uint32_t i = 0; i < m_bookmarks.m_count; ++i) {
        const WrdBookmark* b = m_bookmarks.at(i);
        if (b->textType > largest)
            largest = b->textType;
        if ((largest == bookmark->textType && b->cpFirst > bookmark->cpFirst) || largest > bookmark->textType) {
            at = i;
            break;
        }
    }
    // This push only makes the vector one longer; the entries from the insertion point on then
    // move up, last one first, so that none is overwritten before it is copied.
    m_bookmarks.push_back(bookmark);
    held.release();
    for (uint32_t i = m_bookmarks.m_count - 1; i > at; --i)
        m_bookmarks.at(i) = m_bookmarks.at(i - 1);
    m_bookmarks.at(at) = bookmark;
}

WrdBookmarkTable& WrdBookmarkTable::operator=(const WrdBookmarkTable& other)
{
    if (this == &other)
        return *this;
    textType = other.textType;
    clear();
    for (uint32_t i = 0; i < other.m_bookmarks.m_count; ++i)
        append(other.m_bookmarks.at(i)->clone());
    return *this;
}

WrdBookmarkTable* WrdBookmarkTable::clone() const
{
    std::unique_ptr<WrdBookmarkTable> copy(new WrdBookmarkTable(textType));
    *copy = *this;
    return copy.release();
}

void WrdBookmarkFirstDescriptorTable::setNumberOfBookmarks(uint32_t n)
{
    cleanup();
    if (n)
        m_pDescriptors = new WrdBookmarkFirstDescriptor[n];
    // Set last: cleanup left 0 here, so a failed allocation leaves an empty table.
    m_count = n;
}

void WrdBookmarkFirstDescriptorTable::cleanup()
{
    delete[] m_pDescriptors;
    m_pDescriptors = nullptr;
    m_count = 0;
}
