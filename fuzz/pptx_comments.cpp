// Fuzz target: the input read as a .pptx's comment-authors part and then as
// a slide's comments part with the authors it gave (ReadPptxCommentAuthors,
// ReadPptxComments), each comment's date read as the conversion into a
// .ppt reads it. A refusal is a CsException; what was read before stays.
// Seeds: the comment parts of openxml/pptx/filter/tests/data/comments.pptx
// (fuzz/seeds/pptx_comments).
#include "foundation/base/CsException.h"
#include "foundation/xml/XmlBaseParser.h"
#include "openxml/pptx/convert/PptSlideInitializer.h"
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/model/PZX_Slide.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <vector>

using namespace ORX;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::map<uint32_t, PZX_Engine::PZX_CommentAuthor> authors;
    try
    {
        PZX_Filter::ReadPptxCommentAuthors(new OfficeOpenXML::XmlMemorySource(data, size), authors);
    }
    catch (const CsException&)
    {
    }
    std::vector<PZX_Engine::PZX_Comment> comments;
    try
    {
        PZX_Filter::ReadPptxComments(new OfficeOpenXML::XmlMemorySource(data, size), authors, comments);
    }
    catch (const CsException&)
    {
    }
    for (const PZX_Engine::PZX_Comment& comment : comments)
    {
        struct tm time;
        uint32_t milliseconds = 0;
        if (PZX_Engine_Conv::Utils::ParseDateTime(comment.date, time, milliseconds) &&
            (time.tm_mon < 0 || time.tm_mon > 11 || time.tm_wday < 0 || time.tm_wday > 6 || milliseconds > 999))
            __builtin_trap();
    }
    return 0;
}
