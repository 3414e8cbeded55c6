// A run of tarvo from its command line: set-up, the frame loop (headless or windowed), the report.
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <memory>

#include "engine/app/Replay.h"
#include "engine/audio/AudioDevice.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Services.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "shell/AssetCheck.h"
#include "shell/CommandLine.h"
#include "shell/Main.h"
#include "shell/Monkey.h"
#include "shell/RunHooks.h"
#include "ui/UIManager.h"

using namespace eng;

// Built on first use, so code that registers hooks can call this at any point of start-up and
// still fill the one shared instance.
RunHooks& RunHooks::Get() {
    static RunHooks h;
    return h;
}

namespace {

// Tries three places and takes the first that holds a Scenes folder. For /opt/t/bin/tarvo these
// are /opt/t/bin/assets, /opt/t/assets and /opt/t/share/tarvo/assets. If none fits, the path built
// into the program is returned, or else "assets" under the working directory, and neither is
// checked here.
std::string DefaultAssetsDir(const char* argv0) {
    namespace fs = std::filesystem;
    // With an error code the filesystem calls do not throw; a failed folder test just counts as
    // "not there".
    std::error_code ec;
    // The program's own file: argv[0] is only a name when it was found on the PATH.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc, argv[0] made absolute is the best guess left.
    if (ec || exe.empty()) exe = fs::weakly_canonical(fs::path(argv0), ec);
    for (fs::path p : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets",
                       exe.parent_path().parent_path() / "share" / "tarvo" / "assets"})
        if (fs::is_directory(p / "Scenes", ec)) return p.string();
#ifdef TARVO_SOURCE_ASSETS
    return TARVO_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

std::string ReportText(World& w) {
    nlohmann::ordered_json r;
    // Defaults come first: ordered_json keeps insertion order, so a hook that sets one of these
    // keys replaces the value in place and the layout stays the same.
    r["state"] = "None";
    r["level"] = 0;
    r["result"] = "none";
    r["frames"] = w.frameCount();
    r["time"] = w.time();
    r["panels"] = UIManager::ShownPanels();
    for (auto& f : RunHooks::Get().report) f(r);
    // Read after the hooks, so errors they log are counted too.
    r["errors"] = Log::errorCount();
    r["errorLines"] = Log::errorLines();
    // The replace handler swaps invalid UTF-8 for U+FFFD; the default one would throw, and a stray
    // byte in a logged line would cost the whole report.
    return r.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool WriteReport(const CommandLine& cl, World& w) {
    std::string text = ReportText(w);
    if (cl.report == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    } else {
        std::ofstream f(cl.report, std::ios::binary);
        f << text;
        // Flushed before the test, as a full disk may only show when the buffered bytes are
        // written out.
        f.flush();
        if (!f) {
            std::cerr << "tarvo: cannot write the report to " << cl.report << "\n";
            return false;
        }
    }
    return true;
}

// Why an output file named on the command line cannot be written, or empty. Its folder must exist and
// the name must not be a folder; whether the disk takes the bytes shows when they are written.
std::string OutputProblem(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    // A bare name such as "run.log" has no parent path and means the working directory.
    if (parent.empty()) parent = ".";
    if (!fs::is_directory(parent, ec)) return "no folder " + parent.string();
    if (fs::is_directory(path, ec)) return "it is a folder";
    return {};
}

// Touches of a recording hold for the screen size it was made at.
void WarnOfAnotherScreen(const std::string& replay, const std::vector<ReplayEvent>& events, int w, int h) {
    // Only touches depend on the size, so a replay without them, or no replay at all, returns
    // before any file is opened.
    bool touches = false;
    for (const ReplayEvent& e : events) touches = touches || e.kind == ReplayEvent::Kind::TouchDown;
    if (!touches) return;
    std::ifstream f(replay, std::ios::binary);
    std::string head(4096, '\0');
    // The first 4096 bytes are enough for the header search; a shorter file sets the fail bit, and
    // gcount gives the length really read.
    f.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(f.gcount()));
    int rw = 0, rh = 0;
    if (Replay::RecordedScreen(head, rw, rh) && (rw != w || rh != h))
        std::cerr << "tarvo: " << replay << " was recorded at " << rw << "x" << rh << " and holds touches; this screen is " << w << "x" << h
                  << " (--screen " << rw << "x" << rh << " plays it as recorded)\n";
}

// What a run keeps while its frames go on (in a browser page they outlive the call of RunTarvo).
struct Session {
    CommandLine cl;
    ReplayRecorder recorder;
    // Finish destroys it explicitly, while Prefs is still open.
    std::unique_ptr<World> world;
    std::ofstream trace;
    std::unique_ptr<ReplayPlayer> player;
    ReplayHandlers handlers;
    std::unique_ptr<Monkey> monkey;
    bool recording = false;
    // False only while a --level request waits for its scene; Frame opens the level and sets it.
    bool levelOpened = true;
    // Game time in seconds at which the run stops; negative for no limit.
    double endTime = -1;
    int exitCode = 0;

