#include "Synth.hpp"

#include <algorithm>

namespace slipway::soundgen {
namespace {

// Correction for a unit step at phase 0 of a phase ramp advancing `dt` per sample.
double PolyBlep(double t, double dt) {
    // The correction climbs from 0 to 1 over the sample before the wrap, jumps to -1 there and
    // returns to 0 a sample later. Saw subtracts it for its falling step; Square adds it for the
    // rising one.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double Oscillator::Advance(double hz) {
    const double p = m_phase;
    // Saw and Square pass m_step to PolyBlep after this returns, so it must match the current
    // sample.
    m_step = hz / kRate;
    m_phase += m_step;
    m_phase -= std::floor(m_phase);
    return p;
}

double Oscillator::Saw(double hz) {
    const double p = Advance(hz);
    return 2.0 * p - 1.0 - PolyBlep(p, m_step);
}

double Oscillator::Square(double hz, double width) {
    const double p = Advance(hz);
    double v = p < width ? 1.0 : -1.0;
    v += PolyBlep(p, m_step);
    // Moves the falling edge to phase 0, wrapping negatives: p 0.2 with width 0.5 gives 0.7.
    double q = p - width;
    q -= std::floor(q);
    v -= PolyBlep(q, m_step);
    return v;
}

double Oscillator::Triangle(double hz) {
    // A leaky integral of the band-limited square.
    const double sq = Square(hz);
    // Half a cycle lasts kRate / (2 hz) samples, so steps of 4 hz / kRate climb about 2 in total;
    // the 0.999 leak lets a starting offset die away.
    m_triangle = m_triangle * 0.999 + sq * 4.0 * hz / kRate;
    return m_triangle;
}

double Adsr::At(double t, double gate) const {
    auto held = [&](double u) {
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < 0) return 0.0;
    if (t < gate) return held(t);
    const double r = t - gate;
    if (r >= release) return 0.0;
    // Release falls from the level reached at the gate, even mid-attack: with the defaults and
    // gate 0.005, held gives 0.5, and 0.05 s later the result is 0.25.
    return held(gate) * (1.0 - r / release);
}

void Biquad::Set(Kind kind, double hz, double q) {
    // The cap of 9922.5 Hz keeps the cutoff below half the sample rate.
    const double w = 2.0 * kPi * std::min(hz, kRate * 0.45) / kRate;
    const double c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    switch (kind) {
        case Kind::LowPass:
            b0 = (1.0 - c) / 2.0, b1 = 1.0 - c, b2 = (1.0 - c) / 2.0;
            break;
        case Kind::HighPass:
            b0 = (1.0 + c) / 2.0, b1 = -(1.0 + c), b2 = (1.0 + c) / 2.0;
            break;
        case Kind::BandPass:
            b0 = alpha, b1 = 0.0, b2 = -alpha;
            break;
    }
    b0 /= a0, b1 /= a0, b2 /= a0;
    a1 = -2.0 * c / a0;
    a2 = (1.0 - alpha) / a0;
}

double Biquad::Process(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
}

Buffer LoopByCrossfade(const Buffer& longer, std::size_t length, std::size_t fade) {
    Buffer out(longer.begin(), longer.begin() + std::ptrdiff_t(length));
    for (std::size_t i = 0; i < fade; ++i) {
        const double t = double(i) / double(fade);
        // Needs length + fade input samples and fade no larger than length. At i = 0 the output is
        // longer[length], the direct successor of the loop's last sample.
        out[i] = float(longer[i] * std::sin(0.5 * kPi * t) + longer[length + i] * std::cos(0.5 * kPi * t));
    }
    return out;
}

void MixWrapped(Buffer& target, const Buffer& source, std::size_t offset, double gain) {
    const std::size_t n = target.size();
    for (std::size_t i = 0; i < source.size(); ++i) target[(offset + i) % n] += float(source[i] * gain);
}

void MixAt(Buffer& target, const Buffer& source, std::size_t offset, double gain) {
    if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) target[offset + i] += float(source[i] * gain);
}

Buffer SteadyPeriodic(std::size_t length, const std::function<double(std::size_t)>& input,
                      const std::function<double(double)>& filter) {
    Buffer out(length);
    // The filter must keep its state across both passes, with no reset between them.
    for (std::size_t i = 0; i < 2 * length; ++i) {
        const double y = filter(input(i % length));
        if (i >= length) out[i - length] = float(y);
    }
    return out;
}

void Scale(Buffer& b, double gain) {
    for (float& s : b) s = float(s * gain);
}

double Peak(const Buffer& b) {
    double p = 0.0;
    for (float s : b) p = std::max(p, double(std::fabs(s)));
    return p;
}

void NormalizePeak(Buffer& b, double peak) {
    const double p = Peak(b);
    if (p > 0.0) Scale(b, peak / p);
}

void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    const std::size_t in = std::min(b.size(), Samples(inSeconds)),
                      out = std::min(b.size(), Samples(outSeconds));
    for (std::size_t i = 0; i < in; ++i) b[i] = float(b[i] * double(i) / double(in));
    for (std::size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] = float(b[b.size() - 1 - i] * double(i) / double(out));
}

}  // namespace slipway::soundgen
