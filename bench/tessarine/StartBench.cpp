// Start to the first window shown: the real tessarine, started on one level with the
// folders of all three episodes set, against a bare main window with an MDI area built
// with the same flags (and the same with a menu bar of one menu, or of as many menus as
// tessarine shows with a level open).
//
// Two measures. "Map": under an X server of the benchmark's own (Xvfb) on the xcb
// platform, from the fork to the MapNotify of the program's first window, which the
// benchmark reads from the server as a client watching the root window: when the window
// shows. "Start": on the offscreen platform, from the fork to the "start" line of the
// program's trace, which tessarine writes once it is up with the level of its command line
// open, and the bare window once it is shown; the trace is a pipe. Both waits block on a
// read, never a poll. The runs are measured in repetitions taken in a random order, so
// that a change in the machine's load meets all of them alike, and compared by their
// medians.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <string>
#include <vector>

#ifdef KEEN_BENCH_XCB
#include <xcb/xcb.h>
#endif

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A scratch home for the programs: tessarine copied beside its own settings file (it
// reads Tessarine.ini beside the program), a level, and the XDG folders.
struct Scratch {
    std::string root, program, level;
    Scratch() {
        char name[] = "/tmp/bench_start_XXXXXX";
        if (!::mkdtemp(name)) std::abort();
        root = name;
        fs::create_directories(root + "/bin");
        program = root + "/bin/tessarine";
        fs::copy_file(TESSARINE_PROGRAM, program);
        std::ofstream ini(root + "/bin/Tessarine.ini");
        ini << "[Paths]\n";
        for (int e = 1; e <= 3; ++e) ini << "Keen " << e << "=" << KEEN_DEMO_DIR << "/k" << e << "\n";
        level = root + "/Level01.ck1";
        fs::copy_file(std::string(KEEN_DEMO_DIR) + "/levels/Level01.ck1", level);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

Scratch& Shared() {
    static Scratch scratch;
    return scratch;
}

// The environment of a program started by the benchmark: its own home and XDG folders,
// the trace on fd 3, the platform and, for xcb, the display.
std::vector<std::string> ProgramEnvironment(const std::string& platform, const std::string& display) {
    const Scratch& s = Shared();
    std::vector<std::string> env;
    auto ours = [](const std::string& var) {
        for (const char* name : {"QT_QPA_PLATFORM=", "TESSARINE_TRACE=", "HOME=", "XDG_CONFIG_HOME=",
                                 "XDG_STATE_HOME=", "XDG_CACHE_HOME=", "XDG_RUNTIME_DIR=", "DISPLAY=",
                                 "WAYLAND_DISPLAY="})
            if (var.rfind(name, 0) == 0) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!ours(*e)) env.emplace_back(*e);
    env.push_back("QT_QPA_PLATFORM=" + platform);
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    env.push_back("TESSARINE_TRACE=/dev/fd/3");
    env.push_back("HOME=" + s.root);
    env.push_back("XDG_CONFIG_HOME=" + s.root + "/config");
    env.push_back("XDG_STATE_HOME=" + s.root + "/state");
    env.push_back("XDG_CACHE_HOME=" + s.root + "/cache");
    env.push_back("XDG_RUNTIME_DIR=" + s.root);
    return env;
}

// Starts program with args in env, its trace's write end as fd 3, and returns its pid
// (negative on failure). Everything the child needs is made before the fork.
pid_t Launch(const std::string& program, const std::vector<std::string>& args, std::vector<std::string> env,
             int traceFd) {
    std::vector<char*> envp, argv;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string name = program;
    argv.push_back(name.data());
    std::vector<std::string> argsCopy = args;
    for (std::string& a : argsCopy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The trace's write end as fd 3 (dup2 leaves it open across exec), nothing else.
        if (::dup2(traceFd, 3) < 0) ::_exit(127);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Starts program with args, its trace on a pipe, and returns the seconds until the trace's
// first line starts with "start"; the program is then killed. Negative: it never came.
double SecondsToStart(const std::string& program, const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    std::vector<std::string> env = ProgramEnvironment("offscreen", "");
    const auto began = std::chrono::steady_clock::now();
    const pid_t pid = Launch(program, args, std::move(env), fds[1]);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return -1;
    }
    std::string got;
    double seconds = -1;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the program ended without its line
        got.append(buffer, static_cast<std::size_t>(n));
        if (got.rfind("start", 0) == 0 && got.find('\n') != std::string::npos) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            break;
        }
    }
    ::close(fds[0]);
    Stop(pid);
    return seconds;
}

#ifdef KEEN_BENCH_XCB
// An X server of the benchmark's own, on a display number it picks itself, and a
// connection to it that hears of every window mapped on its root.
class OwnServer {
public:
    OwnServer() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        std::vector<std::string> args = {"-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
        server_ = Launch("/usr/bin/Xvfb", args, std::vector<std::string>(environ, environ + Count(environ)), fds[1]);
        ::close(fds[1]);
        // The server writes its display number once it is ready.
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) return;
        display_ = ":" + number;
        connection_ = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(connection_)) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        ready_ = true;
    }
    ~OwnServer() {
        if (connection_) xcb_disconnect(connection_);
        if (server_ > 0) Stop(server_);
    }
    bool Ready() const { return ready_; }
    const std::string& Display() const { return display_; }
    // Drops what the server told of earlier runs.
    void Forget() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) std::free(e);
    }
    // Waits (blocking, up to ten seconds) for a window of the root to be mapped; false
    // when none was.
    bool AwaitMap() {
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
                const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
                std::free(e);
                if (mapped) return true;
            }
            pollfd p{xcb_get_file_descriptor(connection_), POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0 || xcb_connection_has_error(connection_)) return false;
        }
    }

