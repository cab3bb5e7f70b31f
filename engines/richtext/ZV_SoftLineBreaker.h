#pragma once
#include <cstdint>
#include <memory>

namespace ORX {
namespace RTEngine {

// Decides where a full line may end.
class ZV_SoftLineBreaker
{
public:
    virtual ~ZV_SoftLineBreaker() {}
    // How many leading characters of text[0, count) stay on the line; 0 when
    // the text offers no break (the caller then forces one).
    virtual uint32_t BreakLine(const unsigned short* text, uint32_t count) const = 0;
    virtual bool IsSoftLineBreak(unsigned short ch) const = 0;
};

// The line-breaking rules of the pair table, scanning back from the end.
class ZV_EnglishLineBreakerImpl
{
public:
    uint32_t BreakLine(const unsigned short* text, uint32_t count) const;
};

class ZV_EnglishLineBreaker : public ZV_SoftLineBreaker
{
public:
    ZV_EnglishLineBreaker();
    ~ZV_EnglishLineBreaker() override;

    uint32_t BreakLine(const unsigned short* text, uint32_t count) const override;
    // Only U+0020.
    bool IsSoftLineBreak(unsigned short ch) const override { return ch == 0x20; }

private:
    std::unique_ptr<ZV_EnglishLineBreakerImpl> m_impl;
};

} // namespace RTEngine
} // namespace ORX
