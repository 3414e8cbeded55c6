#include "ads/HouseAdNetwork.h"

#include "engine/core/World.h"
#include "shell/Main.h"
#include "ui/HouseAdPanel.h"

void HouseAdNetwork::Queue(AdEvent e, AdFormat f, const std::string& placement, const std::string& msg) {
    AdEventInfo info;
    info.format = f;
    info.placement = placement;
    info.message = msg;
    pending_.emplace_back(e, std::move(info));
}

void HouseAdNetwork::Load(AdFormat format, const std::string& placement) {
    if (ready_[int(format)]) return;
    ready_[int(format)] = true;
    Queue(AdEvent::Loaded, format, placement);
}

bool HouseAdNetwork::IsReady(AdFormat format, const std::string&) const { return ready_[int(format)]; }

void HouseAdNetwork::Show(AdFormat format, const std::string& placement) {
    HouseAdPanel* card = eng::World::Exists() ? eng::W().FindObjectOfType<HouseAdPanel>() : nullptr;
    Main* main = eng::World::Exists() ? (Main::HasInstance() ? Main::Instance() : eng::W().FindObjectOfType<Main>()) : nullptr;
    const VeskGameData* game = main ? main->GetRandomVeskGameData() : nullptr;
    // One card at a time: a second ad (an interstitial due while a video is up) would take over the
    // first one's callbacks and its reward would be lost.
    const char* failure = !ready_[int(format)] ? "nothing loaded"
                          : !card || !game     ? "no card to show"
                          : card->IsShow()     ? "a card is already up"
                                               : nullptr;
    if (failure) {
        Queue(AdEvent::ShowFailed, format, placement, failure);
        return;
    }
    ready_[int(format)] = false;
    AdEventInfo info;
    info.format = format;
    info.placement = placement;
    // The card lives in the scene; its callbacks come from its own frame and buttons, on the main thread.
    // They go to the house network in use then (a test may have swapped networks meanwhile), after what
    // is still queued, so that "shown" always comes first.
    auto emit = [info](AdEvent e) {
        if (auto* h = dynamic_cast<HouseAdNetwork*>(&AdNetwork::Current())) {
            h->Tick();
            h->Emit(e, info);
        }
    };
    card->Open(*game, format == AdFormat::RewardedVideo, [emit] { emit(AdEvent::Rewarded); },
               [emit] { emit(AdEvent::Closed); });
    Queue(AdEvent::Shown, format, placement);
}

void HouseAdNetwork::Tick() {
    while (!pending_.empty()) {
        auto [e, info] = std::move(pending_.front());
        pending_.pop_front();
        Emit(e, info);
    }
}
