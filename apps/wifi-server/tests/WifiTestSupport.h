#pragma once
// A private folder per test, and a stream that tests fill by hand.
#include "platform/network/PfSocketStream.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>

class WifiFolder
{
public:
    WifiFolder()
    {
        char pattern[] = "/tmp/zv-wifi-XXXXXX";
        root = mkdtemp(pattern);
    }
    ~WifiFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    static void write(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The names in the folder.
    std::string listing() const
    {
        std::string names;
        for (const auto& e : std::filesystem::directory_iterator(root))
            names += e.path().filename().string() + " ";
        return names;
    }
    std::string root;
};

// A stream whose reads return what the test gave it and whose writes are kept.
class ScriptedStream : public pf::SocketStream
{
public:
    void open(Handler) override {}
    ssize_t read(uint8_t* buffer, size_t length) override
    {
        const size_t n = std::min(length, input.size());
        std::copy(input.begin(), input.begin() + n, buffer);
        input.erase(0, n);
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const uint8_t* bytes, size_t length) override
    {
        output.append(reinterpret_cast<const char*>(bytes), length);
        return static_cast<ssize_t>(length);
    }
    bool hasSpaceAvailable() const override { return true; }
    void pauseReading(bool) override {}
    void close() override { closed = true; }
    void closeAfterLingering(double, size_t) override { close(); }
    std::string input, output;
    bool closed = false;
};
