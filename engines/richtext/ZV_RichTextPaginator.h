#pragma once

namespace ORX {
namespace RTEngine {

// Lays the main text out on pages. On in page layout, off in continuous layout.
class ZV_RichTextPaginator
{
public:
    ZV_RichTextPaginator() : m_on(false) {}
    virtual ~ZV_RichTextPaginator() {}

    bool isOn() const { return m_on; }
    void setOn(bool on) { m_on = on; }

private:
    bool m_on;
};

} // namespace RTEngine
} // namespace ORX