    // One frame: input in, the world advanced, the frame drawn; false when the run ends.
    bool Frame();
    // The end of the run: screenshot, recording, trace, report, window and store closed; the exit code.
    int Finish();
};

}  // namespace

// Valid JSON either way: "null" stands for a run whose world does not exist yet or is already
// gone.
std::string RunReport() { return World::Exists() ? ReportText(World::Get()) : std::string("null\n"); }

// Checks the options first, then sets up services, world, scene and input handlers, and hands
// Frame and Finish to RunFrames. Print-only options return 0 early. Refused options return 2; an
// unwritable log, trace or report, a window that does not open or a scene that does not load
// returns 1.
int RunTarvo(int argc, char** argv) {
    // Shared, because the callbacks given to RunFrames each hold a reference and may still be
    // called after this function has returned.
    auto run = std::make_shared<Session>();
    CommandLine& cl = run->cl;
    std::string err;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!cl.Parse(args, err)) {
        std::cerr << "tarvo: " << err << "\nTry 'tarvo --help'.\n";
        return 2;
    }
    if (cl.help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    eng::TypeRegistry::Get();  // runs every registration, which also fills the run hooks
    RunHooks& hooks = RunHooks::Get();
    EChannelType channel = EChannelType::None;
    if (!cl.channel.empty() && !EChannelTypeFromName(cl.channel, channel)) {
        std::cerr << "tarvo: unknown channel \"" << cl.channel << "\" (an EChannelType member name, e.g. GooglePlay)\n";
        return 2;
    }
    // The desktop's language is the default; a valid --language overwrites it.
    SystemLanguage lang = Services::DesktopLanguage();
    if (!cl.language.empty() && !SystemLanguageFromName(cl.language, lang)) {
        std::cerr << "tarvo: unknown language \"" << cl.language << "\" (e.g. English, ChineseSimplified, Spanish)\n";
        return 2;
    }
    if (cl.listLevels) {
        std::string out;
        if (hooks.listLevels) hooks.listLevels(out);
        std::cout << out;
        return 0;
    }
    if (cl.level && !hooks.openLevel) {
        std::cerr << "tarvo: --level is not available in this build\n";
        return 2;
    }
    if (cl.grid && !hooks.showGrid) {
        std::cerr << "tarvo: --grid is not available in this build\n";
        return 2;
    }
    if (!cl.screenshot.empty() && !hooks.screenshot) {
        std::cerr << "tarvo: --screenshot is not available in this build\n";
        return 2;
    }
    if (!cl.ads.empty()) {
        std::string adError;
        // The script is handed over here, before any world exists, so a bad one stops the run
        // early.
        if (!hooks.adScript || !hooks.adScript(cl.ads, adError)) {
            std::cerr << "tarvo: --ads: " << (hooks.adScript ? adError : "not available in this build") << "\n";
            return 2;
        }
    }
    // Called in every run that gets this far, also with both options empty.
    if (hooks.channelServices) {
        std::string serviceError;
        if (!hooks.channelServices(cl.antiAddiction, cl.channelSettings, serviceError)) {
            std::cerr << "tarvo: " << serviceError << "\n";
            return 2;
        }
    } else if (!cl.antiAddiction.empty() || !cl.channelSettings.empty()) {
        std::cerr << "tarvo: --anti-addiction and --channel-settings are not available in this build\n";
        return 2;
    }
    // Outputs that cannot be written fail the run before it starts, as a failed write at its end does.
    for (auto [option, file] : {std::pair{"--log", &cl.log}, {"--trace", &cl.trace}, {"--report", &cl.report}, {"--screenshot", &cl.screenshot}}) {
        // "-" means standard output for --report alone; for the others it is an ordinary file
        // name.
        if (file->empty() || (*file == "-" && std::string_view(option) == "--report")) continue;
        if (std::string why = OutputProblem(*file); !why.empty()) {
            std::cerr << "tarvo: " << option << ": cannot write " << *file << " (" << why << ")\n";
            return 1;
        }
    }
    std::vector<ReplayEvent> replayEvents;
    if (!cl.replay.empty()) {
        std::vector<std::string> errors;
        // The control names are passed in, so the hooks must have been filled by now.
        if (!Replay::Load(cl.replay, hooks.controlNames, replayEvents, errors)) {
            for (auto& e : errors) std::cerr << "tarvo: " << e << "\n";
            return 2;
        }
        if (cl.jitter >= 0) Replay::Jitter(replayEvents, uint64_t(cl.jitter), CommandLine::kJitterSeconds);
    }

    ReplayRecorder& recorder = run->recorder;
    if (!cl.record.empty() && !cl.replay.empty()) {
        std::error_code ec1, ec2;
        // Compares resolved paths, so "a.txt" and "./a.txt" count as the same file even before it
        // exists. If either path cannot be resolved, they are taken as different.
        if (std::filesystem::weakly_canonical(cl.record, ec1) == std::filesystem::weakly_canonical(cl.replay, ec2) && !ec1 && !ec2) {
            std::cerr << "tarvo: --record would overwrite the --replay file " << cl.replay << "\n";
            return 2;
        }
    }
    if (!cl.record.empty()) {
        // The recording's first comment repeats the command line without --record and its file:
        // "--seed 5 --record a.txt --headless" becomes "recorded: tarvo --seed 5 --headless".
        std::string shown = "recorded: tarvo";
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--record") ++i;
            else shown += " " + args[i];
        }
        if (!recorder.Open(cl.record, {shown})) {
            std::cerr << "tarvo: cannot write the recording to " << cl.record << "\n";
            return 2;
        }
    }

    if (!cl.log.empty() && !Log::SetFile(cl.log)) {
        std::cerr << "tarvo: --log: cannot write " << cl.log << "\n";
        return 1;
    }
    Resources::SetRoot(cl.assetsDir.empty() ? DefaultAssetsDir(argv[0]) : cl.assetsDir);
    // A channel may start in its launcher, unless the run names its scene or a level.
    std::string startScene = cl.scene;
    // The channel's own scene is used only if neither a scene nor a level was asked for; an empty
    // answer keeps cl.scene.
    if (!cl.sceneGiven && cl.level == 0 && !cl.channel.empty() && hooks.startScene)
        if (std::string s = hooks.startScene(int(channel)); !s.empty()) startScene = s;
    std::string dataDir = cl.dataDir.empty() ? Services::DesktopDataDir() : cl.dataDir;

    // Returns before Prefs::Open, so the check runs without the store; any problem found makes the
    // exit code 1.
    if (cl.validateAssets) {
        World w;
        int problems = CheckAllAssets(std::cout);
        return problems ? 1 : 0;
    }

    // The report's error count starts here, so errors logged during option handling do not show up
    // in it.
    Log::ResetCounts();
    Prefs::Open(dataDir + "/prefs.db");
    if (cl.dumpPrefs) {
        std::cout << Prefs::DumpJson() << "\n";
        Prefs::Close();
        return 0;
    }

    Services& s = Services::Get();
    s.Reset(cl.headless);
    s.dataDir = dataDir;
    s.language = lang;
    s.network = cl.offline ? NetworkReachability::NotReachable : Services::DesktopReachability();
    // Without --screen a window gets 1280 x 720, while a headless run keeps the size Services
    // holds after Reset.
    if (cl.screenW) {
        s.screenWidth = cl.screenW;
        s.screenHeight = cl.screenH;
    } else if (!cl.headless) {
        s.screenWidth = 1280;
        s.screenHeight = 720;
    }
    // Any negative seed means none was given. The clock's value then goes into the recording as a
    // comment, since without it the same random numbers could not be drawn again.
    const uint64_t seed = cl.seed >= 0 ? uint64_t(cl.seed) : uint64_t(s.clock().UtcMillis());
    s.random().Seed(seed);
    WarnOfAnotherScreen(cl.replay, replayEvents, s.screenWidth, s.screenHeight);
    if (cl.seed < 0) recorder.Comment("seed " + std::to_string(seed) + " from the clock: replay with --seed " + std::to_string(seed));
    Main::forceDebug = cl.debug;
    Log::SetEnabled(cl.debug);  // until the scene's Main says otherwise
    if (!cl.channel.empty()) Main::channelOverride = int(channel);
    // With SIGCHLD ignored the kernel reaps ended children itself, so they do not pile up as
    // zombies.
    signal(SIGCHLD, SIG_IGN);  // opened browsers are not waited for
    if (cl.grid) hooks.showGrid(true);

    {
        run->world = std::make_unique<World>();
        Input::Reset();
        if (!cl.headless && hooks.windowOpen && !hooks.windowOpen(s.screenWidth, s.screenHeight)) {
            std::cerr << "tarvo: cannot open a window (no display?); use --headless\n";
            return 1;
        }
        // The first frame is on screen before the audio device is opened (the music then joins in).
        Audio::SetDeferred(!cl.headless);
        // Index of the first error line the load will add: with 2 errors logged before,
        // errorLines[2] names the cause. The bounds test below covers a load that failed without
        // adding a line.
        const size_t errorsBefore = size_t(Log::errorCount());
        if (!SceneLoader::LoadScene(startScene)) {
            const std::vector<std::string>& lines = Log::errorLines();
            std::cerr << "tarvo: the scene \"" << startScene << "\" could not be loaded"
                      << (errorsBefore < lines.size() ? ": " + lines[errorsBefore] : std::string()) << "\n";
            Prefs::Close();
            return 1;
        }
        std::ofstream& trace = run->trace;
        if (!cl.trace.empty()) {
            trace.open(cl.trace, std::ios::binary);
            if (!trace.is_open()) {
                std::cerr << "tarvo: --trace: cannot write " << cl.trace << "\n";
                Prefs::Close();
                return 1;
            }
            // One header name per extra column, in the order in which the trace hooks append their
            // values.
            std::string head = "frame time";
            for (auto& h : hooks.traceHeader) head += " " + h;
            trace << head << "\n";
        }
        run->player = std::make_unique<ReplayPlayer>(std::move(replayEvents));
        run->recording = recorder.isOpen();
        // A plain pointer on purpose: the handlers live inside the session, and a shared_ptr
        // captured there would keep it alive forever.
        Session* self = run.get();
        // A click or control that reached nothing is not recorded: it changed nothing.
        run->handlers.click = [self](const std::string& p) {
            bool done = Button::ClickAtPath(p);
            if (self->recording && done) self->recorder.Click(p);
            return done;
        };
        run->handlers.control = [self](const std::string& name, bool down) {
            RunHooks& hooks = RunHooks::Get();
            bool done = hooks.control && hooks.control(name, down);
            if (self->recording && done) self->recorder.Control(name, down);
            return done;
        };
        if (run->recording) {
            if (hooks.controlAt) recorder.SetControlAt([&hooks](Vec2 p) { return hooks.controlAt(p.x, p.y); });
            // From here on the recorder hears pointer input directly; Finish must detach it before
            // the recorder closes.
            Input::SetListener(&recorder);
        }
        // Without an explicit end, a headless run stops 10 s of game time after its replay (or after 60 s).
        run->endTime = cl.seconds >= 0 ? cl.seconds
                                       : (cl.frames < 0 && cl.headless ? run->player->lastTime() + (cl.replay.empty() ? 60.0 : 10.0) : -1);
        run->levelOpened = cl.level == 0;
        // Built in every run, but Frame steps it only when --monkey was given; seed 0 is just a
        // filler otherwise.
        run->monkey = std::make_unique<Monkey>(uint64_t(cl.monkey < 0 ? 0 : cl.monkey));
    }
    const double frameDt = 1.0 / 30.0;
    // Windowed runs keep to the clock; headless ones too while a web request runs.
    auto paced = [headless = cl.headless] { return !headless || Http::InFlight() > 0; };
    if (!RunFrames(frameDt, paced, [run] { return run->Frame(); }, [run] { return run->Finish(); }))
        return 0;  // the page drives the frames from now on
    // Finish has run by now and left its result here.
    return run->exitCode;
}

