// The jingles that close a level and the two looping music pieces, written as note lists.
#include "Clip.hpp"
#include "Instruments.hpp"

#include <algorithm>

namespace slipway::soundgen {
namespace {

using Voice = Buffer (*)(double note, double seconds, double velocity);

struct Note {
    double beat;    // start, in beats from the beginning
    double length;  // held length, in beats
    double pitch;   // MIDI note
    double velocity;
};

// Renders notes into `out` (one bar = 4 beats); `wrap` mixes tails past the end back to the start.
void Render(Buffer& out, Voice voice, const std::vector<Note>& notes, double bpm, double gain, bool wrap) {
    const double beat = 60.0 / bpm;
    for (const Note& n : notes) {
        const Buffer note = voice(n.pitch, n.length * beat, n.velocity);
        const std::size_t at = Samples(n.beat * beat);
        if (wrap)
            MixWrapped(out, note, at % out.size(), gain);
        else
            MixAt(out, note, at, gain);
    }
}

// Notes from a compact melody line: pairs of (pitch, beats) played one after another; pitch 0 rests.
std::vector<Note> Line(double startBeat, std::initializer_list<std::pair<double, double>> steps,
                       double velocity) {
    std::vector<Note> notes;
    double at = startBeat;
    for (auto [pitch, beats] : steps) {
        if (pitch > 0) notes.push_back({at, beats * 0.92, pitch, velocity});
        at += beats;
    }
    return notes;
}

// Unlike Line, the length is used as given, so callers that want a gap pass a shorter one, such as
// 3.9 beats in a 4-beat bar.
std::vector<Note> Chord(double beat, double length, std::initializer_list<double> pitches, double velocity) {
    std::vector<Note> notes;
    for (double p : pitches) notes.push_back({beat, length, p, velocity});
    return notes;
}

void Append(std::vector<Note>& to, const std::vector<Note>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// Call this after the last mix: it sets the final peak, so the gains used before it only balance
// the voices against each other.
void Finish(Buffer& b, double peak) {
    NormalizePeak(b, peak);
}

// --- Jingles -----------------------------------------------------------------------------------

Clip LevelComplete1() {
    const double bpm = 150;
    Buffer out;
    Render(out, Brass, Line(0, {{60, 0.5}, {64, 0.5}, {67, 0.5}, {72, 2.5}}, 0.8), bpm, 0.8, false);
    // The bell doubles the brass an octave higher, note for note.
    Render(out, Bell, Line(0, {{72, 0.5}, {76, 0.5}, {79, 0.5}, {84, 2.0}}, 0.5), bpm, 0.5, false);
    // Enters at beat 1.5, together with the held top note (three steps of 0.5 come first).
    Render(out, Pad, Chord(1.5, 2.5, {48, 55, 60, 64}, 0.7), bpm, 0.7, false);
    // The buffer ends where the longest tail ends, so the fade must wait until every voice is
    // mixed in.
    FadeEdges(out, 0.0, 0.2);
    Finish(out, 0.85);
    return {"level_complete_1", false, "level complete: rising C major fanfare", out};
}

Clip LevelComplete2() {
    const double bpm = 168;
    Buffer out;
    Render(
        out, Pluck,
        Line(0, {{65, 0.25}, {69, 0.25}, {72, 0.25}, {77, 0.25}, {81, 0.5}, {0, 0.5}, {77, 0.5}, {81, 2.5}},
             0.8),
        bpm, 0.9, false);
    Render(out, Bell, Chord(3.0, 2.5, {77, 81, 84, 89}, 0.35), bpm, 0.6, false);
    Render(out, Pad, Chord(2.0, 3.0, {53, 60, 65, 69}, 0.7), bpm, 0.7, false);
    Render(out, Bass, Line(0, {{41, 2.0}, {41, 3.0}}, 0.8), bpm, 0.7, false);
    FadeEdges(out, 0.0, 0.2);
    Finish(out, 0.85);
    return {"level_complete_2", false, "level complete: bright F major arpeggio with bells", out};
}

Clip LevelComplete3() {
    const double bpm = 132;
    Buffer out;
    // "Ta-da-da-daaa": two short pick-ups and a held top note, then the full chord.
    Render(out, Brass, Line(0, {{67, 0.33}, {67, 0.33}, {71, 0.34}, {74, 1.0}, {71, 0.5}, {79, 2.5}}, 0.8),
           bpm, 0.8, false);
    Render(out, Brass, Chord(2.0, 2.5, {55, 62, 67}, 0.6), bpm, 0.6, false);
    Buffer kick = Kick(0.9), snare = Snare(0.7, 5);
    MixAt(out, kick, Samples(2.0 * 60.0 / bpm), 0.7);
    MixAt(out, snare, Samples(2.0 * 60.0 / bpm), 0.4);
    FadeEdges(out, 0.0, 0.2);
    Finish(out, 0.85);
    return {"level_complete_3", false, "level complete: G major brass call with a drum hit", out};
}

Clip LevelFail() {
    // Long enough for the last step, which ends at 1.26 + 1.0 + 0.12 = 2.38 s.
    Buffer out(Samples(2.4), 0.0f);
    // A sagging trombone: three steps down, the last one sliding and wobbling away.
    const struct {
        // Pitches are note numbers; equal `from` and `to` give a plain held note, and a difference
        // turns on both the slide and the wobble.
        double start, length, from, to;
    } steps[] = {{0.0, 0.38, 67, 67}, {0.42, 0.38, 66, 66}, {0.84, 0.38, 65, 65}, {1.26, 1.0, 64, 62.5}};
    for (const auto& s : steps) {
        Oscillator a, b, vib;
        Biquad lp(Biquad::Kind::LowPass, 700.0, 1.2);
        const Adsr env{0.03, 0.1, 0.8, 0.12};
        const std::size_t n = Samples(s.length + env.release);
        Buffer note(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = double(i) / kRate;
            // Clamped so that the pitch rests at `to` during the release, after the held length is
            // over.
            const double glide = std::clamp(t / s.length, 0.0, 1.0);
            const double wobble = s.to != s.from ? 0.012 * vib.Sine(6.0) * glide : 0.0;
            // The slide runs in note numbers rather than hertz, so it is even to the ear: halfway
            // through the last step the note is 63.25.
            const double hz = MidiHz(s.from + (s.to - s.from) * glide) * (1.0 + wobble);
            const double e = env.At(t, s.length);
            if (i % 32 == 0) lp.Set(Biquad::Kind::LowPass, 400.0 + 1400.0 * e, 1.2);
            // The square wave sounds an octave below the saw and gives the note weight.
            note[i] = float(e * lp.Process(a.Saw(hz) + 0.4 * b.Square(hz * 0.5)));
        }
        MixAt(out, note, Samples(s.start));
    }
    FadeEdges(out, 0.0, 0.15);
    Finish(out, 0.8);
    return {"level_fail", false, "level failed: descending sad trombone", out};
}

Clip TimesUp() {
    Buffer out;
    Rng rng(89);
    // A clock running out: four wood-block ticks, then a low two-tone buzzer.
    for (int k = 0; k < 4; ++k) {
        Buffer tick(Samples(0.06));
        Biquad band(Biquad::Kind::BandPass, k % 2 ? 1700.0 : 2000.0, 4.0);
        for (std::size_t i = 0; i < tick.size(); ++i) {
            const double t = double(i) / kRate;
            tick[i] = float(Percussive(t, 0.0005, 0.012) *
                            (band.Process(rng.Bipolar()) * 2.0 + 0.5 * std::sin(2.0 * kPi * 1900.0 * t)));
        }
        MixAt(out, tick, Samples(0.2 * k));
    }
    const struct { double start, length, note; } buzz[] = {{0.85, 0.35, 57}, {1.25, 0.8, 50}};
    for (const auto& b : buzz) {
        Oscillator sq, sq2;
        Biquad lp(Biquad::Kind::LowPass, 1800.0, 0.8);
        const Adsr env{0.01, 0.05, 0.85, 0.1};
        Buffer tone(Samples(b.length + env.release));
        for (std::size_t i = 0; i < tone.size(); ++i) {
            const double t = double(i) / kRate;
            const double hz = MidiHz(b.note);
            tone[i] = float(env.At(t, b.length) * lp.Process(sq.Square(hz) + 0.5 * sq2.Square(hz * 1.007)));
        }
        MixAt(out, tone, Samples(b.start), 0.5);
    }
    FadeEdges(out, 0.0, 0.1);
    Finish(out, 0.8);
    return {"times_up", false, "time is up: clock ticks and a low buzzer", out};
}

Clip Achievement() {
    const double bpm = 180;
    Buffer out;
    Render(out, Bell, Line(0, {{84, 0.25}, {88, 0.25}, {91, 0.25}, {96, 2.0}}, 0.7), bpm, 0.7, false);
    // Beat 0.75 is where the arpeggio reaches its top note, 96, so the chord and that note ring
    // together.
    Render(out, Bell, Chord(0.75, 2.5, {72, 76, 79}, 0.4), bpm, 0.5, false);
    Render(out, Pad, Chord(0.5, 2.5, {60, 64, 67, 72}, 0.6), bpm, 0.5, false);
    FadeEdges(out, 0.0, 0.25);
    Finish(out, 0.8);
    return {"achievement", false, "achievement unlocked: sparkling bell arpeggio", out};
}

// --- Music -------------------------------------------------------------------------------------

Clip MusicMenu() {
    // Eight bars at 80 beats a minute: 32 beats of 0.75 s, exactly 24 s.
    const double bpm = 80;
    Buffer out(Samples(32 * 60.0 / bpm), 0.0f);
    struct Bar {
        double root;
        double chord[3];
    };
    const Bar bars[] = {{48, {60, 64, 67}}, {52, {59, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}},
                        {48, {60, 64, 67}}, {43, {59, 62, 67}}, {41, {57, 60, 65}}, {43, {59, 62, 67}}};
    std::vector<Note> pad, bass, arp;
    for (int b = 0; b < 8; ++b) {
        const double at = 4.0 * b;
        Append(pad, Chord(at, 3.9, {bars[b].chord[0], bars[b].chord[1], bars[b].chord[2]}, 0.45));
        bass.push_back({at, 1.9, bars[b].root, 0.8});
        bass.push_back({at + 2, 1.9, bars[b].root + (b % 2 ? 7 : 12), 0.7});
        // A soft broken chord in eighths, an octave up.
        int k = 0;
        for (double step = 0; step < 4; step += 0.5, ++k) {
            const double p = bars[b].chord[k % 3] + 12;
            arp.push_back({at + step, 0.45, p, k % 2 ? 0.25 : 0.35});
        }
    }
    const std::vector<Note> melody = Line(0,
                                          {
                                              {76, 1},   {79, 1},   {84, 1.5}, {83, 0.5},  // C
                                              {79, 2},   {76, 1},   {74, 1},               // Em
                                              {72, 1},   {76, 1},   {81, 1.5}, {79, 0.5},  // Am
                                              {77, 1},   {81, 1},   {84, 1},   {81, 1},    // F
                                              {79, 1.5}, {76, 0.5}, {72, 1},   {76, 1},    // C
                                              {74, 1},   {79, 1},   {83, 1.5}, {81, 0.5},  // G
                                              {81, 1},   {77, 1},   {72, 1},   {77, 1},    // F
                                              {79, 2},   {74, 1},   {71, 1},  // G, leading back to the top
                                          },
                                          0.7);
    Render(out, Pad, pad, bpm, 0.55, true);
    Render(out, Bass, bass, bpm, 0.6, true);
    Render(out, Pluck, arp, bpm, 0.35, true);
    Render(out, Bell, melody, bpm, 0.5, true);
    Finish(out, 0.7);
    return {"music_menu", true, "menu music: calm C major tune over pad, bass and broken chords", out};
}

Clip MusicGameplay() {
    // Eight bars at 100 beats a minute: 32 beats of 0.6 s, exactly 19.2 s.
    const double bpm = 100;
    Buffer out(Samples(32 * 60.0 / bpm), 0.0f);
    struct Bar {
        double root;
        double chord[3];
    };
    const Bar bars[] = {{43, {59, 62, 67}}, {50, {57, 62, 66}}, {40, {59, 64, 67}}, {48, {60, 64, 67}},
                        {43, {59, 62, 67}}, {50, {57, 62, 66}}, {48, {60, 64, 67}}, {50, {57, 62, 66}}};
    std::vector<Note> pad, bass;
    for (int b = 0; b < 8; ++b) {
        const double at = 4.0 * b;
        Append(pad, Chord(at, 3.9, {bars[b].chord[0], bars[b].chord[1], bars[b].chord[2]}, 0.35));
        // Driving eighths: root, root, octave, root ...
        const double pattern[8] = {0, 0, 12, 0, 0, 12, 7, 12};
        for (int k = 0; k < 8; ++k)
            bass.push_back({at + 0.5 * k, 0.4, bars[b].root + pattern[k], k % 2 ? 0.6 : 0.85});
    }
    const std::vector<Note> melody =
        Line(0,
             {
                 {71, 0.5}, {74, 0.5}, {79, 1},   {78, 0.5}, {76, 0.5}, {74, 1},  // G
                 {69, 0.5}, {74, 0.5}, {78, 1},   {76, 0.5}, {74, 0.5}, {69, 1},  // D
                 {67, 0.5}, {71, 0.5}, {76, 1},   {74, 0.5}, {71, 0.5}, {67, 1},  // Em
                 {76, 1},   {74, 0.5}, {72, 0.5}, {76, 1},   {79, 1},             // C
                 {74, 0.5}, {79, 0.5}, {83, 1},   {81, 0.5}, {79, 0.5}, {74, 1},  // G
                 {78, 0.5}, {81, 0.5}, {86, 1},   {81, 0.5}, {78, 0.5}, {74, 1},  // D
                 {76, 0.5}, {79, 0.5}, {84, 1},   {83, 0.5}, {79, 0.5}, {76, 1},  // C
                 {78, 1},   {81, 1},   {74, 1},   {78, 0.5}, {81, 0.5},           // D, back to the top
             },
             0.75);
    Render(out, Pad, pad, bpm, 0.45, true);
    Render(out, Bass, bass, bpm, 0.55, true);
    Render(out, Lead, melody, bpm, 0.55, true);
    const double beat = 60.0 / bpm;
    for (int k = 0; k < 64; ++k) {
        const std::size_t at = Samples(k * 0.5 * beat);
        if (k % 4 == 0) MixWrapped(out, Kick(0.9), at, 0.6);
        if (k % 4 == 2) MixWrapped(out, Snare(0.8, 100 + std::uint64_t(k)), at, 0.35);
        MixWrapped(out, HiHat(k % 2 ? 0.5 : 0.8, 200 + std::uint64_t(k)), at, 0.25);
    }
    Finish(out, 0.7);
    return {"music_gameplay", true, "gameplay music: upbeat G major tune with bass, lead and drums", out};
}

}  // namespace

std::vector<Clip> MakeJingles() {
    return {LevelComplete1(), LevelComplete2(), LevelComplete3(), LevelFail(), TimesUp(), Achievement()};
}

std::vector<Clip> MakeMusic() {
    return {MusicMenu(), MusicGameplay()};
}

}  // namespace slipway::soundgen
