/*
 * Runs arbitrary bytes through the asset loader as one JSON file and checks the result.
 * RunAssetInput writes the bytes into a temporary assets folder, which ProbeAssetsDir builds once
 * per process, and loads them from there. A loaded tree is copied, the copy is compared with it
 * object by object, and then the probe components' calls are fired on the copy. A tree made only
 * of probe types is also instantiated live, run through frames and destroyed. A broken rule ends
 * up as text in the outcome's problem field, and an empty one means the input passed.
 */
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "fuzz/harness/Harness.h"
#include "fuzz/harness/Probes.h"

namespace fuzzh {
namespace fs = std::filesystem;

namespace {
// Binary mode keeps the input bytes unchanged, and truncation stops the tail of a longer earlier
// input from surviving in the file.
void WriteFile(const fs::path& p, std::string_view text) {
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(text.data(), std::streamsize(text.size()));
}

// Pre-order list of a tree's objects.
void Collect(eng::GameObject* g, std::vector<eng::GameObject*>& out) {
    // Parents come before their children and children in index order, so equal positions in the
    // lists of two trees of the same shape correspond. CompareCopy relies on this.
    out.push_back(g);
    eng::Transform* t = g->transform();
    for (size_t i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i)->gameObject(), out);
}

// Only the operations of the probe types may fire.
void KeepProbeCalls(eng::BindingListBase& ev) {
    // Taken before the clear, because the calls to keep are added back from it in their old order.
    auto calls = ev.persistent();
    ev.ClearPersistent();
    for (auto& c : calls)
        if (IsProbeOperation(c.method)) ev.AddPersistent(c);
}

// Gathers all probes as Refs before the first one fires. A probe that a fired call has removed by
// its turn then reads as null and is skipped.
void FireProbes(eng::GameObject* root) {
    std::vector<eng::GameObject*> nodes;
    Collect(root, nodes);
    std::vector<eng::Ref<Probe>> probes;
    for (auto* g : nodes)
        for (auto& c : g->components())
            if (auto* p = dynamic_cast<Probe*>(c.get())) probes.push_back(p);
    for (auto& r : probes) {
        Probe* p = r.get();
        if (!p) continue;
        // The filter has to run on every list before FireAll. A list added to Probe needs an entry
        // here too, or its calls stay unfiltered.
        for (eng::BindingListBase* ev : std::initializer_list<eng::BindingListBase*>{
                 &p->onVoid, &p->onBool, &p->onInt, &p->onFloat, &p->onTransform, &p->onObject, &p->onPair})
            KeepProbeCalls(*ev);
        p->FireAll();
    }
}

// Decides whether RunAssetInput may run a tree live; one component of another type is enough to
// refuse it. Types derived from the two probe types pass the cast, and so do objects without
// components.
bool ProbesOnly(eng::GameObject* root) {
    std::vector<eng::GameObject*> nodes;
    Collect(root, nodes);
    for (auto* g : nodes)
        for (auto& c : g->components())
            if (!dynamic_cast<Probe*>(c.get()) && !dynamic_cast<ProbeTarget*>(c.get())) return false;
    return true;
}

// Compares representations, not numbers: a NaN copied exactly counts as equal, while -0.0 in place
// of 0.0 counts as a change. With == both would come out the other way.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A copy has the shape of its original, equal values, and references into the original moved to the copy.
std::string CompareCopy(eng::GameObject* orig, eng::GameObject* copy) {
    std::vector<eng::GameObject*> a, b;
    Collect(orig, a);
    Collect(copy, b);
    if (a.size() != b.size()) return "copy has " + std::to_string(b.size()) + " objects, original " + std::to_string(a.size());
    // Maps each original object and component to its counterpart in the copy. It is filled
    // completely before any reference is checked, since a field may point to an object later in
    // the list.
    std::map<const eng::Object*, const eng::Object*> moved;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i]->name() != b[i]->name() || a[i]->activeSelf() != b[i]->activeSelf() || a[i]->layer() != b[i]->layer())
            return "copied object " + a[i]->Path() + " differs";
        if (a[i]->components().size() != b[i]->components().size()) return "copied object " + a[i]->Path() + " lost components";
        moved[a[i]] = b[i];
        for (size_t k = 0; k < a[i]->components().size(); ++k) moved[a[i]->components()[k].get()] = b[i]->components()[k].get();
    }
    // The pointer the copy should hold: the counterpart for something inside the original tree,
    // the same pointer for anything outside it. Null is not in the map, so null must stay null.
    auto expect = [&](const eng::Object* o) -> const eng::Object* {
        auto it = moved.find(o);
        return it == moved.end() ? o : it->second;
    };
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t k = 0; k < a[i]->components().size(); ++k) {
            auto* p = dynamic_cast<Probe*>(a[i]->components()[k].get());
            auto* q = dynamic_cast<Probe*>(b[i]->components()[k].get());
            if (!p) continue;
            std::string where = "copy of " + a[i]->Path() + ":Probe ";
            if (!q) return where + "has another type";
            if (p->i != q->i || !SameBits(p->f, q->f) || p->b != q->b || p->s != q->s || p->mode != q->mode ||
                p->ints != q->ints || p->strings != q->strings || p->bools != q->bools || p->modes != q->modes)
                return where + "has other values";
            if (expect(p->obj.get()) != q->obj.get()) return where + "field obj points elsewhere";
            if (expect(p->target.get()) != q->target.get()) return where + "field target points elsewhere";
            if (expect(p->anyComp.get()) != q->anyComp.get()) return where + "field anyComp points elsewhere";
            // Sizes are compared first because the loops below index the copy's lists by the
            // original's length.
            if (p->objs.size() != q->objs.size() || p->targets.size() != q->targets.size()) return where + "lists differ";
            for (size_t n = 0; n < p->objs.size(); ++n)
                if (expect(p->objs[n].get()) != q->objs[n].get()) return where + "field objs points elsewhere";
            for (size_t n = 0; n < p->targets.size(); ++n)
                if (expect(p->targets[n].get()) != q->targets[n].get()) return where + "field targets points elsewhere";
            if (p->onVoid.persistent().size() != q->onVoid.persistent().size()) return where + "lost calls";
            for (size_t n = 0; n < p->onVoid.persistent().size(); ++n)
                if (expect(eng::ResolveObject(p->onVoid.persistent()[n].target)) != eng::ResolveObject(q->onVoid.persistent()[n].target))
                    return where + "call target points elsewhere";
        }
    return {};
}
}  // namespace

