// libFuzzer target: arbitrary bytes as the store's answer to the version check.
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "fuzz/harness/Harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r = fuzzh::RunVersionAnswerInput({reinterpret_cast<const char*>(data), size});
    if (!r.problem.empty()) {
        std::fprintf(stderr, "fuzz_version: %s\n", r.problem.c_str());
        std::abort();
    }
    return 0;
}
