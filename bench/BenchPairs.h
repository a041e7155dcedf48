#pragma once

// Interleaved pairs: the trials of a comparison run in turn, round after
// round, the order reversed every other round, so that each side of every
// pair goes first as often as the other; a ratio is the median of the
// rounds' ratios, each taken between two runs made one right after the
// other on the shared machine. Every run is checked (a wrong result ends
// the benchmark, before any ratio).

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BenchProcess.h"

namespace tandemo::bench {

inline double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs `trials` in `rounds` rounds, the order reversed every other round;
// each run prepared, synced when the trial says so, then `beforeTiming`
// (when set) just before its timed work, then checked and cleaned. Returns
// the times of each trial, by round.
inline std::vector<std::vector<double>> PairedRounds(
    const std::vector<Trial*>& trials, int rounds,
    const std::function<void(const Trial&)>& beforeTiming = {}) {
    std::vector<std::vector<double>> times(trials.size());
    const bool trace = !qEnvironmentVariableIsEmpty("TANDEMO_BENCH_TRACE");
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < trials.size(); ++k) {
            const size_t t = round % 2 == 0 ? k : trials.size() - 1 - k;
            Trial& trial = *trials[t];
            if (trial.prepare) {
                trial.prepare();
            }
            if (trial.syncFirst) {
                ::sync();
            }
            if (beforeTiming) {
                beforeTiming(trial);
            }
            const double seconds = Seconds(trial.work);
            times[t].push_back(seconds);
            trial.best = std::min(trial.best, seconds);
            if (trial.check) {
                const std::string wrong = trial.check();
                if (!wrong.empty()) {
                    Fail("%s: %s", trial.name.c_str(), wrong.c_str());
                }
            }
            if (trial.cleanup) {
                trial.cleanup();
            }
            if (trace) {
                std::fprintf(stderr, "  . %s: run %.3f s\n", trial.name.c_str(), seconds);
            }
        }
    }
    return times;
}

// Prints "ratio <name> <median of the rounds' ratios>", and on stderr the
// medians of both sides and the lowest and highest ratio of a round.
inline void PairedRatio(const std::string& name, const std::vector<double>& ours,
                        const std::vector<double>& theirs, const std::string& referenceName) {
    std::vector<double> ratios;
    for (size_t r = 0; r < ours.size() && r < theirs.size(); ++r) {
        ratios.push_back(ours[r] / theirs[r]);
    }
    std::printf("ratio %s %.3f\n", name.c_str(), MedianOf(ratios));
    std::fflush(stdout);
    std::fprintf(stderr,
                 "  %s: project %.3f s, %s %.3f s (medians of %zu pairs), pairs' ratios %.3f to "
                 "%.3f\n",
                 name.c_str(), MedianOf(ours), referenceName.c_str(), MedianOf(theirs),
                 ratios.size(), *std::min_element(ratios.begin(), ratios.end()),
                 *std::max_element(ratios.begin(), ratios.end()));
}

}  // namespace tandemo::bench
