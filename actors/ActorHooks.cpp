// What a run of tarvo reports about the player's unit: trace columns and the report's "unit".
#include <cstdio>
#include <nlohmann/json.hpp>

#include "actors/UnitMovement.h"
#include "engine/core/World.h"
#include "engine/reflect/Register.h"
#include "game/GameCtrl.h"
#include "shell/RunHooks.h"

namespace {
// Searches the live UnitMovement objects on each call and takes the first that is both not an NPC
// and on an object named "Unit". Renaming that object makes this return null, which both callbacks
// below must handle.
UnitMovement* PlayerUnit() {
    std::vector<UnitMovement*> units;
    eng::W().FindObjectsOfType(units);
    for (UnitMovement* u : units)
        if (!u->isNpc && u->gameObject()->name() == "Unit") return u;
    return nullptr;
}

// Asks HasInstance before touching Instance, so a run without a GameCtrl reports "None".
const char* StateName() {
    GameCtrl* gc = GameCtrl::HasInstance() ? GameCtrl::Instance() : nullptr;
    return gc ? EGameStateName(gc->gameState) : "None";
}
}  // namespace

TARVO_REGISTER(RegisterActorHooks) {
    RunHooks& h = RunHooks::Get();
    // These seven names must match, in order and number, the values that both branches of the
    // trace callback write.
    h.traceHeader.insert(h.traceHeader.end(), {"x", "y", "vx", "vy", "grounded", "gravity", "state"});
    h.trace.push_back([](std::string& line) {
        char buf[160];
        UnitMovement* u = PlayerUnit();
        eng::Rigidbody2D* r = u ? u->Rig() : nullptr;
        if (u && r) {
            eng::Vec3 p = u->transform()->position();
            eng::Vec2 v = r->velocity();
            std::snprintf(buf, sizeof buf, " %.4f %.4f %.4f %.4f %d %g %s", p.x, p.y, v.x, v.y, u->IsGrounded() ? 1 : 0,
                          r->gravityScale(), StateName());
        } else {
            // Six dashes fill x to gravity, so the row keeps its seven columns when the unit or
            // its body is absent.
            std::snprintf(buf, sizeof buf, " - - - - - - %s", StateName());
        }
        line += buf;
    });
    h.report.push_back([](nlohmann::ordered_json& r) {
        // Without a player unit the report has no "unit" key at all.
        if (UnitMovement* u = PlayerUnit()) {
            eng::Vec3 p = u->transform()->position();
            r["unit"] = {{"x", p.x}, {"y", p.y}};
        }
    });
}
