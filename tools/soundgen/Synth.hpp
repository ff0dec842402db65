#pragma once
// Building blocks of the clip generator: a deterministic noise source, band-limited oscillators,
// envelopes, filters, and the helpers that make a buffer loop without a click.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace slipway::soundgen {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
using Buffer = std::vector<float>;

inline std::size_t Samples(double seconds) {
    return std::size_t(std::llround(seconds * kRate));
}
inline double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// xorshift64*: the same bytes on every machine and compiler, unlike <random>'s distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t Next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1Dull;
    }
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double Bipolar() { return Unit() * 2.0 - 1.0; }                              // [-1, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint64_t m_state;
};

// Phase-accumulating oscillator; frequency may change every sample. PolyBLEP keeps the saw and
// square free of the aliasing that would otherwise whistle at 22 kHz.
class Oscillator {
public:
    explicit Oscillator(double phase = 0.0) : m_phase(phase) {}
    double Sine(double hz) { return std::sin(2.0 * kPi * Advance(hz)); }
    double Saw(double hz);
    double Square(double hz, double width = 0.5);
    double Triangle(double hz);

private:
    double Advance(double hz);
    double m_phase;
    double m_step = 0.0;
    double m_triangle = 0.0;
};

// Attack/decay/sustain/release, with the release starting at `gate` seconds.
struct Adsr {
    double attack = 0.01, decay = 0.1, sustain = 0.8, release = 0.1;
    double At(double t, double gate) const;
};

// Exponential fall to 1/e in `tau` seconds after a linear attack.
inline double Percussive(double t, double attack, double tau) {
    if (t < 0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

class OnePole {
public:
    void LowPass(double hz) { m_a = 1.0 - std::exp(-2.0 * kPi * hz / kRate); }
    double Low(double x) { return m_y += m_a * (x - m_y); }
    double High(double x) { return x - Low(x); }

private:
    double m_a = 1.0;
    double m_y = 0.0;
};

// Second-order section after the well-known audio-EQ cookbook formulas.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, double hz, double q) { Set(kind, hz, q); }
    void Set(Kind kind, double hz, double q);
    double Process(double x);

private:
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Makes a seamless loop of `length` samples from a signal generated `length + fade` samples long:
// its last `fade` samples are faded in over the start, so the sample after the loop's end is the
// one that naturally followed it. Equal-power, for uncorrelated material such as noise.
Buffer LoopByCrossfade(const Buffer& longer, std::size_t length, std::size_t fade);

// Adds `source` into `target` starting at `offset`, wrapping past the end: a note that rings over
// the end of a loop is heard at its start, exactly as when the loop repeats.
void MixWrapped(Buffer& target, const Buffer& source, std::size_t offset, double gain = 1.0);
// The same without wrapping; the target grows as needed.
void MixAt(Buffer& target, const Buffer& source, std::size_t offset, double gain = 1.0);

// A stateful filter settles into a periodic output only after running a while; this feeds two
// periods of a periodic input and keeps the second.
Buffer SteadyPeriodic(std::size_t length, const std::function<double(std::size_t)>& input,
                      const std::function<double(double)>& filter);

void Scale(Buffer& b, double gain);
double Peak(const Buffer& b);
void NormalizePeak(Buffer& b, double peak);
void FadeEdges(Buffer& b, double inSeconds, double outSeconds);

}  // namespace slipway::soundgen
