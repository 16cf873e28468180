// Eight factory presets, each named for what it plays. Every one fills the
// six slots, tracks 1 to 6 play slots 1 to 6, and scenes A and B switch
// between each track's two patterns.
#include "tools/factory_content/factory_presets.h"

#include <utility>

#include "document/preset_json.h"
#include "document/sample_text_splice.h"
#include "document/sequencer_json_writer.h"
#include "tools/factory_content/preset_building.h"

namespace zelk::factory {
namespace {

using Notes = std::vector<std::vector<int>>;

SequencerPattern Beat(std::string_view gates) { return MakePattern(gates); }

// The order matters: a becomes the track's first pattern and b its second.
std::vector<SequencerPattern> Beats(std::string_view a, std::string_view b) { return {Beat(a), Beat(b)}; }

FactoryPreset BasicBeat(const std::vector<FactorySound>& sounds) {
    FactoryPreset p;
    // The position in this list is the slot index used below and by the tracks: Kick is 0, Tom is
    // 5. Reordering the names would send settings and patterns to other sounds.
    p.preset = FillSlots(sounds, "Basic Beat", {"Kick", "Snare", "Closed Hat", "Open Hat", "Clap", "Tom"});
    // Taken after FillSlots has assigned the preset, since that assignment replaces whatever the
    // slots held before.
    auto& s = p.preset.slots;
    s[0].output = 1;  // the kick on its own bus for the host's mixer
    // 38 here and 62 for the open hat lie equally far from 50, on opposite sides.
    s[2].output_pan = 38;
    s[3].output_pan = 62;
    s[3].filter_hpf = 25;
    s[4].output_level = 80;
    s[5].output_pan = 30;
    s[5].filter_lpf = 70;
    // Each gate string has 16 characters, one per step, so a beat can be read off by position. The
    // first Tom pattern has no gates, which leaves the tom to the second pattern alone.
    p.steps = MakeSequence(
        {MakeTrack(0, "Kick", Beats("X...x...X...x...", "X...x...X..xx.x.")),
         MakeTrack(1, "Snare", Beats("....X.......X...", "....X.......X.oo")),
         MakeTrack(2, "Closed Hat", Beats("x.o.x.o.x.o.x...", "xoxoxoxoxoxoxo..")),
         MakeTrack(3, "Open Hat", Beats("..............x.", "..x...x...x...x.")),
         MakeTrack(4, "Clap", Beats("............o...", "....x.......x...")),
         MakeTrack(5, "Tom", {Beat("................"), MakePattern("..........x.o.x.", {{67}, {64}, {60}})})},
        50);
    return p;
}

FactoryPreset AcidLine(const std::vector<FactorySound>& sounds) {
    FactoryPreset p;
    p.preset = FillSlots(sounds, "Acid Line", {"Round Bass", "Kick", "Closed Hat", "Clap", "Open Hat", "Noise Sweep"});
    // A reference into the preset, so these lines change the slot itself and not a copy.
    SlotRecord& bass = p.preset.slots[0];
    bass.filter_lpf = 48;
    bass.filter_lpf_reso = 72;
    bass.filter_vel_to_lpf = 55;
    bass.filter_gain = 20;
    bass.lfo_target = 1;  // the filter
    bass.lfo_rate = 30;
    bass.lfo_depth = 25;
    bass.voice_mode = 1;
    bass.portamento_time = 30;
    bass.env_release = 10;
    bass.output_level = 85;
    p.preset.slots[2].output_pan = 60;
    p.preset.slots[5].output_level = 60;
    p.preset.slots[5].filter_hpf = 30;
    // One entry for each of the 16 steps; the lift below has 8. Most of the line sits on 33, with
    // 45 an octave of 12 semitones above it.
    const Notes line = {{33}, {33}, {45}, {33}, {36}, {33}, {43}, {33}, {33}, {33}, {45}, {40}, {33}, {38}, {45}, {36}};
    const Notes lift = {{33}, {45}, {33}, {43}, {33}, {45}, {40}, {38}};
    // The third string of each Acid pattern has the same 16 characters as its gates, so its marks
    // line up with the steps; change the lengths together. The -2 is given to both patterns and
    // again to the track. The first Sweep pattern is two adjacent literals that join into one
    // string of 32 steps, while its second has 16.
    p.steps = MakeSequence({MakeTrack(0, "Acid",
                                      {MakePattern("X.xX.xx.X.xXx.x.", line, -2, "..~....~...~...."),
                                       MakePattern("XxX.xXx.XxX.xXxx", lift, -2, ".~...~...~...~..")},
                                      -2),
                            MakeTrack(1, "Kick", Beats("X...X...X...X...", "X...X...X...X.x.")),
                            MakeTrack(2, "Hat", Beats("..x...x...x...x.", "o.x.o.x.o.x.o.xo")),
                            MakeTrack(3, "Clap", Beats("....x.......x...", "....x.......x..o")),
                            MakeTrack(4, "Open Hat", Beats("................", "..............x.")),
                            MakeTrack(5, "Sweep",
                                      {Beat("x..............."
                                            "................"),
                                       Beat("................")})},
                           54);
    return p;
}

FactoryPreset DeepPad(const std::vector<FactorySound>& sounds) {
    FactoryPreset p;
    p.preset = FillSlots(sounds, "Deep Pad", {"Warm Pad", "Bell", "Pluck", "Kick", "Closed Hat", "Noise Sweep"});
    SlotRecord& pad = p.preset.slots[0];
    pad.env_attack = 45;
    pad.env_release = 60;
    pad.filter_lpf = 72;
    pad.lfo_target = 0;  // pitch: a slow, shallow vibrato
    pad.lfo_rate = 35;
    pad.lfo_depth = 8;
    pad.lfo_delay = 20;
    pad.output_spread = 30;
    pad.output_level = 70;
    p.preset.slots[1].output_pan = 65;
    p.preset.slots[1].output_level = 60;
    p.preset.slots[1].env_release = 55;
    p.preset.slots[2].output_pan = 35;
    p.preset.slots[2].filter_lpf = 75;
    p.preset.slots[3].output_level = 75;
    p.preset.slots[4].output_level = 55;
    p.preset.slots[5].output_level = 55;
    // In semitones these are a minor triad, a major triad, a major triad with its fifth at the
    // bottom, and another major triad. Each chord shares at least one note with the one before it,
    // such as 57 and 60 between the first two, which keeps the changes smooth.
    const Notes chords = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
    // 32 steps with one onset in each half, at 0 and 16. The ties string marks the same two
    // positions, so the strings must be edited as a pair.
    std::string_view holds = "x...............x...............";
    std::string_view ties = "-...............-...............";
    // Thirty-two copies of a one-note step, built with an explicit inner vector. Indexes 0 and 16
    // are then replaced by chords to match the two onsets in holds; the other entries keep the
    // single note.
    Notes padSteps(32, std::vector<int>{57});
    padSteps[0] = chords[0];
    padSteps[16] = chords[1];
    // The second pattern takes the last two chords, so all four are heard only when both patterns
    // are played. Its filler is 55, the lowest note of both.
    Notes padSteps2(32, std::vector<int>{55});
    padSteps2[0] = chords[2];
    padSteps2[16] = chords[3];
    // The pad's patterns are 32 steps long beside 16 for the other tracks. Bell and Pluck repeat
    // the same 1 in their patterns and on the track, as the acid line does with -2.
    p.steps = MakeSequence(
        {MakeTrack(0, "Pad", {MakePattern(holds, padSteps, 0, ties), MakePattern(holds, padSteps2, 0, ties)}),
         MakeTrack(
             1, "Bell",
             {MakePattern("x.......o.......", {{76}, {72}}, 1), MakePattern("x.....o.....x...", {{79}, {76}, {74}}, 1)},
             1),
         MakeTrack(2, "Pluck",
                   {MakePattern("..o...o...o...o.", {{69}, {72}, {76}, {72}}, 1),
                    MakePattern("o.o.o.o.o.o.o.o.", {{67}, {71}, {74}, {71}}, 1)},
                   1),
         MakeTrack(3, "Kick", Beats("x.......x.......", "x.......x...x...")),
         MakeTrack(4, "Hat", Beats("....o.......o...", "..o...o...o...o.")),
         MakeTrack(5, "Sweep", {Beat("................"), Beat("x...............")})},
        50);
    return p;
}

}  // namespace

// The three presets built here come first, followed by those of MakeMorePresets in their own
// order. The latter are moved out of a result that is not used again, which spares copying whole
// presets.
std::vector<FactoryPreset> MakeFactoryPresets(const std::vector<FactorySound>& sounds) {
    std::vector<FactoryPreset> presets;
    presets.push_back(BasicBeat(sounds));
    presets.push_back(AcidLine(sounds));
    presets.push_back(DeepPad(sounds));
    for (FactoryPreset& more : MakeMorePresets(sounds)) presets.push_back(std::move(more));
    return presets;
}

// The sequence is turned into JSON first and then handed over with the slot settings, so the one
// returned text holds both.
std::string FactoryPresetText(const FactoryPreset& preset) {
    return StateDocumentTextOf(preset.preset, SequencerToJson(preset.steps), true);
}

}  // namespace zelk::factory
