#pragma once

// Shared pieces of the benchmarks: starting reference commands, timing, the
// rounds that take turns between contenders, and the ratio lines. A ratio is
// printed only once both sides were checked to have done the same work; a
// failed check ends the benchmark with an error.

#include <QtGlobal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace tandemo::bench {

inline double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs `argv` (searched in PATH) with its standard output into `output`
// (created or truncated) and its errors to /dev/null, unless `showErrors`;
// waits for it. Its exit status, or -1 when it could not start or was killed.
inline int RunCommand(const std::vector<std::string>& argv, const std::string& output = "/dev/null",
                      bool showErrors = false) {
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!showErrors) {
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        return -1;
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `sh -c script`, as RunCommand.
inline int RunShell(const std::string& script, const std::string& output = "/dev/null") {
    return RunCommand({"sh", "-c", script}, output, true);
}

// Ends the benchmark: the two sides did not do the same work (or a side
// failed), so no ratio can be printed.
[[noreturn]] inline void Fail(const char* format, ...) {
    std::fflush(stdout);
    std::fputs("bench: FAILED: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::exit(1);
}

// Prints "ratio <name> <project/reference>" and the two times on stderr.
inline void Ratio(const std::string& name, double project, double reference,
                  const std::string& referenceName) {
    std::printf("ratio %s %.3f\n", name.c_str(), project / reference);
    std::fflush(stdout);
    std::fprintf(stderr, "  %s: project %.3f s, %s %.3f s\n", name.c_str(), project,
                 referenceName.c_str(), reference);
}

inline double Seconds(const std::function<void()>& work) {
    const double start = Now();
    work();
    return Now() - start;
}

// One contender of a comparison: its untimed preparation, the timed work,
// the untimed check of what the work left (an empty text when right, else
// what is wrong) and cleanup.
struct Trial {
    std::string name;
    std::function<void()> prepare;
    std::function<void()> work;
    std::function<std::string()> check;
    std::function<void()> cleanup;
    bool syncFirst = false;  // write back earlier output before the timing starts
    double best = 1e100;
};

// Runs the trials in turn, `runs` rounds, so that the load of a shared
// machine falls on all of them alike; keeps each one's best time. Every run
// is checked; a wrong result ends the benchmark. No round starts once
// `budget` seconds have gone by (a slow case runs once or twice only).
inline void Rounds(std::vector<Trial*> trials, int runs, double budget = 1e100) {
    const double start = Now();
    // TANDEMO_BENCH_TRACE=1 shows where the time of every run goes.
    const bool trace = !qEnvironmentVariableIsEmpty("TANDEMO_BENCH_TRACE");
    for (int round = 0; round < runs && (round == 0 || Now() - start < budget); ++round) {
        // Each round starts with the next trial: none always runs right
        // after the write-back of another's output.
        if (round > 0) {
            std::rotate(trials.begin(), trials.begin() + 1, trials.end());
        }
        for (Trial* trial : trials) {
            const double begun = Now();
            if (trial->prepare) {
                trial->prepare();
            }
            if (trial->syncFirst) {
                ::sync();
            }
            const double before = Now();
            const double seconds = Seconds(trial->work);
            trial->best = std::min(trial->best, seconds);
            if (trial->check) {
                const std::string wrong = trial->check();
                if (!wrong.empty()) {
                    Fail("%s: %s", trial->name.c_str(), wrong.c_str());
                }
            }
            const double checked = Now();
            if (trial->cleanup) {
                trial->cleanup();
            }
            if (trace) {
                std::fprintf(stderr,
                             "  . %s: prepare %.2f s, run %.3f s, check %.2f s, clean %.2f s\n",
                             trial->name.c_str(), before - begun, seconds,
                             checked - before - seconds, Now() - checked);
            }
        }
    }
}

}  // namespace tandemo::bench
