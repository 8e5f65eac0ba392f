// talvix_cpu_jitter: how steadily this machine runs plain CPU work, as a
// yardstick for the benchmark's frame-time spread. Several threads each do
// the same fixed piece of arithmetic (about 1 ms) over and over; on a quiet,
// dedicated machine every piece takes about as long as the others, while a
// virtual machine whose processors are shared with others shows pieces that
// take many times as long, whatever the program does.
//
//   talvix_cpu_jitter [threads] [seconds]    (defaults: processors + 1, 10)
//
// Processors + 1 threads is what the game runs on this machine: the software
// rasteriser's one thread per processor plus the game's own.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<double> sink{0};

// The fixed piece of work: a dependent chain the compiler cannot fold away.
void work(long iterations)
{
    double x = 1.0;
    for (long i = 0; i < iterations; ++i) x = x * 0.999999 + 1e-7;
    sink.store(x, std::memory_order_relaxed);
}

double msOf(long iterations)
{
    const auto start = Clock::now();
    work(iterations);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Iterations that take about `targetMs` on one thread (the fastest of a few tries).
long calibrate(double targetMs)
{
    long iterations = 100000;
    double best = 1e9;
    for (int i = 0; i < 20; ++i) best = std::min(best, msOf(iterations));
    return std::max(1L, static_cast<long>(static_cast<double>(iterations) * targetMs / best));
}

double nearestRank(const std::vector<double>& sorted, double p)
{
    const auto k = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size(), std::max<std::size_t>(k, 1)) - 1];
}

}  // namespace

int main(int argc, char** argv)
{
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const int threads = argc > 1 ? std::atoi(argv[1]) : static_cast<int>(processors) + 1;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    if (threads < 1 || seconds <= 0) {
        std::fprintf(stderr, "usage: talvix_cpu_jitter [threads] [seconds]\n");
        return 2;
    }

    const long iterations = calibrate(1.0);
    std::vector<std::vector<double>> pieces(static_cast<std::size_t>(threads));
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> workers;
    workers.reserve(pieces.size());
    for (auto& mine : pieces)
        workers.emplace_back([&mine, iterations, end] {
            while (Clock::now() < end) mine.push_back(msOf(iterations));
        });
    for (auto& w : workers) w.join();

    std::vector<double> all;
    for (const auto& mine : pieces) all.insert(all.end(), mine.begin(), mine.end());
    std::sort(all.begin(), all.end());
    const double median = nearestRank(all, 0.5);
    const auto slow = std::count_if(all.begin(), all.end(), [&](double ms) { return ms > 10 * median; });
    std::printf("cpu jitter: %d threads on %u processors, %.0f s, %zu pieces of fixed work\n", threads, processors,
                seconds, all.size());
    std::printf("  piece  median %.3f  p99 %.3f  p99.9 %.3f  max %.3f ms; %.2f %% of pieces over 10 x the median\n",
                median, nearestRank(all, 0.99), nearestRank(all, 0.999), all.back(),
                100.0 * static_cast<double>(slow) / static_cast<double>(all.size()));
    return 0;
}
