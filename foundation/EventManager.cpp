/*
 * Keeps a list of handlers for each event name and calls them when that name is pushed. PushEvent
 * packs name, sender and arguments into one Event that its handlers share.
 */
#include "foundation/EventManager.h"

#include "engine/reflect/Register.h"

namespace VeskEvent {

void EventManager::Register(const std::string& type, EventHandler handler) { m_dicHandlerDic[type].push_back(std::move(handler)); }

void EventManager::UnRegister(const std::string& type, const EventHandler& handler) {
    auto it = m_dicHandlerDic.find(type);
    if (it == m_dicHandlerDic.end()) return;
    auto& v = it->second;
    for (auto r = v.rbegin(); r != v.rend(); ++r)
        if (*r == handler) {
            // The base of a reverse iterator lies one element further on, so r is advanced first
            // to erase the match itself.
            v.erase(std::next(r).base());
            return;
        }
}

void EventManager::PushEvent(const std::string& type, const void* obj, std::vector<std::any> args) {
    auto it = m_dicHandlerDic.find(type);
    if (it == m_dicHandlerDic.end() || it->second.empty()) return;
    Event e;
    e.type = type;
    e.obj = obj;
    e.eventArgs.args = std::move(args);
    // Handlers may register or unregister during the push; looping over a copy keeps the iteration
    // valid.
    auto snapshot = it->second;
    for (auto& h : snapshot) h(obj, e);
}

size_t EventManager::HandlerCount(const std::string& type) const {
    auto it = m_dicHandlerDic.find(type);
    return it == m_dicHandlerDic.end() ? 0 : it->second.size();
}

TARVO_REGISTER(RegisterEventManager) {
    eng::TypeBuilder<EventManager>("EventManager", "VeskEvent.EventManager").Doc("The string-keyed event bus.");
}

}  // namespace VeskEvent
