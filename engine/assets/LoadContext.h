#pragma once
// State of one asset load: where we are (for messages), the errors so far, and the references
// that are resolved once the whole object tree exists.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;
class GameObject;
struct TypeInfo;

class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    // "file: object 'A/B': component T: field 'f': message"
    void Error(std::string_view msg);
    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }
    const std::string& file() const { return file_; }

    // Location of what is being read, for messages.
    std::string objectPath;
    std::string component;
    std::string field;
    // While set (building the second and later copies of a repeated piece), a message is kept only when
    // none was kept before: it would repeat what the first copy's message said. References deferred
    // meanwhile are resolved the same way.
    bool quiet = false;

    // A reference "Path/To/Object" or "Path/To/Object:Type" relative to the asset's root, resolved
    // after the tree is complete. `apply` receives the object and the component (when ":Type" was given
    // or `wantType` names a component type) and returns false when the target does not fit.
    using RefApply = std::function<bool(GameObject* go, Component* comp, std::string& why)>;
    void DeferRef(std::string ref, const TypeInfo* wantType, RefApply apply);
    // Marks the field whose value is read next (nullptrs: none). A field read again in the same load (a
    // prefab instance's override) replaces its earlier value and storage: the references deferred for
    // that value are dropped.
    void BeginField(const void* component, const void* field);
    // Resolves every deferred reference against `root`.
    void ResolveRefs(GameObject* root);
    // Looks up "Path" or "Path:Type" below root; empty path or "." is the root itself.
    static bool Lookup(GameObject* root, std::string_view ref, const TypeInfo* wantType, GameObject*& go,
                       Component*& comp, std::string& why);
    // Registry of other loads' roots for prefab instancing: references inside an instance are relative
    // to the instance's root object.
    GameObject* refRoot = nullptr;

private:
    struct Pending {
        std::string ref;
        const TypeInfo* want;
        RefApply apply;
        std::string objectPath, component, field;
        GameObject* root;
        const void* ownerComponent;
        const void* ownerField;
        bool quiet;
    };
    const void* curComponent_ = nullptr;
    const void* curField_ = nullptr;
    std::string file_;
    std::vector<std::string> errors_;
    std::vector<Pending> pending_;
};

}  // namespace eng
