// The factory samples: what each is called, where it lies below the factory
// folder, the key it sounds at and, for sustained sounds, its loop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/factory_content/synth_kit.h"

namespace zelk::factory {

struct FactorySound {
    std::string folder;  // "Drums", "Bass", "Keys" or "Textures"
    std::string name;    // the file name without ".wav"
    int rootKey = 60;
    // Frames [loopStart, loopEnd) repeat seamlessly; both -1 for a sound
    // that does not sustain. Frames past loopEnd fade the sound out.
    int loopStart = -1;
    int loopEnd = -1;
    std::vector<std::int16_t> pcm;  // mono, kFactoryRate

    bool Loops() const { return loopStart >= 0; }
    std::string FileName() const { return name + ".wav"; }
};

// The synthesised signal of one sound before clean-up; the drum and tonal
// families live in their own files.
Signal MakeKick();
Signal MakeSnare();
Signal MakeClosedHat();
Signal MakeOpenHat();
Signal MakeClap();
Signal MakeTom();
Signal MakeBass(int& loopStart, int& loopEnd);
Signal MakePad(int& loopStart, int& loopEnd);
Signal MakePluck();
Signal MakeChordStab();
Signal MakeBell();
Signal MakeNoiseSweep();

// Every factory sound, cleaned up, peak-normalised and as 16-bit values.
std::vector<FactorySound> MakeFactorySounds();
// The sound of that name; the first one when there is none (a programming
// error caught by the tests).
const FactorySound& FindSound(const std::vector<FactorySound>& sounds, std::string_view name);

}  // namespace zelk::factory
