#pragma once
// The command line of tarvo: options, and the run that they describe.
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool offline = false;
    bool debug = false;
    bool dumpPrefs = false;
    bool validateAssets = false;
    bool listLevels = false;
    bool grid = false;
    bool sceneGiven = false;  // --scene was on the command line
    std::string antiAddiction, channelSettings;
    std::string ads, dataDir, assetsDir, channel, language, log, report, replay, record, scene = "Main", screenshot, trace;
    long long seed = -1;
    long long monkey = -1;
    long long jitter = -1;
    static constexpr double kJitterSeconds = 0.1;  // how far --jitter moves a press
    int screenW = 0, screenH = 0;
    long long frames = -1;
    double seconds = -1;
    int level = 0;

    // False with a message in `error` for a bad command line.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

// Runs tarvo as the command line says; returns the process exit code
// (0 normal end, 1 bad asset, failed validation or a level that cannot start, 2 bad command line).
int RunTarvo(int argc, char** argv);
// The report of the run under way, as --report writes it at the end ("null" before the world exists).
std::string RunReport();
