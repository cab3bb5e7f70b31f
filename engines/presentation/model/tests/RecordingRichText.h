#pragma once
// A rich text for the outline and text-box tests: it keeps the text it is
// given and writes down every call in a log, one entry per call; and the
// tests' notation of text records.
#include <cstdio>
#include <string>
#include <vector>

#include "engines/presentation/text/PZ_RichText.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptFieldAtoms.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextRulerAtom.h"
#include "formats/powerpoint/PptTextSpecInfoAtom.h"
#include "foundation/base/CsString.h"

namespace outlinetest {

inline std::string narrow(const CsString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        out += s.m_pBuffer[i] < 0x80 ? static_cast<char>(s.m_pBuffer[i]) : '?';
    return out;
}

inline CsString wide(const std::string& s)
{
    CsString out;
    out.append(s.c_str());
    return out;
}

// A text record written as the tests describe them: "H0" header of type 0,
// "T:abc" characters, "B:abc" bytes, "S" style, "I3" special info with three
// runs, "N5" slide number at 5, "D5" date field at 5, "F5" footer field at
// 5, "R2-4" hyperlink range, "O1" outline reference 1, anything else a ruler
// (left alone). Hyperlink containers ("L7", "L-") are each test's own.
inline EshObject* makeTextRecord(const std::string& d)
{
    const std::string rest = d.substr(1);
    switch (d[0])
    {
    case 'H':
    {
        PptTextHeaderAtom* h = new PptTextHeaderAtom;
        h->m_textType = std::stoi(rest);
        return h;
    }
    case 'T':
    {
        PptTextCharsAtom* t = new PptTextCharsAtom;
        t->m_text = wide(d.substr(2));
        return t;
    }
    case 'B':
    {
        PptTextBytesAtom* b = new PptTextBytesAtom;
        const std::string s = d.substr(2);
        char* copy = new char[s.size() + 1];
        std::copy(s.c_str(), s.c_str() + s.size() + 1, copy);
        b->takeText(copy, static_cast<uint32_t>(s.size()));
        return b;
    }
    case 'S':
        return new PptStyleTextPropertyAtom;
    case 'I':
    {
        PptTextSpecInfoAtom* info = new PptTextSpecInfoAtom;
        for (int i = 0; i < std::stoi(rest); ++i)
            info->m_runs.push_back(PptSpecialInfo());
        return info;
    }
    case 'N':
    {
        PptSlideNumberMCAtom* n = new PptSlideNumberMCAtom;
        n->m_position = std::stoi(rest);
        return n;
    }
    case 'D':
    {
        PptDateTimeMCAtom* date = new PptDateTimeMCAtom;
        date->m_position = std::stoi(rest);
        return date;
    }
    case 'F':
    {
        PptFooterMCAtom* footer = new PptFooterMCAtom;
        footer->m_position = std::stoi(rest);
        return footer;
    }
    case 'R':
    {
        PptTxInteracInfoAtom* r = new PptTxInteracInfoAtom;
        r->m_begin = std::stoi(rest);
        r->m_end = std::stoi(rest.substr(rest.find('-') + 1));
        return r;
    }
    case 'O':
    {
        PptOutlineTextRefAtom* o = new PptOutlineTextRefAtom;
        o->m_index = std::stoi(rest);
        return o;
    }
    default:
        return new PptTextRulerAtom;
    }
}

// A record in the same notation ("S" with its character run count, "I" with
// its run lengths, "P" and its text count for a persist record); "X" for any
// other record.
inline std::string describeTextRecord(const EshObject* r)
{
    if (auto h = dynamic_cast<const PptTextHeaderAtom*>(r))
        return "H" + std::to_string(h->m_textType);
    if (auto t = dynamic_cast<const PptTextCharsAtom*>(r))
        return "T:" + narrow(t->m_text);
    if (auto b = dynamic_cast<const PptTextBytesAtom*>(r))
        return std::string("B:") + (b->getText() ? b->getText() : "");
    if (auto s = dynamic_cast<const PptStyleTextPropertyAtom*>(r))
        return "S" + std::to_string(s->getCharRunCount());
    if (auto info = dynamic_cast<const PptTextSpecInfoAtom*>(r))
    {
        std::string d = "I";
        for (uint32_t k = 0; k < info->m_runs.m_count; ++k)
            d += (k ? "," : "") + std::to_string(info->m_runs.m_vector[k].m_length);
        return d;
    }
    if (auto n = dynamic_cast<const PptSlideNumberMCAtom*>(r))
        return "N" + std::to_string(n->m_position);
    if (auto date = dynamic_cast<const PptDateTimeMCAtom*>(r))
        return "D" + std::to_string(date->m_position);
    if (auto footer = dynamic_cast<const PptFooterMCAtom*>(r))
        return "F" + std::to_string(footer->m_position);
    if (auto range = dynamic_cast<const PptTxInteracInfoAtom*>(r))
        return "R" + std::to_string(range->m_begin) + "-" + std::to_string(range->m_end);
    if (auto o = dynamic_cast<const PptOutlineTextRefAtom*>(r))
        return "O" + std::to_string(o->m_index);
    if (auto p = dynamic_cast<const PptSlidePersistAtom*>(r))
        return "P" + std::to_string(p->m_textCount);
    return "X";
}

class RecordingRichText : public ORX::PZEngine::PZ_RichText
{
public:
    typedef ORX::PZEngine::UrlInfoT UrlInfoT;

