#include "Instruments.hpp"

#include <algorithm>

namespace slipway::soundgen {

Buffer Bell(double note, double seconds, double velocity) {
    // Slightly inharmonic partials, the upper ones dying first, read as a struck metal bar.
    struct Partial {
        double ratio, gain, tau;
    };
    static const Partial kPartials[] = {
        {1.0, 1.0, 0.9}, {2.0, 0.45, 0.5}, {3.01, 0.2, 0.3}, {4.17, 0.12, 0.18}, {5.43, 0.06, 0.1}};
    const double hz = MidiHz(note);
    const double length = seconds + 1.2;
    Buffer out(Samples(length));
    for (const Partial& p : kPartials) {
        if (hz * p.ratio > kRate * 0.45) continue;
        const double tau = p.tau * std::min(1.0, 0.5 + seconds);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = double(i) / kRate;
            out[i] +=
                float(velocity * p.gain * Percussive(t, 0.002, tau) * std::sin(2.0 * kPi * hz * p.ratio * t));
        }
    }
    FadeEdges(out, 0.0, 0.05);
    return out;
}

Buffer Pluck(double note, double seconds, double velocity) {
    const double hz = MidiHz(note);
    Buffer out(Samples(seconds + 0.4));
    for (int h = 1; h <= 8; ++h) {
        if (hz * h > kRate * 0.45) break;
        const double tau = 0.6 / h;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = double(i) / kRate;
            const double release = t > seconds ? std::exp(-(t - seconds) / 0.08) : 1.0;
            out[i] +=
                float(velocity / h * Percussive(t, 0.003, tau) * release * std::sin(2.0 * kPi * hz * h * t));
        }
    }
    return out;
}

Buffer Pad(double note, double seconds, double velocity) {
    const double hz = MidiHz(note);
    const Adsr env{0.35, 0.4, 0.8, 0.7};
    Buffer out(Samples(seconds + env.release));
    Oscillator a(0.0), b(0.31), c(0.67);
    OnePole lp1, lp2;
    lp1.LowPass(1400.0);
    lp2.LowPass(1400.0);
    // Seven cents, a factor of about 1.004: around 440 Hz the outer saws sit near 441.8 and 438.2
    // Hz and beat slowly against the middle one.
    const double detune = std::pow(2.0, 7.0 / 1200.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double raw = a.Saw(hz) + b.Saw(hz * detune) + c.Saw(hz / detune);
        // The factor 0.33 offsets the sum of three saws, and two one-pole filters in a row cut the
        // highs more steeply than one.
        out[i] = float(velocity * 0.33 * env.At(t, seconds) * lp2.Low(lp1.Low(raw)));
    }
    return out;
}

Buffer Lead(double note, double seconds, double velocity) {
    const double hz = MidiHz(note);
    const Adsr env{0.012, 0.12, 0.7, 0.12};
    Buffer out(Samples(seconds + env.release));
    Oscillator osc, vib;
    Biquad lp(Biquad::Kind::LowPass, 2600.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // Vibrato creeps in on held notes only, as a player would do it.
        const double depth = 0.004 * std::clamp((t - 0.18) / 0.3, 0.0, 1.0);
        const double f = hz * (1.0 + depth * vib.Sine(5.5));
        // The vibrato moves only the square wave; the sine stays on the plain pitch, so its phase
        // can be computed straight from `t`.
        const double v = 0.6 * osc.Square(f, 0.35) + 0.4 * std::sin(2.0 * kPi * hz * t);
        out[i] = float(velocity * 0.5 * env.At(t, seconds) * lp.Process(v));
    }
    return out;
}

Buffer Bass(double note, double seconds, double velocity) {
    const double hz = MidiHz(note);
    Buffer out(Samples(seconds + 0.06));
    Oscillator o1, o2, o3;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // Mixes a plucked part that dies away with a steady 45% that lasts while the note is held.
        double env = Percussive(t, 0.004, 0.45) * 0.55 + 0.45 * std::min(1.0, t / 0.004);
        // The ramp reaches zero after 0.06 s, the same length the buffer adds; change both
        // together.
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / 0.06);
        const double v = o1.Sine(hz) + 0.35 * o2.Sine(2 * hz) + 0.12 * o3.Sine(3 * hz);
        out[i] = float(velocity * 0.6 * env * v);
    }
    return out;
}

Buffer Brass(double note, double seconds, double velocity) {
    const double hz = MidiHz(note);
    const Adsr env{0.04, 0.15, 0.75, 0.25};
    Buffer out(Samples(seconds + env.release));
    Oscillator a(0.0), b(0.5);
    Biquad lp(Biquad::Kind::LowPass, 800.0, 0.9);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double e = env.At(t, seconds);
        // The tone brightens as the note swells, the signature of a blown horn.
        if (i % 32 == 0) lp.Set(Biquad::Kind::LowPass, 600.0 + 3200.0 * e, 0.9);
        const double v = a.Saw(hz) + 0.5 * b.Saw(hz * 1.003);
        out[i] = float(velocity * 0.4 * e * lp.Process(v));
    }
    return out;
}

Buffer Kick(double velocity) {
    Buffer out(Samples(0.35));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double hz = 45.0 + 90.0 * std::exp(-t / 0.035);
        // The pitch drops from 135 towards 45 Hz, so cycles are summed step by step; multiplying
        // the changing frequency by `t` would give a different pitch curve.
        phase += hz / kRate;
        out[i] = float(velocity * Percussive(t, 0.001, 0.14) * std::sin(2.0 * kPi * phase));
    }
    return out;
}

Buffer Snare(double velocity, std::uint64_t seed) {
    Rng rng(seed);
    Buffer out(Samples(0.25));
    Biquad hp(Biquad::Kind::HighPass, 1200.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // Noise is filtered before the envelope, so the filter's own ringing is faded too. Callers
        // pass a different seed per hit to avoid identical strokes.
        const double noise = hp.Process(rng.Bipolar()) * Percussive(t, 0.001, 0.06);
        const double body = std::sin(2.0 * kPi * 185.0 * t) * Percussive(t, 0.001, 0.04);
        out[i] = float(velocity * (0.7 * noise + 0.5 * body));
    }
    return out;
}

Buffer HiHat(double velocity, std::uint64_t seed) {
    Rng rng(seed);
    Buffer out(Samples(0.08));
    Biquad hp(Biquad::Kind::HighPass, 7000.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        out[i] = float(velocity * hp.Process(rng.Bipolar()) * Percussive(t, 0.0005, 0.018));
    }
    return out;
}

}  // namespace slipway::soundgen
