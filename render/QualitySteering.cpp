#include "render/QualitySteering.h"

#include <algorithm>

QualitySteering::QualitySteering(double targetSeconds, std::size_t lowest) :
    target_(targetSeconds),
    lowest_(std::min(lowest, lowestQuality)),
    retryAfter_(qualitySteps.size(), 0.0),
    retryWait_(qualitySteps.size(), firstRetryWait)
{
    batch_.reserve(batchFrames);
}

std::size_t QualitySteering::frameTook(double seconds)
{
    if (!(seconds > 0)) return step_;
    if (seconds >= stallSeconds) {
        // A stall is not judged; but frames this slow one after another are
        // the machine itself, too slow for this step by far: down at once.
        if (++slowInARow_ < stallsInARow) return step_;
        slowInARow_ = 0;
        over_ = batchesToDrop - 1;
        judge(seconds);
        return step_;
    }
    slowInARow_ = 0;
    if (skip_ > 0) {
        --skip_;  // the first frame at a new step also made its targets
        return step_;
    }
    clock_ += seconds;
    batch_.push_back(seconds);
    const auto frames = batch_.size();
    const bool quickStart = !judged_ && frames == static_cast<std::size_t>(firstBatchFrames) &&
                            *std::min_element(batch_.begin(), batch_.end()) >= farOver * target_;
    if (frames < static_cast<std::size_t>(batchFrames) && !quickStart) return step_;
    std::nth_element(batch_.begin(), batch_.begin() + static_cast<std::ptrdiff_t>(frames / 2), batch_.end());
    const double median = batch_[frames / 2];
    batch_.clear();
    judged_ = true;
    judge(median);
    return step_;
}

void QualitySteering::judge(double median)
{
    const double cost = qualitySteps[step_].relativeCost;
    const auto predicted = [&](std::size_t step) { return median * qualitySteps[step].relativeCost / cost; };

    if (median > target_) {
        room_ = 0;
        ++over_;
        if ((over_ < batchesToDrop && median < farOver * target_) || step_ == lowest_) return;
        // Straight down to the best step predicted to fit, at least one.
        std::size_t next = step_ + 1;
        while (next < lowest_ && predicted(next) > target_) ++next;
        // Leaving a step soon after rising to it: it is too dear here for now.
        if (raisedAt_ >= 0 && step_ == raisedTo_ && clock_ - raisedAt_ < 4 * retryWait_[step_]) {
            retryAfter_[step_] = clock_ + retryWait_[step_];
            retryWait_[step_] *= 2;
        }
        moveTo(next);
        return;
    }
    over_ = 0;
    if (step_ == fullQuality) return;
    const std::size_t better = step_ - 1;
    if (predicted(better) <= raiseHeadroom * target_ && clock_ >= retryAfter_[better]) {
        if (++room_ < batchesToRaise) return;
        raisedAt_ = clock_;
        raisedTo_ = better;
        moveTo(better);
    } else {
        room_ = 0;
    }
}

std::size_t QualitySteering::setLowest(std::size_t lowest)
{
    lowest_ = std::min(lowest, lowestQuality);
    if (step_ > lowest_) moveTo(lowest_);
    return step_;
}

void QualitySteering::moveTo(std::size_t step)
{
    step_ = step;
    over_ = 0;
    room_ = 0;
    batch_.clear();
    skip_ = 1;
}
