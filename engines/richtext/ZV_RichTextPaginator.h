#pragma once

namespace ORX {
namespace RTEngine {

class ZV_RichTextLine;

// Lays the main text out on pages. On in page layout, off in continuous
// layout. What the line layout asks of it: whether there is a last page,
// closing it, and placing a line (a shift down when the line moves to the
// next page). Until pages are made, a paginator has no page and never pushes.
class ZV_RichTextPaginator
{
public:
    ZV_RichTextPaginator() : m_on(false), m_mainTextHeight(0x3FFFFFFF) {}
    virtual ~ZV_RichTextPaginator() {}

    bool isOn() const { return m_on; }
    void setOn(bool on) { m_on = on; }

    virtual bool hasLastPage() const { return false; }
    virtual void closeLastPage() {}
    // Places the line; true when it was pushed to a new page (shift set).
    virtual bool Paginate(ZV_RichTextLine& line, int& shift)
    {
        (void)line;
        shift = 0;
        return false;
    }
    // The height of the main-text area a line is laid out in.
    virtual int GetMainTextDrawAreaHeight(const ZV_RichTextLine& line) const
    {
        (void)line;
        return m_mainTextHeight;
    }
    void setMainTextDrawAreaHeight(int height) { m_mainTextHeight = height; }

private:
    bool m_on;
    int m_mainTextHeight;
};

} // namespace RTEngine
} // namespace ORX
