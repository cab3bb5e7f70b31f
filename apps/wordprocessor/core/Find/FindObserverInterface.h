#pragma once
#include <cstdint>
#include <vector>

namespace ORX {
namespace SC_App {

// The user-facing side of a search: the selection and the screen's messages.
class FindObserverInterface
{
public:
    virtual void ItemFound(uint32_t position, uint32_t length) = 0;
    virtual void ItemsFound(const std::vector<uint32_t>& positions, uint32_t length) = 0;
    virtual void WrapSearchUp() = 0;
    virtual void WrapSearchDown() = 0;
    virtual void ItemNotFound() = 0;
    virtual ~FindObserverInterface() {}
};

} // namespace SC_App
} // namespace ORX