// Order matters: limits are tested first, then window events, replay and monkey feed input, then
// the world advances, and only after that come the trace, the drawing and the quit test.
bool Session::Frame() {
    World& w = *world;
    Services& s = Services::Get();
    RunHooks& hooks = RunHooks::Get();
    // Tested before the frame runs, so --frames 3 gives exactly three frames and --frames 0 none.
    if (cl.frames >= 0 && w.frameCount() >= uint64_t(cl.frames)) return false;
    // The small tolerance ends a 1-second run whose clock stands a rounding error below 1.0,
    // instead of adding a frame. A headless run without --seconds or --frames whose replay ends at
    // 12.5 s has an endTime of 22.5.
    if (endTime >= 0 && w.time() + 1e-9 >= endTime) return false;
    // Time of the frame about to run, not the last one: at 30 frames per second the first gets
    // 1/30, about 0.0333.
    double frameTime = double(w.frameCount() + 1) / w.targetFrameRate();
    // Before any input of the frame arrives, so that what is recorded carries this frame's time.
    if (recording) recorder.BeginFrame(frameTime, s.screenWidth, s.screenHeight);
    if (!cl.headless && hooks.windowBeginFrame && !hooks.windowBeginFrame()) return false;
    player->Apply(frameTime, handlers);
    // No random input until the requested level is open, so the monkey cannot wander off in the
    // menus first.
    if (cl.monkey >= 0 && levelOpened) monkey->Step(handlers);
    w.Frame();
    // Two frames let the main scene start first. The flag is set before the call, so the hook is
    // tried once only; RunTarvo has already refused --level without this hook.
    if (!levelOpened && w.frameCount() >= 2) {
        levelOpened = true;
        std::string why;
        if (!hooks.openLevel(cl.level, why)) {
            // Said whatever --debug says: the run has nothing to play.
            std::cerr << "tarvo: --level " << cl.level << ": " << why << "\n";
            exitCode = 1;
            return false;
        }
    }
    if (trace.is_open()) {
        char buf[64];
        // Frame 12 at 0.4 s reads "12 0.4000". Nothing is put between columns here, so each hook
        // appends its own separator.
        std::snprintf(buf, sizeof buf, "%llu %.4f", (unsigned long long)w.frameCount(), w.time());
        std::string line = buf;
        for (auto& f : hooks.trace) f(line);
        trace << line << "\n";
    }
    Input::EndFrame();
    if (!cl.headless) {
        if (hooks.windowEndFrame) hooks.windowEndFrame();
        if (w.frameCount() == 1) Audio::SetDeferred(false);
    }
    // Tested last, so the frame that asked to quit is still traced and drawn.
    if (w.quitRequested()) {
        exitCode = w.exitCode();
        return false;
    }
    return true;
}

