#pragma once
// What the view tests share: a device that logs its calls with their
// coordinates, an adapter over a helper-built document with one section of a
// small page (200 x 100 pixels at 20 twips a pixel, main text 150 x 50:
// five lines of the test font) and paragraph borders where asked, and a
// document view over both.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engines/richtext/DocumentView.h"
#include "engines/richtext/MainTextView.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_BorderSet.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_SectionProperties.h"
#include "engines/richtext/tests/RichTextTestSupport.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "foundation/engine/Utf8.h"

namespace zvrt_view_test {

using namespace ORX::RTEngine;
using ORX::Smart_ptr;

class RecordingDevice : public zvrt_test::NullDevice
{
public:
    struct Call
    {
        std::string name;
        std::vector<int> values;
        std::string text;
        bool selected = false;
    };

    int DrawText(const unsigned short* text, unsigned length, bool, const ZV_CharFormat&, int left, int right,
                 int baseline, int bottom, int height, bool last, bool selected, bool) override
    {
        Call& c = log("text", {left, right, baseline, bottom, height, last ? 1 : 0});
        c.text = ORX::ToUtf8(text, length);
        c.selected = selected;
        return 10 * static_cast<int>(length);
    }
    void DrawTab(bool, const ZV_CharFormat&, int left, int width, int baseline, int bottom, int height,
                 bool selected) override
    {
        log("tab", {left, width, baseline, bottom, height}).selected = selected;
    }
    void DisplayCursor(int x, int y, unsigned height) override { log("caret", {x, y, static_cast<int>(height)}); }
    void CancelCursor() override { log("nocaret", {}); }
    void DrawBorder(const ViewPoint& a, const ViewPoint& b, const ZV_Border& border, BorderSide side) override
    {
        log("border", {a.x, a.y, b.x, b.y, static_cast<int>(side), border.style, border.color.red});
    }
    void EraseBox(const ViewRect& r) override { log("erase", {r.left, r.top, r.right, r.bottom}); }
    void DrawShade(const ViewRect& r, const ZV_Color& c) override
    {
        log("shade", {r.left, r.top, r.right, r.bottom, c.red});
    }
    void setClipRect(const ViewRect& r) override { log("clip", {r.left, r.top, r.right, r.bottom}); }
    void InvalidateResourceCache() override { log("invalidate", {}); }

    std::vector<Call> named(const std::string& name) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.name == name)
                out.push_back(c);
        return out;
    }
    std::string texts() const
    {
        std::string out;
        for (const Call& c : calls)
            if (c.name == "text" && c.text != "\xE2\x80\xA9")
                out += (out.empty() ? "" : "|") + c.text;
        return out;
    }

    std::vector<Call> calls;

private:
    Call& log(const char* name, const std::vector<int>& values)
    {
        calls.push_back(Call());
        calls.back().name = name;
        calls.back().values = values;
        return calls.back();
    }
};

inline ZV_PageProperties smallPage()
{
    ZV_PageProperties page(4000, 2000);
    page.InitializePageSetup(500, 500, 500, 500, ZV_PageProperties::kPortrait);
    return page;
}

// One section of the given page; paragraphs whose first position is in
// `bordered` get a single black line on every side.
class ViewAdapter : public SC_DomAdapter
{
public:
    ViewAdapter(ORX::SCEngine::Scribent_DOM& doc, const ZV_PageProperties& page) : SC_DomAdapter(doc), m_page(page) {}
    int GetSectionLength(int) const override { return GetDocumentLength(); }
    void GetSectionProperties(int, ZV_SectionProperties& properties) const override
    {
        properties.pageProperties = m_page;
    }
    void GetSectionPropertiesFromNum(unsigned, ZV_SectionProperties& properties) const override
    {
        properties.pageProperties = m_page;
    }
    int GetSectionNumber(int) const override { return 0; }
    void GetParagraphFormat(int pos, ZV_ParagraphFormat& format) const override
    {
        SC_DomAdapter::GetParagraphFormat(pos, format);
        if (bordered.count(GetParagraphStartPos(pos)))
        {
            const ZV_Border line(20, 1, ZV_Color(0, 0, 0));
            format.borders.top = format.borders.right = format.borders.bottom = format.borders.left = line;
        }
    }
    uintptr_t GetParagraphFormatCacheKey(int pos) const override
    {
        // Bordered paragraphs must not share a cached format with others.
        return bordered.empty() ? SC_DomAdapter::GetParagraphFormatCacheKey(pos)
                                : static_cast<uintptr_t>(GetParagraphStartPos(pos)) + 1;
    }

    int GetCharRun(int pos, ZV_CharFormat& format) const override
    {
        const int length = SC_DomAdapter::GetCharRun(pos, format);
        if (hidden.empty())
            return length;
        format.hidden = hidden.count(pos) != 0;
        return 1;
    }

    std::set<int> bordered;
    // Positions shown as hidden characters, each a run of its own.
    std::set<int> hidden;

private:
    ZV_PageProperties m_page;
};

// A document view over a helper document, the test font and a mapper of
// 20 twips a pixel at every scale unless given.
struct ViewFixture
{
    ViewFixture(const zvwp::DocumentBuilder& builder, const ORX::RTEngine::Rectangle<kViewSpace>& area,
                const Smart_ptr<ZV_iTwipsPixelsMapper>& mapper = Smart_ptr<ZV_iTwipsPixelsMapper>(new zvrt_test::Mapper()),
                const Smart_ptr<ZV_FontFactory>& fonts = Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()),
                const ZV_PageProperties& page = smallPage())
        : doc(builder.Build()), adapter(*doc, page), view(new DocumentView(adapter, mapper, fonts, area))
    {
    }
    MainTextView& main() { return view->mainText(); }

    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc;
    ViewAdapter adapter;
    std::unique_ptr<DocumentView> view;
};

inline zvwp::DocumentBuilder numberedParagraphs(int count)
{
    zvwp::DocumentBuilder builder;
    for (int i = 0; i < count; ++i)
        builder.Paragraph("p" + std::to_string(i));
    return builder;
}

} // namespace zvrt_view_test