const std::string& ProbeAssetsDir() {
    static const std::string dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "tarvo-probe-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so from here on tmpl holds the real folder
        // name.
        if (!mkdtemp(tmpl.data())) std::abort();
        fs::path root = fs::path(tmpl) / "assets";
        WriteFile(root / "Prefabs/Probe.json", R"({"kind": "prefab", "root": {"name": "Probe",
  "components": [{"type": "Probe", "i": 1, "obj": "Tip", "target": "Tip:ProbeTarget", "objs": [".", "Tip/Deep"],
                  "onVoid": ["Tip:ProbeTarget.Hit", {"call": ".:Probe.Aim", "arg": "Tip"}]}],
  "children": [{"name": "Tip", "components": [{"type": "ProbeTarget", "label": "tip"}], "children": [{"name": "Deep"}]}]}})");
        // Nests the Probe prefab as "Inner" and overrides its label "tip" with "nested", with
        // references that reach into the nested part.
        WriteFile(root / "Prefabs/Nested.json", R"({"kind": "prefab", "root": {"name": "Nested",
  "components": [{"type": "ProbeChild", "objs": ["Inner", "Inner/Tip"], "target": "Inner/Tip"}],
  "children": [{"prefab": "Prefabs/Probe", "name": "Inner", "set": {"Tip:ProbeTarget": {"label": "nested"}}}]}})");
        // Loop contains itself, while LoopA and LoopB contain each other, so an input naming one
        // of them gives the loader a cycle of one or two files.
        WriteFile(root / "Prefabs/Loop.json", R"({"kind": "prefab", "root": {"name": "Loop", "children": [{"prefab": "Prefabs/Loop"}]}})");
        WriteFile(root / "Prefabs/LoopA.json", R"({"kind": "prefab", "root": {"name": "A", "children": [{"prefab": "Prefabs/LoopB"}]}})");
        WriteFile(root / "Prefabs/LoopB.json", R"({"kind": "prefab", "root": {"name": "B", "children": [{"prefab": "Prefabs/LoopA"}]}})");
        WriteFile(root / "Prefabs/Broken.json", R"({"kind": "prefab", "root": {)");
        // Tile palettes: a good one and one with a bad entry.
        WriteFile(root / "Palettes/Probe.json", R"({"kind": "palette", "legend": ["#=Art/probe/block", "o=Art/probe/ring"]})");
        WriteFile(root / "Palettes/Broken.json", R"({"kind": "palette", "legend": ["#=Art/probe/block", "oArt/probe/ring"]})");
#ifdef TARVO_SOURCE_ASSETS
        // The game's prefabs, so that copies of real scenes and levels load and can be mutated deeply.
        std::error_code copyEc;
        // skip_existing keeps the probe files written above when names collide. The error code
        // keeps a failed copy from throwing, so the run goes on with what is there.
        fs::copy(fs::path(TARVO_SOURCE_ASSETS) / "Prefabs", root / "Prefabs", fs::copy_options::recursive | fs::copy_options::skip_existing, copyEc);
        fs::copy(fs::path(TARVO_SOURCE_ASSETS) / "Palettes", root / "Palettes", fs::copy_options::recursive | fs::copy_options::skip_existing, copyEc);
#endif
        // A link that leads out of the assets folder must never load.
        WriteFile(fs::path(tmpl) / "Outside.json", R"({"kind": "prefab", "root": {"name": "OUTSIDE"}})");
        std::error_code ec;
        fs::create_symlink(fs::path(tmpl) / "Outside.json", root / "Prefabs/Outside.json", ec);
        std::string keep = tmpl;
        // The atexit handler cannot capture, so the path needs static storage. It is constructed
        // before the handler is registered, and is therefore destroyed only after the handler has
        // run.
        static std::string cleanup = keep;
        std::atexit([] {
            std::error_code e;
            fs::remove_all(cleanup, e);
        });
        return root.string();
    }();
    return dir;
}

