/*
 * Keeps one ad network for the whole process and passes its events to listeners grouped by ad
 * format. Listeners are held through eng::Ref, and empty references are dropped whenever a list is
 * edited. Replacing the network carries the lists over.
 */
#include "ads/AdNetwork.h"

#include <algorithm>

#include "ads/HouseAdNetwork.h"

const char* AdFormatName(AdFormat f) { return f == AdFormat::RewardedVideo ? "video" : "interstitial"; }

const char* AdEventName(AdEvent e) {
    switch (e) {
        case AdEvent::Loaded: return "loaded";
        case AdEvent::LoadFailed: return "load failed";
        case AdEvent::Shown: return "shown";
        case AdEvent::Rewarded: return "rewarded";
        case AdEvent::Closed: return "closed";
        case AdEvent::ShowFailed: return "show failed";
    }
    return "";
}

void AdNetwork::Subscribe(AdFormat format, AdListener* l) {
    auto& v = listeners_[int(format)];
    std::erase_if(v, [](const eng::Ref<AdListener>& r) { return !r; });
    // A listener already in the list is not added again, so it hears an event once.
    if (l && std::find(v.begin(), v.end(), eng::Ref<AdListener>(l)) == v.end()) v.emplace_back(l);
}

void AdNetwork::Unsubscribe(AdFormat format, AdListener* l) {
    auto& v = listeners_[int(format)];
    std::erase_if(v, [l](const eng::Ref<AdListener>& r) { return !r || r.get() == l; });
}

void AdNetwork::Emit(AdEvent e, const AdEventInfo& info) {
    // A copy: a handler may subscribe or unsubscribe.
    std::vector<eng::Ref<AdListener>> v = listeners_[int(info.format)];
    for (const eng::Ref<AdListener>& r : v) {
        auto& live = listeners_[int(info.format)];
        // Checks the live list again, so a listener removed by an earlier handler in this round is
        // skipped. One added during the round waits for the next event.
        if (AdListener* l = r.get(); l && std::find(live.begin(), live.end(), r) != live.end()) l->OnAdEvent(e, info);
    }
}

namespace {
std::unique_ptr<AdNetwork>& Slot() {
    static std::unique_ptr<AdNetwork> n;
    return n;
}
}  // namespace

AdNetwork& AdNetwork::Current() {
    std::unique_ptr<AdNetwork>& n = Slot();
    // Created on first use, so Current has a network even if Use was never called.
    if (!n) n = std::make_unique<HouseAdNetwork>();
    return *n;
}

void AdNetwork::Use(std::unique_ptr<AdNetwork> n) {
    std::unique_ptr<AdNetwork>& slot = Slot();
    // Passing null switches back to the house network.
    if (!n) n = std::make_unique<HouseAdNetwork>();
    // The adapters subscribed once; they go on hearing the network that replaces this one.
    if (slot)
        for (int f = 0; f < 2; ++f) n->listeners_[f] = slot->listeners_[f];
    // Destroys the old network, so the lists must be copied before this, and references obtained
    // from Current earlier become invalid.
    slot = std::move(n);
}
