#pragma once
// The one interface every ad network of the game is reached through: load a placement, ask whether it
// is ready, show it, and hear back through events (loaded, load failed, shown, rewarded, closed, show
// failed). Events are delivered on the main thread, from Tick() or from the network's own UI, never
// from inside the Load() or Show() call that caused them.
//
// The network in use is process-wide: the house network (cards of the studio's other games, drawn by
// the game itself) unless a run or a test picks another one with Use().
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

enum class AdFormat { RewardedVideo = 0, Interstitial = 1 };
enum class AdEvent { Loaded, LoadFailed, Shown, Rewarded, Closed, ShowFailed };
const char* AdFormatName(AdFormat f);
const char* AdEventName(AdEvent e);

struct AdEventInfo {
    AdFormat format = AdFormat::RewardedVideo;
    std::string placement;
    int errorCode = 0;
    std::string message;
};

// A component that hears ad events. The network holds it by a safe reference: a listener whose world
// went away without its destroy hook is skipped.
class AdListener : public eng::Component {
public:
    virtual void OnAdEvent(AdEvent e, const AdEventInfo& info) = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual const char* name() const = 0;
    virtual void Load(AdFormat format, const std::string& placement) = 0;
    virtual bool IsReady(AdFormat format, const std::string& placement) const = 0;
    virtual void Show(AdFormat format, const std::string& placement) = 0;
    // Delivers what is due; called once a frame by the adapter that uses the network.
    virtual void Tick() {}

    // Listeners hear the events of one format.
    void Subscribe(AdFormat format, AdListener* l);
    void Unsubscribe(AdFormat format, AdListener* l);

    static AdNetwork& Current();
    // Makes `n` the network in use (nullptr: the house network again).
    static void Use(std::unique_ptr<AdNetwork> n);

protected:
    void Emit(AdEvent e, const AdEventInfo& info);

private:
    std::vector<eng::Ref<AdListener>> listeners_[2];
};
