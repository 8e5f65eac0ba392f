/*
 * Turns the benchmark's per-frame records into the lists, figures and CSV file it reports. values
 * and passValues pick one number per frame of a phase. summarise reduces such a list to
 * nearest-rank percentiles, maximum and mean. writeCsv writes every record with one column per
 * pass.
 */
#include "FrameLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

// Takes the list by value, so sorting it leaves the caller's list untouched.
Summary summarise(std::vector<double> values)
{
    Summary s;
    s.count = values.size();
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    // Nearest rank: the smallest value with at least p of the list at or below it.
    auto rank = [&](double p) {
        const auto n = static_cast<double>(values.size());
        const auto k = static_cast<std::size_t>(std::ceil(p * n));
        // With 10 values, p=0.95 gives k=ceil(9.5)=10, the largest, and p=0.5 gives k=5, the
        // fifth; the clamps keep k within 1..n.
        return values[std::min(values.size(), std::max<std::size_t>(k, 1)) - 1];
    };
    s.median = rank(0.5);
    s.p95 = rank(0.95);
    s.p99 = rank(0.99);
    s.max = values.back();
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    return s;
}

std::vector<double> FrameLog::values(const std::string& phase, double FrameRecord::*field, std::size_t skip) const
{
    std::vector<double> out;
    std::size_t seen = 0;
    for (const FrameRecord& r : frames_) {
        if (r.phase != phase) continue;
        // Skip counts only frames of this phase, so skip=1 drops that phase's first frame wherever
        // it falls in the log.
        if (seen++ < skip) continue;
        out.push_back(r.*field);
    }
    return out;
}

std::vector<double> FrameLog::passValues(const std::string& phase, std::size_t pass, std::size_t skip,
                                         std::array<double, passNames.size()> FrameRecord::*times) const
{
    std::vector<double> out;
    std::size_t seen = 0;
    for (const FrameRecord& r : frames_) {
        if (r.phase != phase) continue;
        if (seen++ < skip) continue;
        // at() throws std::out_of_range for a pass index past the end of passNames.
        out.push_back((r.*times).at(pass));
    }
    return out;
}

bool FrameLog::writeCsv(const std::string& path) const
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::fprintf(f,
                 "frame,phase,start_s,total_ms,update_ms,draw_ms,swap_ms,poll_ms,pilot_ms,pilot_cpu_ms,duck,"
                 "meteors_drawn,ship_x,ship_y,ship_z,lives,forward_speed,render_scale,cpu_ms,hud");
    // Spaces in pass names become underscores so that each column name is one token; the two loops
    // give the columns in passNames order, matching the rows, which print passMs and then
    // passCpuMs.
    for (std::string pass : passNames) {
        std::replace(pass.begin(), pass.end(), ' ', '_');
        std::fprintf(f, ",%s_ms", pass.c_str());
    }
    for (std::string pass : passNames) {
        std::replace(pass.begin(), pass.end(), ' ', '_');
        std::fprintf(f, ",%s_cpu_ms", pass.c_str());
    }
    std::fprintf(f, "\n");
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const FrameRecord& r = frames_[i];
        std::fprintf(f, "%zu,%s,%.6f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%d,%d,%.3f,%.3f,%.3f,%d,%.2f,%.3f,%.4f,%d", i,
                     r.phase.c_str(), r.startS, r.totalMs, r.updateMs, r.drawMs, r.swapMs, r.pollMs, r.pilotMs,
                     r.pilotCpuMs, r.duckTyped ? 1 : 0, r.meteorsDrawn, static_cast<double>(r.shipX),
                     static_cast<double>(r.shipY), static_cast<double>(r.shipZ), r.lives,
                     static_cast<double>(r.forwardSpeed), r.renderScale, r.cpuMs, r.hudShown ? 1 : 0);
        for (double ms : r.passMs) std::fprintf(f, ",%.4f", ms);
        for (double ms : r.passCpuMs) std::fprintf(f, ",%.4f", ms);
        std::fprintf(f, "\n");
    }
    // fclose's result also reports an error met while flushing the buffered lines.
    return std::fclose(f) == 0;
}