    void Insert(const CsString& text) override
    {
        log("Insert(" + narrow(text) + ")");
        m_text.append(text);
    }
    void Insert(const char* text) override
    {
        log(std::string("Insert8(") + text + ")");
        m_text.append(text);
    }
    void Insert(int, const char* text) override { Insert(text); }
    void Insert(int, const CsString& text) override { Insert(text); }
    void Reset() override
    {
        log("Reset");
        m_text.clear();
    }
    bool IsRichTextEmpty() const override { return m_empty; }
    uint32_t DocumentLength() const override { return m_text.m_ulCount; }
    uint32_t LdDocumentLength() const override { return 0; }
    void ApplyParaFormat(int position, const PptStyleTextPropertyAtom& style, const PptColorSchemeAtom&,
                         ORX::PZEngine::TTextMode) override
    {
        log("Para(" + std::to_string(position) + "," + std::to_string(style.getParaRunCount()) + ")");
    }
    void ApplyCharFormat(int position, const PptStyleTextPropertyAtom& style, const ORX::PZEngine::PZ_FontTable&,
                         const PptColorSchemeAtom&, ORX::PZEngine::TTextMode) override
    {
        log("Char(" + std::to_string(position) + "," + std::to_string(style.getCharRunCount()) + ")");
    }
    void AdjustFormat(int position, bool title) override
    {
        log("Adjust(" + std::to_string(position) + "," + (title ? "title" : "body") + ")");
    }
    void InsertSlideNumberFields(const std::vector<int>& positions, int number, uint32_t offset) override
    {
        std::string s = "Numbers(";
        for (int p : positions)
            s += std::to_string(p) + " ";
        log(s + "#" + std::to_string(number) + " @" + std::to_string(offset) + ")");
    }
    void InsertUrlFields(const std::vector<UrlInfoT>& links, uint32_t offset) override
    {
        std::string s = "Urls(";
        for (const UrlInfoT& l : links)
            s += std::to_string(l.m_id) + ":" + std::to_string(l.m_begin) + "-" + std::to_string(l.m_end) + ":" +
                 narrow(l.m_text) + " ";
        log(s + "@" + std::to_string(offset) + ")");
    }

    PZ_RichText* Clone() const override { return new RecordingRichText(*this); }
    PZ_RichText* CreateNew() const override { return new RecordingRichText; }
    void GetFields(std::vector<int>& positions, std::vector<UrlInfoT>& links) const override
    {
        positions = m_slideNumbers;
        links = m_links;
    }
    PptStyleTextPropertyAtom* MergeTextChanges(PptTextCharsAtom& record, const ORX::PZEngine::PZ_FontTable&,
                                               const PptColorSchemeAtom&, bool) const override
    {
        record.m_text = m_text;
        return newStyle();
    }
    bool CanUsePptTextBytesAtom() const override { return m_bytesAllowed; }
    PptStyleTextPropertyAtom* MergeTextChanges(PptTextBytesAtom& record, const ORX::PZEngine::PZ_FontTable&,
                                               const PptColorSchemeAtom&, bool) const override
    {
        std::string bytes = narrow(m_text);
        char* copy = new char[bytes.size() + 1];
        std::copy(bytes.c_str(), bytes.c_str() + bytes.size() + 1, copy);
        record.takeText(copy, static_cast<uint32_t>(bytes.size()));
        return newStyle();
    }
    void ConvertToString(CsString& out) const override { out = m_text; }
    void ConvertFromString(const CsString& text) override { m_text = text; }
    uint32_t RawDocumentLength() const override { return m_text.m_ulCount + 1; }

    // The log joined with "; ", then cleared.
    std::string take()
    {
        std::string out;
        for (const std::string& e : *m_log)
            out += (out.empty() ? "" : "; ") + e;
        m_log->clear();
        return out;
    }

    CsString m_text;
    bool m_empty = false;
    bool m_bytesAllowed = true;
    // MergeTextChanges answers a style record with this many character runs;
    // -1: no runs, null.
    int m_styleRuns = 1;
    std::vector<int> m_slideNumbers;
    std::vector<UrlInfoT> m_links;

private:
    void log(const std::string& entry) { m_log->push_back(entry); }
    PptStyleTextPropertyAtom* newStyle() const
    {
        if (m_styleRuns < 0)
            return nullptr;
        PptStyleTextPropertyAtom* style = new PptStyleTextPropertyAtom;
        for (int i = 0; i < m_styleRuns; ++i)
            style->addCharRun(PptCharRun());
        return style;
    }

    std::vector<std::string> m_ownLog;
    std::vector<std::string>* m_log = &m_ownLog;
};

} // namespace outlinetest
