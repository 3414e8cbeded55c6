#pragma once
// Extension points of a run of tarvo, filled by the parts of the game that exist.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct RunHooks {
    // Add fields to the exit report ("state", "level", "result", "unit", ...).
    std::vector<std::function<void(nlohmann::ordered_json&)>> report;
    // Extra columns of a --trace line (after frame and time), and their header names.
    std::vector<std::function<void(std::string& line)>> trace;
    std::vector<std::string> traceHeader;
    // On-screen controls reachable from replays ("left", "right", "jump").
    std::vector<std::string> controlNames;
    std::function<bool(const std::string& name, bool down)> control;
    // The on-screen control at a screen point in pixels, "" for none (--record: a mouse press on it).
    std::function<std::string(float x, float y)> controlAt;
    // --level ID: opens the level once the main scene has started; false with the reason in `why`
    // when it cannot.
    std::function<bool(int id, std::string& why)> openLevel;
    // --list-levels: writes the level catalogue, one "ID CATEGORY ASSET_NAME" line per slot.
    std::function<void(std::string& out)> listLevels;
    // --ads SCRIPT: the ad network plays SCRIPT; false with a message for a bad script.
    std::function<bool(const std::string& script, std::string& error)> adScript;
    // --anti-addiction OUTCOME and --channel-settings FILE (either may be empty): false with a message.
    std::function<bool(const std::string& antiAddiction, const std::string& settingsFile, std::string& error)> channelServices;
    // The scene a run on channel `channel` (an EChannelType value) starts with when the command line
    // names no scene and no level; "" for the main scene.
    std::function<std::string(int channel)> startScene;
    // --grid: the world grid over every drawn frame.
    std::function<void(bool on)> showGrid;
    // --screenshot FILE: saves the last frame; false on failure.
    std::function<bool(const std::string& file)> screenshot;
    // Windowed mode: one call per frame before the world advances (events in), one after (draw).
    std::function<bool()> windowBeginFrame;  // false: the window was closed
    std::function<void()> windowEndFrame;
    std::function<bool(int w, int h)> windowOpen;
    std::function<void()> windowClose;

    static RunHooks& Get();
};
