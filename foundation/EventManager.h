#pragma once
// String-keyed publish/subscribe bus between parts that do not know each other.
#include <any>
#include <map>
#include <string>
#include <vector>

#include "engine/reflect/Binding.h"
#include "foundation/Singleton.h"

namespace VeskEvent {

struct MEventArgs {
    std::vector<std::any> args;
};

struct Event {
    std::string type;
    const void* obj = nullptr;
    MEventArgs eventArgs;
};

// (sender, event); equal when receiver and method match.
using EventHandler = eng::Delegate<void(const void* sender, const Event& e)>;

class EventManager : public Singleton<EventManager> {
public:
    bool Init() { return true; }
    void Register(const std::string& type, EventHandler handler);
    // Removes the last registration equal to handler; the key stays.
    void UnRegister(const std::string& type, const EventHandler& handler);
    // Calls the handlers registered at the moment of the push, in registration order.
    void PushEvent(const std::string& type, const void* obj, std::vector<std::any> args);
    void Release() { m_dicHandlerDic.clear(); }
    size_t HandlerCount(const std::string& type) const;

private:
    std::map<std::string, std::vector<EventHandler>> m_dicHandlerDic;
};

}  // namespace VeskEvent
