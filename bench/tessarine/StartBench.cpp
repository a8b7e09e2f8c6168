// Start to the first window shown: the real tessarine, started on one level with the
// folders of all three episodes set, against a bare main window with an MDI area built
// with the same flags, both on the offscreen platform. Each program is timed from the
// fork to the "start" line of its trace, which it writes once its window is shown (and,
// for tessarine, the level of its command line is open); the trace is a pipe, so the
// wait is a blocking read, never a poll. The four are measured in repetitions taken in a
// random order, so that a change in the machine's load meets all of them alike, and
// compared by their medians.
#include <benchmark/benchmark.h>

#include <fcntl.h>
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

// Starts program with args, its trace on a pipe, and returns the seconds until the trace's
// first line starts with "start"; the program is then killed. Negative: it never came.
double SecondsToStart(const std::string& program, const std::vector<std::string>& args) {
    const Scratch& s = Shared();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    // Everything the child needs is made before the fork.
    std::vector<std::string> env;
    auto ours = [](const std::string& var) {
        for (const char* name : {"QT_QPA_PLATFORM=", "TESSARINE_TRACE=", "HOME=", "XDG_CONFIG_HOME=",
                                 "XDG_STATE_HOME=", "XDG_CACHE_HOME=", "XDG_RUNTIME_DIR="})
            if (var.rfind(name, 0) == 0) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!ours(*e)) env.emplace_back(*e);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("TESSARINE_TRACE=/dev/fd/3");
    env.push_back("HOME=" + s.root);
    env.push_back("XDG_CONFIG_HOME=" + s.root + "/config");
    env.push_back("XDG_STATE_HOME=" + s.root + "/state");
    env.push_back("XDG_CACHE_HOME=" + s.root + "/cache");
    env.push_back("XDG_RUNTIME_DIR=" + s.root);
    std::vector<char*> envp, argv;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string name = program;
    argv.push_back(name.data());
    std::vector<std::string> argsCopy = args;
    for (std::string& a : argsCopy) argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto began = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The trace's write end as fd 3 (dup2 leaves it open across exec), nothing else.
        if (::dup2(fds[1], 3) < 0) ::_exit(127);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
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
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return seconds;
}

void Run(benchmark::State& state, const std::string& program, const std::vector<std::string>& args) {
    for (auto _ : state) {
        const double seconds = SecondsToStart(program, args);
        if (seconds < 0) {
            state.SkipWithError("the program did not start");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_BareWindow(benchmark::State& state) { Run(state, BARE_WINDOW_PROGRAM, {}); }

void BM_BareWindowWithMenu(benchmark::State& state) { Run(state, BARE_WINDOW_PROGRAM, {"--menu"}); }

void BM_TessarineOneLevel(benchmark::State& state) { Run(state, Shared().program, {Shared().level}); }

void BM_TessarineNoLevel(benchmark::State& state) { Run(state, Shared().program, {}); }

// Each run is a process start of some milliseconds: a second of them each repetition.
#define START_BENCHMARK(name) BENCHMARK(name)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1)
START_BENCHMARK(BM_BareWindow);
START_BENCHMARK(BM_BareWindowWithMenu);
START_BENCHMARK(BM_TessarineOneLevel);
START_BENCHMARK(BM_TessarineNoLevel);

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
    for (const char* base : {"BM_BareWindow", "BM_BareWindowWithMenu"}) {
        const double baseTime = reporter.Median(base);
        if (baseTime <= 0) continue;
        std::printf("\nStart to the first window shown (medians), relative to %s:\n", base);
        for (const char* name : {"BM_BareWindowWithMenu", "BM_TessarineOneLevel", "BM_TessarineNoLevel"})
            if (name != std::string(base) && reporter.Median(name) > 0)
                std::printf("  %-22s %.2f\n", name, reporter.Median(name) / baseTime);
    }
    benchmark::Shutdown();
    return 0;
}
