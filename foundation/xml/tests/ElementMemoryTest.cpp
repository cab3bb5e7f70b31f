// The per-thread free lists of the parsing states and builders: every build
// keeps them, and under AddressSanitizer a block on a list, or past the
// object it holds, is reported when touched.
#include "foundation/xml/ParsingState.h"

#include <gtest/gtest.h>

#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_TEST_POISONED_BLOCKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZV_TEST_POISONED_BLOCKS 1
#endif

namespace element_memory_test {

using ORX::OfficeOpenXML::ElementMemory;

// A block given back serves the next object of its size class on that
// thread; one given back on another thread serves that thread, whose list
// is freed when it ends. Blocks left on this thread's lists are reachable
// (the leak check at exit would see any list cut short).
TEST(ElementMemory, FreedBlocksServeTheNextObjectOfTheirSize)
{
    void* a = ElementMemory::Allocate(40);
    ElementMemory::Release(a, 40);
    void* b = ElementMemory::Allocate(48);
    EXPECT_EQ(a, b);
    // Blocks in use are distinct; freed in turn, they come back last first.
    void* d = ElementMemory::Allocate(48);
    EXPECT_NE(b, d);
    ElementMemory::Release(d, 48);
    EXPECT_EQ(d, ElementMemory::Allocate(48));
    ElementMemory::Release(d, 48);
    std::thread([b] {
        ElementMemory::Release(b, 48);
        void* c = ElementMemory::Allocate(33);
        EXPECT_EQ(b, c);
        ElementMemory::Release(c, 33);
        ElementMemory::Release(ElementMemory::Allocate(200), 200);
    }).join();
    // Larger than any class: straight to the allocator and back.
    void* large = ElementMemory::Allocate(4000);
    ElementMemory::Release(large, 4000);
}

#ifdef ZV_TEST_POISONED_BLOCKS
TEST(ElementMemoryDeathTest, TouchingAFreedBlockOrPastTheObjectIsReported)
{
    struct Case
    {
        const char* what;
        void (*touch)();
    };
    const Case cases[] = {
        {"read of a freed block",
         [] {
             volatile char* p = static_cast<char*>(ElementMemory::Allocate(24));
             ElementMemory::Release(const_cast<char*>(p), 24);
             (void)p[12];
         }},
        {"write into a freed block past its link",
         [] {
             volatile char* p = static_cast<char*>(ElementMemory::Allocate(64));
             ElementMemory::Release(const_cast<char*>(p), 64);
             p[8] = 1;
         }},
        {"write past the object, inside its block",
         [] {
             volatile char* p = static_cast<char*>(ElementMemory::Allocate(20));
             p[19] = 1;
             p[24] = 1;
         }},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(c.touch(), "AddressSanitizer: use-after-poison") << c.what;
}
#endif

} // namespace element_memory_test
