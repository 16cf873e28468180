/*
 * Turns the synthesised signals into the list of factory sounds that the writer and the presets
 * share. One-shots are filtered, faded and normalised; sustained sounds are only normalised, so
 * their loop frames stay valid. FindSound picks from that list by name and returns a reference
 * into it, so the vector must outlive the result and must not be empty.
 */
#include "tools/factory_content/factory_sounds.h"

#include <utility>

namespace zelk::factory {
namespace {

// Ramps in milliseconds: onsets are kept sharp but never a step.
constexpr double kFadeInMs = 1.0;

int MsFrames(double ms) { return Frames(ms / 1000.0); }

// The peak is taken last because the high-pass and the fades both change it. The filter runs
// before the fades so that the first and last frames, which the ramps multiply by zero, end
// exactly at zero.
FactorySound OneShot(std::string folder, std::string name, int rootKey, Signal s, double fadeOutMs) {
    RemoveDc(s);
    FadeIn(s, MsFrames(kFadeInMs));
    FadeOut(s, MsFrames(fadeOutMs));
    NormalisePeak(s);
    return FactorySound{std::move(folder), std::move(name), rootKey, -1, -1, ToPcm16(s)};
}

// A sustained sound keeps every frame as made: its partials have no offset,
// and a high-pass would spoil the exact repeat of the loop.
FactorySound Sustained(std::string folder, std::string name, int rootKey, Signal s, int loopStart, int loopEnd) {
    NormalisePeak(s);
    return FactorySound{std::move(folder), std::move(name), rootKey, loopStart, loopEnd, ToPcm16(s)};
}

}  // namespace

std::vector<FactorySound> MakeFactorySounds() {
    std::vector<FactorySound> sounds;
    sounds.push_back(OneShot("Drums", "Kick", 60, MakeKick(), 40.0));
    sounds.push_back(OneShot("Drums", "Snare", 60, MakeSnare(), 30.0));
    sounds.push_back(OneShot("Drums", "Closed Hat", 60, MakeClosedHat(), 20.0));
    sounds.push_back(OneShot("Drums", "Open Hat", 60, MakeOpenHat(), 80.0));
    sounds.push_back(OneShot("Drums", "Clap", 60, MakeClap(), 40.0));
    sounds.push_back(OneShot("Drums", "Tom", 60, MakeTom(), 40.0));
    int loopStart = 0, loopEnd = 0;
    // MakeBass writes the loop bounds through its references, so it needs its own statement:
    // inside the Sustained call the bounds could be read before they were set.
    Signal bass = MakeBass(loopStart, loopEnd);
    sounds.push_back(Sustained("Bass", "Round Bass", 33, std::move(bass), loopStart, loopEnd));
    sounds.push_back(OneShot("Keys", "Pluck", 57, MakePluck(), 60.0));
    sounds.push_back(OneShot("Keys", "Chord Stab", 57, MakeChordStab(), 60.0));
    sounds.push_back(OneShot("Keys", "Bell", 69, MakeBell(), 400.0));
    Signal pad = MakePad(loopStart, loopEnd);
    sounds.push_back(Sustained("Textures", "Warm Pad", 57, std::move(pad), loopStart, loopEnd));
    sounds.push_back(OneShot("Textures", "Noise Sweep", 60, MakeNoiseSweep(), 20.0));
    return sounds;
}

const FactorySound& FindSound(const std::vector<FactorySound>& sounds, std::string_view name) {
    for (const FactorySound& sound : sounds) {
        if (sound.name == name) return sound;
    }
    return sounds.front();
}

}  // namespace zelk::factory
