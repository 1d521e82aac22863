#pragma once
// A peak limiter for one stream of samples: a sample that would pass the ceiling pulls the gain
// down at once, and the gain eases back to 1 over the release time. The game's two streams are
// summed by the device; with ceilings that add up to less than full scale, the sum never clips.

class PeakLimiter {
  public:
    // `ceiling` is the largest magnitude let through; `release_samples` how many samples the
    // gain takes to recover most of the way (its time constant).
    PeakLimiter(float ceiling, float release_samples);

    float process(float sample);
    float gain() const { return _gain; }
    float ceiling() const { return _ceiling; }

  private:
    float _ceiling;
    float _recover;  // the share of the way back to 1 taken each sample
    float _gain = 1.0f;
};
