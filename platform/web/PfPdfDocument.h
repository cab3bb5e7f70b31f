#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/PgTypes.h"

typedef struct _PopplerDocument PopplerDocument;

namespace pg {
class Context;
}

namespace pf {

// A PDF document over poppler-glib: opened from a file or bytes, locked
// when it needs a password we do not have, its pages' boxes, and a page
// drawn into a graphics context under the caller's transform (the page's
// top-left at the origin, one unit a point, y down).
class PdfDocument
{
public:
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Null when the bytes are not a PDF poppler can read; a locked document
    // when it is encrypted with a user password.
    static std::shared_ptr<PdfDocument> openFile(const std::string& path);
    static std::shared_ptr<PdfDocument> openData(std::vector<unsigned char> bytes);

    bool isLocked() const { return m_locked; }
    // 0 for a locked document.
    int pageCount() const;
    // The page's size as shown (its crop box after rotation), from (0, 0);
    // an empty rectangle for a page out of range.
    pg::Rect mediaBox(int page) const;
    // The crop box in the page's own space (before rotation).
    pg::Rect cropBox(int page) const;
    // False for a page out of range or a locked document.
    bool drawPage(int page, pg::Context& context) const;

private:
    PdfDocument() = default;
    std::vector<unsigned char> m_bytes; // poppler reads them while the document lives
    PopplerDocument* m_doc = nullptr;
    bool m_locked = false;
};

} // namespace pf
