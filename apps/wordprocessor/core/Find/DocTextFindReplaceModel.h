#pragma once
// The text of a story as the find engine reads it.
#include "apps/wordprocessor/core/Find/FindReplaceModelInterface.h"

namespace ORX {
namespace SCEngine {
class SC_DocumentText;
}
namespace SC_App {

class DocTextFindReplaceModel : public FindReplaceModelInterface
{
public:
    explicit DocTextFindReplaceModel(const SCEngine::SC_DocumentText& text) : m_text(text) {}
    uint32_t GetNumChars() const override;
    uint32_t GetText(uint32_t position, unsigned short* buffer, uint32_t count) override;

private:
    const SCEngine::SC_DocumentText& m_text;
};

} // namespace SC_App
} // namespace ORX
