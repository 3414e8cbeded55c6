// libFuzzer target: arbitrary bytes as the store file, then the store must open, set the file aside
// when it is unreadable, and take writes that read back.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "fuzz/harness/Harness.h"

namespace {
std::string g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetEnabled(false);
    g_dir = (std::filesystem::temp_directory_path() / ("tarvo-fuzz-store-" + std::to_string(getpid()))).string();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r = fuzzh::RunStoreInput({reinterpret_cast<const char*>(data), size}, g_dir);
    if (!r.problem.empty()) {
        std::fprintf(stderr, "fuzz_store: %s\n", r.problem.c_str());
        std::abort();
    }
    return 0;
}
