// Factory presets four to eight.
#include "tools/factory_content/preset_building.h"

namespace zelk::factory {
namespace {

using Notes = std::vector<std::vector<int>>;

// With no notes given, the pattern keeps the default notes lane, so each hit plays note 60.
SequencerPattern Beat(std::string_view gates) { return MakePattern(gates); }
// The order matters: MakeSequence gives the first row to scene A and the second to scene B.
std::vector<SequencerPattern> Beats(std::string_view a, std::string_view b) { return {Beat(a), Beat(b)}; }

FactoryPreset PluckArp(const std::vector<FactorySound>& sounds) {
    FactoryPreset p;
    // The order of these names sets the slot numbers used below and must match the track indices:
    // Round Bass is slot 1, so the bass line is track 1. A misspelt name raises no error here;
    // FindSound falls back to the first sound, the kick. FillSlots replaces the whole record, so
    // the slot edits have to follow it.
    p.preset = FillSlots(sounds, "Pluck Arp", {"Pluck", "Round Bass", "Bell", "Kick", "Closed Hat", "Clap"});
    SlotRecord& pluck = p.preset.slots[0];
    pluck.output_spread = 40;
    pluck.filter_lpf = 80;
    pluck.filter_vel_to_lpf = 40;
    pluck.lfo_target = 1;
    pluck.lfo_rate = 20;
    pluck.lfo_depth = 20;
    p.preset.slots[1].filter_lpf = 60;
    p.preset.slots[1].output_level = 80;
    p.preset.slots[2].output_pan = 70;
    p.preset.slots[2].output_level = 55;
    p.preset.slots[4].output_pan = 40;
    // Eight notes under sixteen hits, so the forward pattern plays the figure twice. With octave 0
    // the allowed range is 48 to 72, and the 72 here sits right at its edge: 72 - 60 = 12.
    const Notes up = {{57}, {60}, {64}, {69}, {72}, {69}, {64}, {60}};
    const Notes other = {{53}, {57}, {60}, {65}, {55}, {59}, {62}, {67}};
    // A track's octave is given to its patterns and again to the track, and the two must agree.
    // The bass's 33 is stored as 33 - 60 + 24 = -3, which is only right for a track at octave -2.
    // With octave 0 the pattern would get -27 and MakePattern would throw.
    p.steps = MakeSequence(
        {MakeTrack(0, "Arp",
                   {MakePattern("XxoxXxoxXxoxXxox", up),
                    MakePattern("XxoxXxoxXxoxXxox", other, 0, "", LaneDirection::kPingPong)}),
         MakeTrack(1, "Bass",
                   {MakePattern("x.......x.......", {{33}, {33}}, -2, "-.......-......."),
                    MakePattern("x.......x.......", {{29}, {31}}, -2, "-.......-.......")},
                   -2),
         MakeTrack(2, "Bell",
                   {MakePattern("x...............", {{81}}, 1), MakePattern("x.......x.......", {{77}, {79}}, 1)}, 1),
         MakeTrack(3, "Kick", Beats("X.......X.......", "X.....x.X.......")),
         MakeTrack(4, "Hat", Beats("..x...x...x...x.", "..x...x...x..xx.")),
         MakeTrack(5, "Clap", Beats("....x.......x...", "....x.......x..."))},
        56);
    return p;
}

FactoryPreset ChordStabs(const std::vector<FactorySound>& sounds) {
    FactoryPreset p;
    p.preset =
        FillSlots(sounds, "Chord Stabs", {"Chord Stab", "Kick", "Snare", "Closed Hat", "Round Bass", "Open Hat"});
    SlotRecord& stab = p.preset.slots[0];
    stab.filter_lpf = 78;
    stab.filter_lpf_reso = 30;
    stab.filter_vel_to_lpf = 50;
    stab.output_spread = 25;
    stab.output = 2;  // "Out 2", for an effect in the host
    stab.output_level = 80;
    p.preset.slots[3].output_pan = 58;
    p.preset.slots[4].filter_lpf = 55;
    p.preset.slots[4].output_level = 85;
    p.preset.slots[5].output_pan = 42;
    p.preset.slots[5].filter_hpf = 20;
    // The stab's root key is 57, so note 57 plays it at its own pitch and 53 four semitones lower.
    // The notes lane of the first pattern has one entry, so every hit gets that same note, stored
    // as -3.
    p.steps = MakeSequence({MakeTrack(0, "Stab",
                                      {MakePattern("..x...x...x..x..", {{57}}),
                                       MakePattern("..x...x...x..x..", {{57}, {57}, {53}, {55}})}),
                            MakeTrack(1, "Kick", Beats("X...X...X...X...", "X...X...X...X..x")),
                            MakeTrack(2, "Snare", Beats("....X.......X...", "....X.......X.o.")),
                            MakeTrack(3, "Hat", Beats("xoxoxoxoxoxoxoxo", "xoxoxoxoxoxoxoxo")),
                            MakeTrack(4, "Bass",
                                      {MakePattern("x..x..x...x..x..", {{33}, {33}, {45}, {33}}, -2),
                                       MakePattern("x..x..x...x..x..", {{29}, {29}, {41}, {31}}, -2)},
                                      -2),
                            MakeTrack(5, "Open Hat", Beats("..x...x...x...x.", "..x...x...x...x."))},
                           52);
    return p;
}

FactoryPreset BellMelody(const std::vector<FactorySound>& sounds) {
    FactoryPreset p;
    p.preset = FillSlots(sounds, "Bell Melody", {"Bell", "Warm Pad", "Pluck", "Round Bass", "Tom", "Closed Hat"});
    SlotRecord& bell = p.preset.slots[0];
    bell.env_release = 70;
    bell.lfo_target = 0;
    bell.lfo_rate = 45;
    bell.lfo_depth = 6;
    bell.output_pan = 45;
    bell.output_level = 75;
    SlotRecord& pad = p.preset.slots[1];
    pad.env_attack = 55;
    pad.env_release = 65;
    pad.filter_lpf = 65;
    pad.output_level = 60;
    pad.output_spread = 35;
    p.preset.slots[2].output_pan = 60;
    p.preset.slots[2].output_level = 65;
    p.preset.slots[3].filter_lpf = 58;
    p.preset.slots[4].output_pan = 35;
    p.preset.slots[5].output_level = 50;
    // The bell track uses octave 1, whose range is 60 to 84, so 69 to 79 are stored as -3 to 7.
    // With octave 0 the 79 would become 19 and be refused.
    const Notes tune = {{69}, {72}, {76}, {74}, {72}, {76}, {79}, {76}};
    const Notes answer = {{77}, {76}, {72}, {74}, {72}, {69}, {71}, {72}};
    // The pad's tie row is shorter than its gates; missing letters count as '.', so a single '-'
    // holds just the hit at step 0. A row of sixteen dots, as the pluck has in scene A, keeps a
    // track silent at full length.
    p.steps = MakeSequence(
        {MakeTrack(0, "Bell", {MakePattern("x.x.x...x.x.x...", tune, 1), MakePattern("x.x.x...x.x.x...", answer, 1)},
                   1),
         MakeTrack(1, "Pad",
                   {MakePattern("x...............", {{57, 60, 64}}, 0, "-"),
                    MakePattern("x.......x.......", {{53, 57, 60}, {55, 59, 62}}, 0, "-.......-")}),
         MakeTrack(2, "Pluck", Beats("................", "..o...o...o...o.")),
         MakeTrack(
             3, "Bass",
             {MakePattern("x.......x.......", {{33}, {40}}, -2), MakePattern("x.......x.......", {{29}, {31}}, -2)},
             -2),
         MakeTrack(4, "Tom", {Beat("................"), MakePattern("............x.xx", {{67}, {64}, {60}})}),
         MakeTrack(5, "Hat", Beats("..o...o...o...o.", "o.o.o.o.o.o.o.o."))},
        50);
    return p;
}

FactoryPreset BrokenBeat(const std::vector<FactorySound>& sounds) {
    FactoryPreset p;
    p.preset = FillSlots(sounds, "Broken Beat", {"Kick", "Snare", "Closed Hat", "Clap", "Tom", "Chord Stab"});
    // A reference, since a copy would take the edits below and leave the preset unchanged.
    auto& s = p.preset.slots;
    s[0].filter_lpf = 85;
    s[1].random_start_perc = 5;
    s[1].filter_hpf = 15;
    s[2].output_pan = 65;
    s[2].lfo_target = 1;
    s[2].lfo_rate = 55;
    s[2].lfo_depth = 30;
    s[3].output_pan = 40;
    s[4].output_pan = 30;
    s[5].filter_lpf = 62;
    s[5].output_level = 65;
    s[5].output = 3;  // "Out 3"
    // The hat's second row has the same gates as the first and differs only in direction.
    // Direction is MakePattern's last argument, so the empty notes, octave 0 and empty ties in
    // front of it are just the defaults written out.
    p.steps = MakeSequence(
        {MakeTrack(0, "Kick", Beats("X..x......X..x..", "X..x...x..X.....")),
         MakeTrack(1, "Snare", Beats("....X..o.o..X...", "....X.o.....X.oo")),
         MakeTrack(2, "Hat",
                   {Beat("xoxxoxoxxoxoxxox"), MakePattern("xoxxoxoxxoxoxxox", {}, 0, "", LaneDirection::kRandom)}),
         MakeTrack(3, "Clap", Beats("............x...", "....x.......x...")),
         MakeTrack(4, "Tom",
                   {MakePattern(".......o......o.", {{64}, {60}}),
                    MakePattern("..........x.x.xx", {{67}, {64}, {62}, {60}})}),
         MakeTrack(
             5, "Stab",
             {MakePattern("...x.......x....", {{57}, {53}}), MakePattern("...x...x...x....", {{57}, {55}, {53}})})},
        62);
    return p;
}

FactoryPreset SweepIntro(const std::vector<FactorySound>& sounds) {
    FactoryPreset p;
    p.preset = FillSlots(sounds, "Sweep Intro", {"Noise Sweep", "Warm Pad", "Kick", "Tom", "Open Hat", "Round Bass"});
    SlotRecord& sweep = p.preset.slots[0];
    sweep.filter_lpf = 85;
    sweep.filter_lpf_reso = 40;
    sweep.output_spread = 45;
    sweep.output_level = 70;
    SlotRecord& pad = p.preset.slots[1];
    pad.env_attack = 60;
    pad.env_release = 70;
    pad.output_level = 60;
    pad.lfo_target = 1;
    pad.lfo_rate = 15;
    pad.lfo_depth = 35;
    p.preset.slots[3].output_pan = 40;
    p.preset.slots[4].filter_hpf = 30;
    p.preset.slots[4].output_pan = 60;
    p.preset.slots[5].filter_lpf = 50;
    p.preset.slots[5].voice_mode = 1;
    p.preset.slots[5].portamento_time = 20;
    // MakePattern takes a pattern's length from its gate row, so this longer row sounds one hit
    // where a sixteen-step row would already have started again.
    std::string_view everyTwoBars = "x...............................";
    // In the second bass pattern '~' stands at steps 2 and 7, counted from 0: the rests just
    // before the hits at 3 and 8 that the line glides into. It is stored as tie value 2, and steps
    // past the eighth letter get 0.
    p.steps = MakeSequence({MakeTrack(0, "Sweep", Beats(everyTwoBars, "x...............")),
                            MakeTrack(1, "Pad",
                                      {MakePattern(everyTwoBars, {{57, 64}}, 0, "-"),
                                       MakePattern("x.......x.......", {{57, 60, 64}, {53, 57, 60}}, 0, "-.......-")}),
                            MakeTrack(2, "Kick", Beats("x...............", "X...X...X...X...")),
                            MakeTrack(3, "Tom",
                                      {MakePattern("............xxxx", {{60}, {62}, {64}, {67}}),
                                       MakePattern("..............xx", {{64}, {67}})}),
                            MakeTrack(4, "Open Hat", Beats("................", "..x...x...x...x.")),
                            MakeTrack(5, "Bass",
                                      {MakePattern("x...............", {{33}}, -2, "-"),
                                       MakePattern("x..x..x.x..x..x.", {{33}, {33}, {45}, {43}}, -2, "..~....~")},
                                      -2)},
                           50);
    return p;
}

}  // namespace

// A note outside its octave in any of the five throws, and then no list is returned at all.
std::vector<FactoryPreset> MakeMorePresets(const std::vector<FactorySound>& sounds) {
    return {PluckArp(sounds), ChordStabs(sounds), BellMelody(sounds), BrokenBeat(sounds), SweepIntro(sounds)};
}

}  // namespace zelk::factory
