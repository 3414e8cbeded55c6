#pragma once
// The network of this build: house ads, drawn by the game itself and needing no internet. An ad is the
// full-screen card of another game of the studio's catalogue (HouseAdPanel); a load is ready at once.
#include <deque>

#include "ads/AdNetwork.h"

class HouseAdNetwork : public AdNetwork {
public:
    const char* name() const override { return "house"; }
    void Load(AdFormat format, const std::string& placement) override;
    bool IsReady(AdFormat format, const std::string& placement) const override;
    // Opens the card; without a card in the scene or a game to promote, a show failure follows.
    void Show(AdFormat format, const std::string& placement) override;
    void Tick() override;

private:
    bool ready_[2] = {false, false};
    std::deque<std::pair<AdEvent, AdEventInfo>> pending_;
    void Queue(AdEvent e, AdFormat f, const std::string& placement, const std::string& msg = {});
};
