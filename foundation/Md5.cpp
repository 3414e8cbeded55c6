/*
 * Wraps a libcrypto digest context that lives as long as its Md5 object. The constructor starts
 * the digest, Update feeds it and HexDigest ends it; Hex runs all three on one block.
 */
#include "foundation/Md5.h"

#include <openssl/evp.h>

#include "engine/core/Log.h"

Md5::Md5() : ctx_(EVP_MD_CTX_new()) {
    // A library whose policy refuses MD5 leaves the digest empty.
    if (ctx_ && EVP_DigestInit_ex(ctx_, EVP_md5(), nullptr) == 1) return;
    // A failed allocation ends here too. The null ctx_ then turns Update into a no-op.
    eng::Log::Error("MD5: libcrypto offers no MD5 digest here");
    EVP_MD_CTX_free(ctx_);
    ctx_ = nullptr;
}

Md5::~Md5() { EVP_MD_CTX_free(ctx_); }

void Md5::Update(const void* data, size_t n) {
    if (ctx_ && n) EVP_DigestUpdate(ctx_, data, n);
}

std::string Md5::HexDigest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!ctx_ || EVP_DigestFinal_ex(ctx_, digest, &len) != 1) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(2 * len);
    for (unsigned int i = 0; i < len; ++i) {
        // High half first: byte 0xAF becomes "af".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string Md5::Hex(std::string_view bytes) {
    Md5 m;
    m.Update(bytes.data(), bytes.size());
    return m.HexDigest();
}
