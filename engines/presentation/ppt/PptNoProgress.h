#pragma once
// The progress of a read or write that nobody watches.
#include <string>
#include <vector>

#include "engines/presentation/model/iPZMFilter.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/ProgressDivisor.h"

namespace ORX {
namespace PptFilter {

class NoProgress : public ProgressUpdater
{
public:
    void updateProgress(double) override {}
};

// A filter's progress that shows nothing and keeps the load's warnings, one
// line each (units past ASCII as '?').
class WarningList : public PZEngine::iPZMFilter::iPZMFilterProgress, public ProgressUpdater
{
public:
    explicit WarningList(std::vector<std::string>& warnings) : m_warnings(warnings) {}
    void Update(unsigned int) override {}
    ProgressUpdater& getProgressUpdate() override { return *this; }
    void Warn(const CsString& text) override
    {
        std::string line;
        for (uint32_t i = 0; i < text.m_ulCount; ++i)
            line += text.m_pBuffer[i] < 0x80 ? char(text.m_pBuffer[i]) : '?';
        m_warnings.push_back(line);
    }
    void updateProgress(double) override {}

private:
    std::vector<std::string>& m_warnings;
};

} // namespace PptFilter
} // namespace ORX
