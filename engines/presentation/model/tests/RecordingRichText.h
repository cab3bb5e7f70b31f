#pragma once
// A rich text for the outline tests: it keeps the text it is given and
// writes down every call in a log, one entry per call.
#include <cstdio>
#include <string>
#include <vector>

#include "engines/presentation/text/PZ_RichText.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptTextAtoms.h"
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
