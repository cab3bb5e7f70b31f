/*
 * Stores a workbook's strings by index and keeps a hash index beside them, so that adding a plain
 * string finds an equal one without scanning the table. Elements own their text and runs through
 * raw pointers, which the copy, move and clear functions keep owned by one element. Both ways of
 * adding append an element and then index it. Lookups by text go through the hash to a position,
 * lookups by position go through one range check, and Reset empties both containers.
 */
#include "engines/spreadsheet/workbook/TB_StringTable.h"

#include <algorithm>
#include <string_view>

#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

typedef TB_StringTable::StringTableElement Element;

// The pointers must be null before the assignment runs, because it clears the target and would
// otherwise delete garbage.
Element::StringTableElement(const StringTableElement& other) : m_text(nullptr), m_runs(nullptr)
{
    *this = other;
}

// Being noexcept lets the vector move elements when it grows, so text and runs keep their
// addresses and pointers handed out earlier stay valid.
Element::StringTableElement(StringTableElement&& other) noexcept : m_text(other.m_text), m_runs(other.m_runs)
{
    other.m_text = nullptr;
    other.m_runs = nullptr;
}

Element& Element::operator=(const StringTableElement& other)
{
    if (this == &other)
        return *this;
    // Both copies are made before clear(), so an allocation that throws leaves this element as it
    // was; the holder frees the text copy if copying the runs fails.
    ChAutoPtr<CsString> text(other.m_text ? other.m_text->clone() : nullptr);
    RichTextRunList* runs = other.m_runs ? new RichTextRunList(*other.m_runs) : nullptr;
    clear();
    m_text = text.releaseValue();
    m_runs = runs;
    return *this;
}

Element& Element::operator=(StringTableElement&& other) noexcept
{
    if (this == &other)
        return *this;
    clear();
    m_text = other.m_text;
    m_runs = other.m_runs;
    other.m_text = nullptr;
    other.m_runs = nullptr;
    return *this;
}

void Element::clear()
{
    delete m_text;
    m_text = nullptr;
    delete m_runs;
    m_runs = nullptr;
}

void Element::setString(CsString* text)
{
    // Setting the pointer already held must not delete it.
    if (text != m_text)
        delete m_text;
    m_text = text;
}

void Element::setRichTextRuns(RichTextRunList* runs)
{
    if (runs != m_runs)
        delete m_runs;
    m_runs = runs;
}

bool Element::operator==(const CsString& s) const
{
    return !m_runs && m_text && *m_text == s;
}

namespace {

// Hashes the UTF-16 units by count; a null buffer hashes as an empty string.
size_t hashOf(const CsString& s)
{
    return std::hash<std::u16string_view>()(
        std::u16string_view(reinterpret_cast<const char16_t*>(s.m_pBuffer), s.m_pBuffer ? s.m_ulCount : 0));
}

} // namespace

TB_StringTable::~TB_StringTable()
{
    Reset();
}

void TB_StringTable::reserve(unsigned n)
{
    m_elements.reserve(std::min(n, kMaxReserve));
}

bool TB_StringTable::AddL(CsString* text, int& index)
{
    // Takes ownership before anything can throw; on the duplicate path the holder deletes the text
    // at return.
    ChAutoPtr<CsString> holder(text);
    if (!text)
        throw CsException(22541);
    const int found = FindByValue(*text);
    if (found >= 0)
    {
        index = found;
        return false;
    }
    m_elements.emplace_back();
    m_elements.back().setString(holder.releaseValue());
    index = static_cast<int>(m_elements.size() - 1);
    this->index(m_elements.size() - 1);
    return true;
}

int TB_StringTable::AddL(CsString* text)
{
    int index = -1;
    AddL(text, index);
    return index;
}

int TB_StringTable::addWithoutMerging(CsString* text, RichTextRunList* runs)
{
    ChAutoPtr<CsString> textHolder(text);
    // Owned from here on, also when appending fails.
    struct RunsHolder
    {
        RichTextRunList* p;
        ~RunsHolder() { delete p; }
    } runsHolder{runs};
    m_elements.emplace_back();
    m_elements.back().setString(textHolder.releaseValue());
    m_elements.back().setRichTextRuns(runsHolder.p);
    runsHolder.p = nullptr;
    index(m_elements.size() - 1);
    return static_cast<int>(m_elements.size() - 1);
}

void TB_StringTable::index(size_t position)
{
    const StringTableElement& e = m_elements[position];
    // Elements with runs stay out of the index, so AddL never merges plain text into a formatted
    // string.
    if (e.text() && !e.runs())
    {
        try
        {
            m_plain.emplace(hashOf(*e.text()), static_cast<int>(position));
        }
        catch (...)
        {
            // Without its entry the string is not found again: pop it so that
            // table and index stay one.
            m_elements.pop_back();
            throw;
        }
    }
}

int TB_StringTable::FindByValue(const CsString& s) const
{
    int found = -1;
    const auto range = m_plain.equal_range(hashOf(s));
    // Equal strings can sit at several positions and the map gives them in no set order, so the
    // lowest is picked: "a", "b", "a" appended unmerged gives 0 for "a", not 2. The text
    // comparison rejects hash collisions.
    for (auto it = range.first; it != range.second; ++it)
        if ((found < 0 || it->second < found) && m_elements[static_cast<size_t>(it->second)] == s)
            found = it->second;
    return found;
}

const Element& TB_StringTable::element(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_elements.size())
        throw CsException(22541);
    return m_elements[static_cast<size_t>(index)];
}

CsString* TB_StringTable::GetL(int index) const
{
    return element(index).text();
}

bool TB_StringTable::IsValid(int index) const
{
    // Stricter than the check in element(): an index inside the table whose element has no text is
    // not valid here, though GetL accepts it and returns null.
    return index >= 0 && static_cast<size_t>(index) < m_elements.size() &&
           m_elements[static_cast<size_t>(index)].text() != nullptr;
}

bool TB_StringTable::hasRichTextInfo(int index) const
{
    return element(index).runs() != nullptr;
}

RichTextRunList* TB_StringTable::getRichTextInfo(int index) const
{
    RichTextRunList* runs = element(index).runs();
    if (!runs)
        throw CsException(22541);
    return runs;
}

void TB_StringTable::Reset()
{
    // Both go together, since a leftover entry would send FindByValue to a position that no longer
    // exists. Pointers from GetL and getRichTextInfo dangle afterwards.
    m_plain.clear();
    m_elements.clear();
}

} // namespace TB_Engine
} // namespace ORX