// Each failing step reports itself and sets the exit code to 1 only if it is still 0, so the first
// cause survives and the remaining steps still run.
int Session::Finish() {
    World& w = *world;
    RunHooks& hooks = RunHooks::Get();
    if (!cl.screenshot.empty() && !hooks.screenshot(cl.screenshot)) {
        std::cerr << "tarvo: could not save the screenshot to " << cl.screenshot << "\n";
        exitCode = exitCode ? exitCode : 1;
    }
    if (recording) {
        // Detached first, so that no later input reaches a closed recorder.
        Input::SetListener(nullptr);
        if (!recorder.Close()) {
            std::cerr << "tarvo: the recording " << cl.record << " is incomplete (a write failed)\n";
            exitCode = exitCode ? exitCode : 1;
        }
    }
    // The stream keeps its error state, so this one test also catches a write that failed many
    // frames ago.
    if (trace.is_open() && !trace.flush()) {
        std::cerr << "tarvo: the trace " << cl.trace << " is incomplete (a write failed)\n";
        exitCode = exitCode ? exitCode : 1;
    }
    // Before the report, so that errors logged while quitting are in it.
    w.Quit();
    if (!cl.report.empty() && !WriteReport(cl, w)) exitCode = exitCode ? exitCode : 1;
    if (!cl.headless && hooks.windowClose) hooks.windowClose();
    // The world goes before the store closes, so components torn down here can still reach their
    // preferences.
    world.reset();
    Prefs::Close();
    // Checked last, to cover lines logged during the teardown above.
    if (!cl.log.empty() && !Log::fileIntact()) {
        std::cerr << "tarvo: the log " << cl.log << " is incomplete (a write failed)\n";
        exitCode = exitCode ? exitCode : 1;
    }
    return exitCode;
}
