#pragma once
// MD5 digest of bytes, as 32 lower-case hexadecimal digits (computed by libcrypto).
#include <cstddef>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

class Md5 {
public:
    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;
    void Update(const void* data, size_t n);
    // Finishes the digest ("" when the library has no MD5); the object must not be updated afterwards.
    std::string HexDigest();
    static std::string Hex(std::string_view bytes);

private:
    evp_md_ctx_st* ctx_;
};
