// The machines' running sounds, the tool hits and the interface click.
#include "Clip.hpp"

#include <algorithm>

namespace slipway::soundgen {
namespace {

// Seconds of extra noise that NoiseLoop renders past the loop's end, so a 2 s loop is made from
// 2.25 s of noise.
constexpr double kCrossfade = 0.25;

// Filtered noise as a seamless loop: `shape` filters one sample of white noise at a time.
Buffer NoiseLoop(double seconds, std::uint64_t seed, const std::function<double(double, double)>& shape) {
    Rng rng(seed);
    const std::size_t length = Samples(seconds), fade = Samples(kCrossfade);
    Buffer longer(length + fade);
    for (std::size_t i = 0; i < longer.size(); ++i)
        longer[i] = float(shape(rng.Bipolar(), double(i) / kRate));
    return LoopByCrossfade(longer, length, fade);
}

// Periodic tone over exactly `seconds`: every frequency used must be a whole number of cycles long.
Buffer ToneLoop(double seconds, const std::function<double(double)>& tone) {
    Buffer out(Samples(seconds));
    // The calls come in sample order here too, which TreeCutting needs because its tone advances a
    // phase on each call.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = float(tone(double(i) / kRate));
    return out;
}

// The loop runs over `into`, so `from` must be at least as long; callers pass loops built from the
// same L.
void Add(Buffer& into, const Buffer& from, double gain) {
    for (std::size_t i = 0; i < into.size(); ++i) into[i] += float(from[i] * gain);
}

double Saw(double hz, double t, int harmonics) {
    // Additive, so a loop of whole cycles stays exactly periodic.
    double v = 0.0;
    // Harmonics stop below 0.45 of the sample rate, since a partial above half the rate would fold
    // back as a false tone. The check uses `hz`, so it measures the real pitch only when `t` is in
    // seconds.
    for (int h = 1; h <= harmonics && hz * h < kRate * 0.45; ++h) v += std::sin(2.0 * kPi * hz * h * t) / h;
    return v * 0.6;
}

Clip CraneMotor() {
    const double L = 2.0;  // every frequency below is a multiple of 0.5 Hz
    Buffer hum = ToneLoop(L, [](double t) {
        const double wobble = 1.0 + 0.12 * std::sin(2.0 * kPi * 4.0 * t);
        const double motor = Saw(50.0, t, 12) * 0.8 + 0.35 * std::sin(2.0 * kPi * 100.0 * t);
        const double whine =
            0.10 * std::sin(2.0 * kPi * 610.0 * t) * (0.6 + 0.4 * std::sin(2.0 * kPi * 1.5 * t));
        return wobble * motor + whine;
    });
    OnePole lp;
    lp.LowPass(900.0);
    // The saw is smoothed as a periodic signal so the filter's memory wraps round too.
    std::vector<double> raw(hum.begin(), hum.end());
    Buffer smooth = SteadyPeriodic(
        raw.size(), [&](std::size_t i) { return raw[i]; }, [&](double x) { return lp.Low(x); });
    Biquad rumbleLp(Biquad::Kind::LowPass, 180.0, 0.7);
    Buffer rumble = NoiseLoop(L, 11, [&](double x, double) { return rumbleLp.Process(x); });
    Add(smooth, rumble, 2.0);
    NormalizePeak(smooth, 0.55);
    return {"crane_motor", true, "crane motor running: low electric hum with a gear whine", smooth};
}

Clip Welding() {
    const double L = 3.0;
    // The bursts and the level draw from their own generator, so retuning them leaves the hiss
    // noise of seed 29 as it was.
    Rng events(23);
    Biquad hissBand(Biquad::Kind::BandPass, 3200.0, 0.6);
    Biquad crackleHp(Biquad::Kind::HighPass, 1500.0, 0.7);
    OnePole levelLp;
    levelLp.LowPass(3.0);
    // Crackles: short noise bursts at random moments, roughly forty a second.
    double burstLeft = 0.0, burst = 0.0, burstDecay = 1.0, level = 0.0;
    Buffer arc = NoiseLoop(L, 29, [&](double x, double) {
        // The chance is drawn only once the last burst has run out, so bursts do not overlap. At
        // 40 / kRate per sample the mean wait is 25 ms, followed by a burst of 2 to 18 ms.
        if (burstLeft <= 0.0 && events.Unit() < 40.0 / kRate) {
            burstLeft = events.Range(0.002, 0.018);
            burst = events.Range(0.3, 1.0);
            // Must follow the draw of `burstLeft`, which still holds the full burst length here.
            // The decay time is 0.4 of it: a 10 ms burst fades with a 4 ms constant and ends near
            // exp(-2.5), 8% of its start.
            burstDecay = std::exp(-1.0 / (0.4 * burstLeft * kRate));
        }
        double crackle = 0.0;
        if (burstLeft > 0.0) {
            burstLeft -= 1.0 / kRate;
            crackle = burst;
            burst *= burstDecay;
        }
        // Random values between 0.2 and 1.0 are smoothed at 3 Hz, so the hiss drifts slowly around
        // 0.6 instead of flickering at each sample.
        level = levelLp.Low(0.6 + 0.4 * events.Bipolar());
        // The burst gates the noise before the high-pass, so between bursts the filter is fed
        // zeros and rings out by itself rather than being cut off.
        return 0.35 * level * hissBand.Process(x) + crackleHp.Process(x * crackle * 1.6);
    });
    Buffer buzz = ToneLoop(L, [](double t) {
        double v = 0.0;
        for (int h = 1; h <= 9; h += 2) v += std::sin(2.0 * kPi * 100.0 * h * t) / h;
        return v;
    });
    Add(arc, buzz, 0.05);
    NormalizePeak(arc, 0.6);
    return {"welding", true, "arc welding: crackling hiss over a faint mains buzz", arc};
}

Clip SprayPainting() {
    const double L = 2.0;
    Biquad hp(Biquad::Kind::HighPass, 2200.0, 0.7);
    Biquad lp(Biquad::Kind::LowPass, 8500.0, 0.7);
    Buffer hiss = NoiseLoop(L, 37, [&](double x, double) { return lp.Process(hp.Process(x)); });
    for (std::size_t i = 0; i < hiss.size(); ++i) {
        const double t = double(i) / kRate;
        // The flutter is applied after the crossfade and makes 15 whole cycles in 2 s, so the gain
        // is the same on both sides of the seam.
        hiss[i] = float(hiss[i] * (0.9 + 0.1 * std::sin(2.0 * kPi * 7.5 * t)));
    }
    NormalizePeak(hiss, 0.45);
    return {"spray_painting", true, "spray gun painting: steady airy hiss", hiss};
}

Clip SprayTool() {
    const double L = 1.5;
    Biquad band(Biquad::Kind::BandPass, 5800.0, 1.4);
    Buffer hiss = NoiseLoop(L, 41, [&](double x, double) { return band.Process(x); });
    // A pulsing valve: 12 Hz is a whole number of cycles in the loop.
    for (std::size_t i = 0; i < hiss.size(); ++i) {
        const double t = double(i) / kRate;
        // The gain pulses between 0.5 and 1.0, 18 times in the 1.5 s loop.
        hiss[i] = float(hiss[i] * (0.75 + 0.25 * std::sin(2.0 * kPi * 12.0 * t)));
    }
    NormalizePeak(hiss, 0.5);
    return {"spray_tool", true, "hand spray tool: narrow pulsing hiss", hiss};
}

Clip TreeCutting() {
    const double L = 2.0;
    // The engine's speed sways, but its phase still makes whole cycles over the loop.
    double phase = 0.0;
    Buffer engine = ToneLoop(L, [&](double t) {
        // The speed moves between 86 and 98 Hz, but the sway cancels over each second, so the
        // phase gains 184 cycles in 2 s.
        const double hz = 92.0 + 6.0 * std::sin(2.0 * kPi * 1.0 * t);
        // `phase` already counts cycles, so it is passed as time with a nominal 1 Hz. Saw's
        // frequency limit then sees at most 40 Hz, and the harmonic count alone bounds the pitch:
        // 40 * 98 = 3920 Hz.
        const double v = Saw(1.0, phase, 40);
        phase += hz / kRate;
        return v;
    });
    Biquad chainBand(Biquad::Kind::BandPass, 2400.0, 1.2);
    Buffer chain = NoiseLoop(L, 53, [&](double x, double) { return chainBand.Process(x); });
    Biquad raspBand(Biquad::Kind::BandPass, 1100.0, 0.9);
    Buffer rasp = NoiseLoop(L, 59, [&](double x, double) { return raspBand.Process(x); });
    Buffer out(engine.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double teeth = 0.5 + 0.5 * std::sin(2.0 * kPi * 92.0 * t);
        const double bite = 0.6 + 0.4 * std::sin(2.0 * kPi * 2.0 * t);
        const double v = 0.5 * engine[i] + 1.3 * chain[i] * teeth + 1.1 * rasp[i] * bite;
        // The soft clip keeps the sum within -1 and 1 and adds grit. It looks at one sample at a
        // time, so it carries no memory across the loop's seam.
        out[i] = float(std::tanh(1.6 * v));
    }
    NormalizePeak(out, 0.55);
    return {"tree_cutting", true, "chainsaw cutting wood: buzzing two-stroke with chain rasp", out};
}

Clip TankEngine() {
    const double L = 2.0;
    const std::size_t n = Samples(L);
    Buffer out(n, 0.0f);
    // Diesel firing strokes, 25 a second, each a short low thump; wrapped so the loop is exact.
    Rng jitter(61);
    const int strokes = int(25 * L);
    for (int k = 0; k < strokes; ++k) {
        Buffer thump(Samples(0.09));
        const double amp = 0.8 + 0.2 * jitter.Unit();
        for (std::size_t i = 0; i < thump.size(); ++i) {
            const double t = double(i) / kRate;
            thump[i] = float(amp * Percussive(t, 0.002, 0.018) * std::sin(2.0 * kPi * 70.0 * t));
        }
        MixWrapped(out, thump, std::size_t(k) * n / std::size_t(strokes));
    }
    Buffer drone = ToneLoop(L, [](double t) { return Saw(25.0, t, 16); });
    Biquad lp(Biquad::Kind::LowPass, 500.0, 0.7);
    Buffer rattle = NoiseLoop(L, 67, [&](double x, double) { return lp.Process(x); });
    for (std::size_t i = 0; i < n; ++i)
        out[i] = float(std::tanh(1.4 * (out[i] + 0.35 * drone[i] + 0.8 * rattle[i])));
    NormalizePeak(out, 0.6);
    return {"tank_engine", true, "tank diesel engine idling; the game bends its pitch with the throttle",
            out};
}

Clip IndicatorBeep() {
    // One beep and a pause: looped it blinks, played once it is a single beep.
    Buffer out(Samples(0.5), 0.0f);
    const std::size_t beep = Samples(0.14);
    for (std::size_t i = 0; i < beep; ++i) {
        const double t = double(i) / kRate;
        // Rises over 5 ms and falls over the last 30 ms of the beep: at 0.125 s the second factor
        // is 0.5. Starting from zero and ending in the pause also keeps the seam quiet.
        const double env = std::min(1.0, t / 0.005) * std::min(1.0, (0.14 - t) / 0.03);
        out[i] = float(env * (std::sin(2.0 * kPi * 1320.0 * t) + 0.25 * std::sin(2.0 * kPi * 2640.0 * t)));
    }
    NormalizePeak(out, 0.5);
    return {"indicator_beep", true, "indicator beep, one beep per 0.5 s loop", out};
}

Clip HammerHit() {
    Rng rng(71);
    Buffer out(Samples(0.45));
    struct Partial {
        double hz, gain, tau;
    };
    static const Partial kRing[] = {
        {820, 0.5, 0.09}, {1370, 0.35, 0.07}, {2150, 0.25, 0.05}, {3310, 0.15, 0.035}};
    Biquad clickHp(Biquad::Kind::HighPass, 2500.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double thumpHz = 75.0 + 60.0 * std::exp(-t / 0.02);
        double v = 0.9 * Percussive(t, 0.0005, 0.05) * std::sin(2.0 * kPi * thumpHz * t);
        for (const Partial& p : kRing)
            v += p.gain * Percussive(t, 0.0005, p.tau) * std::sin(2.0 * kPi * p.hz * t);
        v += 0.6 * clickHp.Process(rng.Bipolar()) * Percussive(t, 0.0002, 0.004);
        out[i] = float(v);
    }
    FadeEdges(out, 0.0, 0.03);
    NormalizePeak(out, 0.8);
    return {"hammer_hit", false, "one hammer blow on steel", out};
}

Clip ButtonClick() {
    Rng rng(79);
    Buffer out(Samples(0.05));
    Biquad band(Biquad::Kind::BandPass, 3000.0, 2.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double v = std::sin(2.0 * kPi * 1800.0 * t) * Percussive(t, 0.0005, 0.008) +
                         0.8 * band.Process(rng.Bipolar()) * Percussive(t, 0.0002, 0.003);
        out[i] = float(v);
    }
    FadeEdges(out, 0.0, 0.01);
    NormalizePeak(out, 0.6);
    return {"button_click", false, "interface button click", out};
}

}  // namespace

std::vector<Clip> MakeEffects() {
    return {CraneMotor(), Welding(),       SprayPainting(), SprayTool(),  TreeCutting(),
            TankEngine(), IndicatorBeep(), HammerHit(),     ButtonClick()};
}

}  // namespace slipway::soundgen
