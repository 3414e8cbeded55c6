// libFuzzer target: arbitrary bytes as a level, prefab or scene file, loaded through the asset loader.
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "fuzz/harness/Harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetEnabled(false);
    fuzzh::RegisterProbeTypes();
    fuzzh::ProbeAssetsDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r = fuzzh::RunAssetInput({reinterpret_cast<const char*>(data), size});
    if (std::getenv("TARVO_FUZZ_VERBOSE")) {
        std::fprintf(stderr, "%s\n", r.built ? "built" : "refused");
        for (auto& e : r.errors) std::fprintf(stderr, "  %s\n", e.c_str());
    }
    if (!r.problem.empty()) {
        std::fprintf(stderr, "fuzz_assets: %s\n", r.problem.c_str());
        std::abort();
    }
    return 0;
}
