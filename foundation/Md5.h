#pragma once
// MD5 digest (RFC 1321) of bytes, as 32 lower-case hexadecimal digits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Md5 {
public:
    Md5();
    void Update(const void* data, size_t n);
    // Finishes the digest; the object must not be updated afterwards.
    std::string HexDigest();
    static std::string Hex(std::string_view bytes);

private:
    void Block(const uint8_t* p);
    uint32_t s_[4];
    uint64_t bytes_ = 0;
    uint8_t buf_[64];
    size_t used_ = 0;
};
