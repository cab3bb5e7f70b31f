#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CsString;

namespace ORX {
namespace TB_Engine {

// Rich-text runs of a string as a file stored them: where each run starts
// (in UTF-16 units) and its font, handed back to the writers unchanged.
class RichTextRunList
{
public:
    struct Run
    {
        int16_t characterIndex;
        int16_t fontIndex;
    };
    typedef std::vector<Run>::const_iterator const_iterator;

    void addRun(short characterIndex, short fontIndex) { m_runs.push_back(Run{characterIndex, fontIndex}); }
    const_iterator begin() const { return m_runs.begin(); }
    const_iterator end() const { return m_runs.end(); }
    size_t Count() const { return m_runs.size(); }

private:
    std::vector<Run> m_runs;
};

// The workbook's shared strings. Plain strings added through AddL are kept
// once; strings of a file are appended as read (runs included) so that file
// indices and table indices agree.
class TB_StringTable
{
public:
    // One string: its text and runs, each owned and either absent.
    class StringTableElement
    {
    public:
        StringTableElement() : m_text(nullptr), m_runs(nullptr) {}
        StringTableElement(const StringTableElement& other);
        StringTableElement(StringTableElement&& other) noexcept;
        StringTableElement& operator=(const StringTableElement& other);
        StringTableElement& operator=(StringTableElement&& other) noexcept;
        ~StringTableElement() { clear(); }

        void clear();
        void setString(CsString* text);
        void setRichTextRuns(RichTextRunList* runs);
        CsString* text() const { return m_text; }
        RichTextRunList* runs() const { return m_runs; }

        // Never equal with runs or without text; else exact text equality.
        bool operator==(const CsString& s) const;

    private:
        CsString* m_text;
        RichTextRunList* m_runs;
    };

    TB_StringTable() {}
    TB_StringTable(const TB_StringTable&) = delete;
    TB_StringTable& operator=(const TB_StringTable&) = delete;
    ~TB_StringTable();

    unsigned Count() const { return static_cast<unsigned>(m_elements.size()); }
    // Room for n strings. A hint taken from a file: more than kMaxReserve is
    // not reserved ahead (the table still grows as strings arrive).
    void reserve(unsigned n);
    static constexpr unsigned kMaxReserve = 65536;

    // Owns text from the call on. Returns true and the new index when the
    // string was appended; false and the existing index (text deleted) when
    // an equal plain string exists. A null text throws 22541.
    bool AddL(CsString* text, int& index);
    int AddL(CsString* text);
    // Appends without searching; owns both (either may be null).
    int addWithoutMerging(CsString* text, RichTextRunList* runs);
    // The lowest index of an equal plain string, else -1.
    int FindByValue(const CsString& s) const;
    // The element's text (null for an element without one); 22541 outside.
    CsString* GetL(int index) const;
    bool IsValid(int index) const;
    bool hasRichTextInfo(int index) const;
    // 22541 outside the table or for an element without runs.
    RichTextRunList* getRichTextInfo(int index) const;
    void Reset();

private:
    const StringTableElement& element(int index) const;
    void index(size_t position);

    std::vector<StringTableElement> m_elements;
    // The plain strings by the hash of their text: AddL looks up its string
    // here instead of comparing it with every string of the table.
    std::unordered_multimap<size_t, int> m_plain;
};

} // namespace TB_Engine
} // namespace ORX