AssetOutcome RunAssetInput(std::string_view bytes) {
    AssetOutcome out;
    RegisterProbeTypes();
    const std::string& dir = ProbeAssetsDir();
    if (eng::Resources::root() != dir) eng::Resources::SetRoot(dir);
    WriteFile(fs::path(dir) / "Fuzz/Input.json", bytes);
    const size_t liveBefore = eng::LiveObjectCount();
    {
        eng::World w;
        eng::GameObject* root = eng::Resources::LoadAsset("Fuzz/Input", out.errors);
        out.built = root != nullptr;
        if (root && !out.errors.empty()) out.problem = "built although there were errors";
        if (!root && out.errors.empty()) out.problem = "refused without a message";
        // rfind with position 0 is a prefix test: each message must begin with the input's own
        // file name.
        for (auto& e : out.errors)
            if (out.problem.empty() && e.rfind("Fuzz/Input.json", 0) != 0) out.problem = "message does not name the file: " + e;
        if (root && out.problem.empty()) {
            std::vector<eng::GameObject*> nodes;
            Collect(root, nodes);
            for (auto* g : nodes)
                if (g->name() == "OUTSIDE") out.problem = "loaded a file outside the assets folder";
            eng::GameObject* copy = w.InstantiatePrototype(root, nullptr);
            if (out.problem.empty()) out.problem = CompareCopy(root, copy);
            // Fired only after the comparison, since the calls may change the copy's values.
            FireProbes(copy);
            if (ProbesOnly(root)) {
                eng::GameObject* live = w.Instantiate(root);
                // The Ref shows whether the object still exists after each frame, as a fired call
                // may have destroyed it already.
                eng::Ref<eng::GameObject> liveRef = live;
                w.Frame();
                if (liveRef) FireProbes(live);
                w.Frame();
                if (liveRef) w.Destroy(live);
                w.Frame();
                if (liveRef) out.problem = "destroyed object still alive after its frame";
            }
            w.DestroyPrototype(copy);
        }
        // Every input uses the same path, so the cached asset must go before the next one is
        // loaded, and before live objects are counted below.
        eng::Resources::ClearCache();
    }
    if (out.problem.empty() && eng::LiveObjectCount() != liveBefore)
        out.problem = "object ids leaked: " + std::to_string(eng::LiveObjectCount() - liveBefore);
    return out;
}

}  // namespace fuzzh