private:
    static std::size_t Count(char** list) {
        std::size_t n = 0;
        while (list[n]) ++n;
        return n;
    }
    pid_t server_ = -1;
    std::string display_;
    xcb_connection_t* connection_ = nullptr;
    bool ready_ = false;
};

OwnServer& Server() {
    static OwnServer server;
    return server;
}

// Starts program with args on the xcb platform under the benchmark's server and returns
// the seconds until its first window is mapped; the program is then killed.
double SecondsToMap(const std::string& program, const std::vector<std::string>& args) {
    OwnServer& server = Server();
    if (!server.Ready()) return -1;
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return -1;
    std::vector<std::string> env = ProgramEnvironment("xcb", server.Display());
    server.Forget();
    const auto began = std::chrono::steady_clock::now();
    const pid_t pid = Launch(program, args, std::move(env), null);
    ::close(null);
    if (pid < 0) return -1;
    const bool mapped = server.AwaitMap();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    Stop(pid);
    return mapped ? seconds : -1;
}
#endif

using Measure = double (*)(const std::string&, const std::vector<std::string>&);

void Run(benchmark::State& state, Measure measure, const std::string& program, const std::vector<std::string>& args) {
    for (auto _ : state) {
        const double seconds = measure(program, args);
        if (seconds < 0) {
            state.SkipWithError("the program did not start");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// tessarine's menu bar with a level open: File, Edit, View, Tools and Level.
constexpr const char* kLevelMenus = "5";

void BM_BareWindow(benchmark::State& state) { Run(state, SecondsToStart, BARE_WINDOW_PROGRAM, {}); }

void BM_BareWindowWithMenu(benchmark::State& state) { Run(state, SecondsToStart, BARE_WINDOW_PROGRAM, {"--menu"}); }

void BM_BareWindowWithMenus(benchmark::State& state) {
    Run(state, SecondsToStart, BARE_WINDOW_PROGRAM, {"--menus", kLevelMenus});
}

void BM_TessarineOneLevel(benchmark::State& state) { Run(state, SecondsToStart, Shared().program, {Shared().level}); }

void BM_TessarineNoLevel(benchmark::State& state) { Run(state, SecondsToStart, Shared().program, {}); }

#ifdef KEEN_BENCH_XCB
void BM_MapBareWindow(benchmark::State& state) { Run(state, SecondsToMap, BARE_WINDOW_PROGRAM, {}); }

void BM_MapBareWindowWithMenu(benchmark::State& state) { Run(state, SecondsToMap, BARE_WINDOW_PROGRAM, {"--menu"}); }

void BM_MapBareWindowWithMenus(benchmark::State& state) {
    Run(state, SecondsToMap, BARE_WINDOW_PROGRAM, {"--menus", kLevelMenus});
}

void BM_MapTessarineOneLevel(benchmark::State& state) { Run(state, SecondsToMap, Shared().program, {Shared().level}); }

void BM_MapTessarineNoLevel(benchmark::State& state) { Run(state, SecondsToMap, Shared().program, {}); }
#endif

// Each run is a process start of some milliseconds: a second of them each repetition.
#define START_BENCHMARK(name) BENCHMARK(name)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1)
START_BENCHMARK(BM_BareWindow);
START_BENCHMARK(BM_BareWindowWithMenu);
START_BENCHMARK(BM_BareWindowWithMenus);
START_BENCHMARK(BM_TessarineOneLevel);
START_BENCHMARK(BM_TessarineNoLevel);
#ifdef KEEN_BENCH_XCB
START_BENCHMARK(BM_MapBareWindow);
START_BENCHMARK(BM_MapBareWindowWithMenu);
START_BENCHMARK(BM_MapBareWindowWithMenus);
START_BENCHMARK(BM_MapTessarineOneLevel);
START_BENCHMARK(BM_MapTessarineNoLevel);
#endif

// The console's report, keeping the median of each benchmark's repetitions by its name.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians_[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    double Median(const std::string& name) const {
        const auto found = medians_.find(name);
        return found == medians_.end() ? 0 : found->second;
    }

private:
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    // Repetitions in a random order unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=9", interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {repetitions, interleave});
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each measure against each of its bare windows.
    for (const char* measure : {"BM_Map", "BM_"}) {
        const std::string m = measure;
        const char* what = m == "BM_Map" ? "Start to the first window mapped (xcb, MapNotify)"
                                         : "Start to the trace's start line (offscreen; tessarine with its level open)";
        for (const char* base : {"BareWindow", "BareWindowWithMenu", "BareWindowWithMenus"}) {
            const double baseTime = reporter.Median(m + base);
            if (baseTime <= 0) continue;
            std::printf("\n%s, medians relative to %s%s:\n", what, (m + base).c_str(),
                        std::string(base) == "BareWindowWithMenus" ? " (5 menus)" : "");
            for (const char* name : {"BareWindowWithMenu", "BareWindowWithMenus", "TessarineOneLevel", "TessarineNoLevel"})
                if (name != std::string(base) && reporter.Median(m + name) > 0)
                    std::printf("  %-26s %.2f  (%.1f ms against %.1f ms)\n", (m + name).c_str(),
                                reporter.Median(m + name) / baseTime, reporter.Median(m + name), baseTime);
        }
    }
    benchmark::Shutdown();
    return 0;
}
