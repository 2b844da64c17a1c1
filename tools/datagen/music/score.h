// Songs as data: a chord track, parts of notes for the voices, drum hits and a room.
// Melodies, chords and patterns are written in a small notation checked bar by bar;
// arranging helpers turn the chord track into pads, arpeggios, bass and comping.
#pragma once

#include "datagen/music/synth.h"

#include <deque>
#include <string>
#include <vector>

namespace datagen::music {

struct Chord {
    double beat = 0;           // start, in beats from the top of the song
    double beats = 0;          // length
    int root = 0;              // pitch class, 0 = C
    int bass = 0;              // pitch class of the lowest note (slash chords)
    std::vector<int> intervals; // semitones above the root, 0 first
};

struct Note {
    double beat = 0;        // start
    double beats = 1;       // length
    int pitch = 60;         // MIDI number, 60 = middle C
    float velocity = 0.8f;  // 0..1
};

struct Part {
    Voice voice = Voice::Piano;
    float gain = 1;         // level into the mix
    float pan = 0;          // -1 left .. 1 right
    float reverb = 0.2f;    // send to the room
    float echo = 0;         // send to the tempo echo
    bool chorus = false;    // widened by the stereo chorus instead of panned
    double legato = 1;      // played length as a share of the written one
    std::vector<Note> notes;
};

struct Hit {
    double beat = 0;        // when, in beats from the top
    Drum drum = Drum::Kick; // which drum
    float velocity = 0.8f;  // 0..1
};

struct Song {
    int number = 0;          // the music file "mmNN.dat"
    const char* title = "";  // what it accompanies
    double bpm = 100;
    int beatsPerBar = 4;
    int bars = 0;            // length of the loop
    double swing = 0.5;      // where off-beat eighths fall: 0.5 straight, 0.6 swung
    float roomSize = 0.6f, roomDamp = 0.4f, roomLevel = 2.5f; // the reverb: decay, darkness, level
    double echoBeats = 0.75;    // echo delay
    float echoFeedback = 0.35f; // share of each repeat fed back
    float drumGain = 0.6f, drumReverb = 0.12f; // the kit's level and its send to the room
    std::vector<Chord> chords;
    std::deque<Part> parts;   // a deque, so that a part stays put while others are added
    std::vector<Hit> hits;
    std::string error;       // the first fault found in the notation
};

// The chord track from bar `bar` on: "G | D/F# | Em7 A7 | C". A bar's chords share it
// equally. Returns the bar after the last one written.
int writeChords(Song& s, int bar, const std::string& text);
Part& addPart(Song& s, Voice v, float gain, float pan, float reverb);
// Notes from bar `bar`: "E5:1 D5:.5 C5:.5 r:2 | ..."; the length (in beats, "1/3" for
// triplets) may be left out to repeat the last; "!" after a note accents it, "?"
// softens it. Every "|" checks that the bar is full. Returns the bar after the last.
int writeMelody(Song& s, Part& p, int bar, const std::string& text, int transpose = 0);
// Sustained chords of `voices` notes from the pitch `low` up, voice-led.
void writePads(Song& s, Part& p, int fromBar, int toBar, int low, int voices, float velocity);
// Broken chords: pattern of chord-tone indices ("0 1 2 3 2 1", "-" for a rest) in
// steps of `step` beats, restarted at every chord, each note held `hold` beats.
void writeArpeggio(Song& s, Part& p, int fromBar, int toBar, const std::string& pattern, double step, int low,
                   double hold, float velocity);
// A bar's bass rhythm over the chords: "R:1 5:.5 8:.5 -:1 3:1" with R the chord's bass
// note, 3, 5, 7 its third, fifth and seventh above it, 8 its octave, "-" a rest.
void writeBass(Song& s, Part& p, int fromBar, int toBar, const std::string& pattern, float velocity);
// A bar's chord stabs: "x:1.5 x:1 -:.5 X:1" (X accented, o soft, "-" rest).
void writeComping(Song& s, Part& p, int fromBar, int toBar, const std::string& pattern, int low, int voices,
                  float velocity);
// One drum over bars: each character a step of the bar, "X" accent, "x" hit, "o" soft.
void writeDrum(Song& s, int fromBar, int toBar, Drum d, const std::string& steps);

double beatsOf(const Song& s);
double secondsOf(const Song& s);

} // namespace datagen::music
