// The game's music, written out: chord tracks, melodies and arrangements of the menu
// tracks (1 to 5) and of the story's tracks (6 to 10). Every song is a loop whose last
// bar leads back into its first.
#include "datagen/music/render.h"

#include <cmath>

namespace datagen::music {

namespace {

// MIDI numbers of the low ends of accompaniment ranges.
constexpr int kD3 = 50, kF3 = 53, kG3 = 55, kA3 = 57, kC4 = 60, kD4 = 62, kEb3 = 51;

// Glues the sections of a chord track into one text, with a bar line after each, the last
// included: "C | G" and "F" become "C | G | F | ". Sections are therefore written without a
// closing bar line, unlike the tunes below, which end in their own "|" and are joined with a plain
// +.
std::string join(std::initializer_list<std::string> sections)
{
    std::string all;
    for (const std::string& s : sections)
        all += s + " | ";
    return all;
}

// Sets the number, title, tempo and metre; the other fields keep the defaults of Song until a
// composer overrides them. The title is stored as a bare pointer, so it must outlive the song and
// its copies; the callers pass string literals. The metre has to be in place before any chords or
// notes are written, because a bar number becomes a beat through it.
Song begin(int number, const char* title, double bpm, int beatsPerBar)
{
    Song s;
    s.number = number;
    s.title = title;
    s.bpm = bpm;
    s.beatsPerBar = beatsPerBar;
    return s;
}

// Track 1: the main menu and the character choice. Bright and hopeful, G major.
Song composeMainMenu()
{
    Song s = begin(1, "main menu and character choice", 100, 4);
    const std::string chordsA = "G | D/F# | Em7 | Cadd9 | G/B | C | Am7 | D";
    const std::string chordsB = "Cmaj7 | D | Bm7 | Em | Am7 | Bm7 | Cmaj7 | Dsus4 D";
    const std::string chordsC = "Em | C | G | D | Em | C | Am7 | Dsus4 D";
    // Four sections of eight bars: A from bar 0, B from 8, A again from 16 and C from 24. The
    // returned bar, 32, becomes the loop's length: 128 beats, or 76.8 seconds at 100 bpm. This
    // comes first because the pads, arpeggios, bass and comping below are built from the finished
    // chord track.
    s.bars = writeChords(s, 0, join({chordsA, chordsB, chordsA, chordsC}));

    // Each quoted piece holds two whole bars and closes with "|", so the last bar is checked too
    // and tunes can be added end to end. Lengths between bar lines must add up to the beats of the
    // bar: 1 + 1 + 1.5 + .5 = 4 in the first one.
    const std::string tuneA = "B4:1 D5:1 G5:1.5 F#5:.5 | E5:1 D5:1 A4:2 |"
                              "G4:.5 A4:.5 B4:1 D5:1 B4:1 | A4:3 r:1 |"
                              "B4:1 D5:1 G5:1 A5:1 | G5:1.5 E5:.5 C5:2 |"
                              "E5:1 D5:1 C5:1 B4:1 | A4:2 r:1 D5:1 |";
    // The last bar moves with its chords, Dsus4 and D at two beats each: G5, the suspended fourth,
    // is held for two beats and falls to F#5, the third of D, as the chord resolves. A change to
    // one text needs a look at the other.
    const std::string tuneB = "E5:1.5 D5:.5 E5:1 G5:1 | F#5:1.5 E5:.5 D5:2 |"
                              "D5:1 F#5:1 B5:1.5 A5:.5 | G5:3 r:1 |"
                              "C5:1 E5:1 A5:1.5 G5:.5 | F#5:1 D5:1 B4:2 |"
                              "E5:1 G5:1 B5:1 A5:1 | G5:2 F#5:1 D5:1 |";
    const std::string tuneC = "G5:2 F#5:1 E5:1 | E5:2 D5:1 C5:1 |"
                              "D5:1.5 B4:.5 D5:1 G5:1 | F#5:3 r:1 |"
                              "G5:1 B5:1 A5:1 G5:1 | E5:2 G5:2 |"
                              "A5:1 G5:1 E5:1 C5:1 | A5:2 F#5:1 A4:1 |";
    Part& flute = addPart(s, Voice::Flute, 0.55f, 0.05f, 0.3f);
    flute.echo = 0.18f;
    // The tunes follow the order of the chord sections above. Nothing but their equal lengths
    // keeps the two aligned, so a section added or moved there must be added or moved here too.
    writeMelody(s, flute, 0, tuneA + tuneB + tuneA + tuneC);
    Part& bell = addPart(s, Voice::Bell, 0.22f, 0.35f, 0.4f);
    // Joins when A returns at bar 16, 12 semitones and so one octave above the flute.
    writeMelody(s, bell, 16, tuneA, 12);

    Part& keys = addPart(s, Voice::EPiano, 0.2f, -0.25f, 0.25f);
    // A stab written as 1.5 beats sounds for 1.5 * 0.92 = 1.38, which leaves a small gap before
    // the next.
    keys.legato = 0.92;
    writeComping(s, keys, 0, 32, "x:1.5 x:1.5 x:1", kG3, 4, 0.5f);
    Part& harp = addPart(s, Voice::Harp, 0.4f, 0.4f, 0.35f);
    // Eight steps of half a beat fill the bar. The pattern restarts with each chord, so in "Dsus4
    // D" both chords get just its first four steps, 0 1 2 3. Holding a note for 1.0, twice the
    // step, lets it ring into the next one.
    writeArpeggio(s, harp, 8, 32, "0 1 2 3 4 3 2 1", 0.5, kG3 + 5, 1.0, 0.5f);
    Part& strings = addPart(s, Voice::Strings, 0.24f, 0, 0.5f);
    strings.chorus = true;
    // The end bar is exclusive: this covers bars 8 to 15, the B section, and the next call covers
    // C.
    writePads(s, strings, 8, 16, kG3, 4, 0.5f);
    writePads(s, strings, 24, 32, kG3, 4, 0.55f);
    Part& bass = addPart(s, Voice::Bass, 0.5f, 0, 0.05f);
    bass.legato = 0.85;
    writeBass(s, bass, 0, 32, "R:1.5 R:.5 5:1 R:1", 0.7f);

    writeDrum(s, 0, 8, Drum::Kick, "x...............");
    writeDrum(s, 0, 32, Drum::Shaker, "o.x.o.x.o.x.o.x.");
    writeDrum(s, 8, 32, Drum::Kick, "x.....x.x.......");
    // Stops short of bar 31 because the next line gives that bar its own, busier fill; the two
    // ranges meet without overlapping. Sixteen characters over four beats make each step a quarter
    // of a beat.
    writeDrum(s, 8, 31, Drum::Brush, "....x.......x...");
    writeDrum(s, 31, 32, Drum::Brush, "....x...x.x.xoxx");
    writeDrum(s, 8, 32, Drum::HatClosed, "o.x.o.x.o.x.o.x.");
    writeDrum(s, 24, 25, Drum::Triangle, "x...............");
    s.roomSize = 0.62f;
    s.drumGain = 0.5f;
    return s;
}

// Track 2: the slideshow and the options. Calm and airy, F major with a Lydian touch.
Song composeSlideshow()
{
    Song s = begin(2, "slideshow and options", 76, 4);
    const std::string chordsA = "Fmaj7 | G/F | Em7 | Am7 | Dm9 | Bbmaj7 | Gm7 | Csus4 C";
    const std::string chordsB = "Bbmaj7 | C/Bb | Am7 | Dm7 | Gm7 | C | Fmaj7 | Csus4 C";
    // A twice, then B: 24 bars or 96 beats, about 75.8 seconds at 76 bpm.
    s.bars = writeChords(s, 0, join({chordsA, chordsA, chordsB}));

    const std::string tuneA = "A5:2 G5:1 E5:1 | D5:3 B4:1 |"
                              "E5:2 G5:2 | C6:3 r:1 |"
                              "A5:1.5 G5:.5 F5:1 E5:1 | D5:2 F5:2 |"
                              "Bb5:1 A5:1 G5:1 F5:1 | G5:2 E5:2 |";
    const std::string tuneB = "F5:2 A5:2 | G5:3 E5:1 |"
                              "E5:2 C5:1 E5:1 | F5:3 r:1 |"
                              "D5:1 F5:1 Bb5:2 | G5:2 E5:1 C5:1 |"
                              "A5:1.5 G5:.5 E5:2 | F5:2 E5:2 |";
    Part& keys = addPart(s, Voice::EPiano, 0.6f, -0.1f, 0.45f);
    keys.echo = 0.25f;
    writeMelody(s, keys, 0, tuneA);
    Part& flute = addPart(s, Voice::Flute, 0.6f, 0.1f, 0.45f);
    flute.echo = 0.2f;
    // The flute takes over from the electric piano at bar 8, an octave lower, then carries on at
    // written pitch with B from bar 16. The start bars are set by hand and must match the chord
    // sections.
    writeMelody(s, flute, 8, tuneA, -12);
    writeMelody(s, flute, 16, tuneB);
    Part& bell = addPart(s, Voice::Bell, 0.2f, 0.4f, 0.6f);
    bell.echo = 0.3f;
    writeMelody(s, bell, 16, tuneB, 12);

    Part& pad = addPart(s, Voice::Pad, 0.1f, 0, 0.6f);
    pad.chorus = true;
    writePads(s, pad, 0, 24, kF3, 4, 0.55f);
    Part& piano = addPart(s, Voice::Piano, 0.4f, -0.3f, 0.5f);
    // A hold of 2.0 spans four steps of 0.5, so up to four notes ring together and the broken
    // chord blurs into a soft wash.
    writeArpeggio(s, piano, 0, 24, "0 2 1 3 2 4 3 1", 0.5, kF3, 2.0, 0.35f);
    Part& bass = addPart(s, Voice::Bass, 0.38f, 0, 0.1f);
    writeBass(s, bass, 0, 24, "R:3 5:1", 0.5f);

    // The hits are on steps 2, 6, 10 and 14, halfway through each beat.
    writeDrum(s, 16, 24, Drum::Shaker, "..o...o...o...o.");
    writeDrum(s, 0, 1, Drum::Triangle, "o...............");
    writeDrum(s, 16, 17, Drum::Triangle, "o...............");
    s.roomSize = 0.82f;
    s.roomLevel = 3.0f;
    s.echoBeats = 0.75;
    // Each repeat comes back at 0.4 of the one before, so 1, 0.4, 0.16 and so on, spaced 0.75
    // beats or about 0.59 seconds apart at this tempo.
    s.echoFeedback = 0.4f;
    return s;
}

// Track 3: the dressing room. Playful and light, C major, lightly swung.
Song composeDressingRoom()
{
    Song s = begin(3, "dressing room", 118, 4);
    // Off-beat eighths fall at 0.6 of the beat instead of half way. At 118 bpm a beat lasts about
    // 508 ms, so they come at about 305 ms rather than 254.
    s.swing = 0.6;
    const std::string chordsA = "C | Am7 | Dm7 | G7 | C | A7 | Dm7 | G7";
    const std::string chordsB = "F | Fm6 | Em7 | A7 | Dm7 | G7 | C A7 | Dm7 G7";
    s.bars = writeChords(s, 0, join({chordsA, chordsA, chordsB, chordsA}));

    // Just seven bars long: one of the one-bar endings below must follow it to complete the eight
    // bars of the section. Without one, the rest of the tune would come a bar too early against
    // the chords.
    const std::string headA = "E5:.5 G5:.5 r:.5 G5:.5 A5:.5 G5:.5 E5:1 | C5:.5 E5:.5 r:.5 E5:.5 G5:1 E5:1 |"
                              "F5:.5 A5:.5 r:.5 A5:.5 C6:.5 A5:.5 F5:1 | D5:1 G5:1 F5:.5 E5:.5 D5:1 |"
                              "E5:.5 G5:.5 r:.5 G5:.5 A5:.5 G5:.5 E5:1 | C#5:.5 E5:.5 r:.5 E5:.5 G5:1 A5:1 |"
                              "F5:1 A5:.5 F5:.5 D5:1 F5:1 |";
    const std::string endA1 = "G5:1.5 F5:.5 E5:1 D5:1 |";
    const std::string endA2 = "G5:.5 F5:.5 E5:.5 D5:.5 B4:1 D5:1 |";
    const std::string tuneB = "A5:1 C6:1 A5:.5 G5:.5 F5:1 | Ab5:1 F5:1 D5:2 |"
                              "G5:.5 E5:.5 B4:.5 E5:.5 G5:1 B5:1 | A5:1.5 G5:.5 E5:1 C#5:1 |"
                              "D5:.5 F5:.5 A5:.5 C6:.5 r:.5 A5:.5 F5:1 | B4:.5 D5:.5 F5:.5 A5:.5 G5:2 |"
                              "E5:1 C5:1 C#5:1 E5:1 | F5:1 A5:1 G5:1 B4:1 |";
    Part& lead = addPart(s, Voice::Marimba, 0.62f, 0.1f, 0.25f);
    lead.echo = 0.12f;
    // Adds up to the 32 bars of the chord track: 7 + 1, 7 + 1, 8 for B, then 7 + 1.
    writeMelody(s, lead, 0, headA + endA1 + headA + endA2 + tuneB + headA + endA2);
    Part& bell = addPart(s, Voice::Bell, 0.2f, 0.35f, 0.35f);
    // Doubles the lead at the same pitch in bars 8 to 15 and again from 24. It has to use the
    // second ending, as the lead does in both places, or the last bar would clash.
    writeMelody(s, bell, 8, headA + endA2);
    writeMelody(s, bell, 24, headA + endA2);
    Part& reed = addPart(s, Voice::Reed, 0.3f, -0.2f, 0.3f);
    reed.legato = 0.9;
    writeMelody(s, reed, 16, tuneB, -12);

    Part& pizz = addPart(s, Voice::Pizz, 0.32f, -0.4f, 0.2f);
    writeArpeggio(s, pizz, 0, 32, "0 1 2 1 3 1 2 1", 0.5, kC4, 0.5, 0.5f);
    Part& keys = addPart(s, Voice::EPiano, 0.25f, 0.3f, 0.2f);
    keys.legato = 0.6;
    // Every stab sits on the second half of a beat, between the bass notes, which are on the
    // beats. These are the off-beats that the song's swing delays. The last one is soft.
    writeComping(s, keys, 8, 32, "-:.5 x:.5 -:.5 x:.5 -:.5 x:.5 -:.5 o:.5", kG3, 3, 0.45f);
    Part& bass = addPart(s, Voice::Bass, 0.5f, 0, 0.05f);
    bass.legato = 0.55;
    writeBass(s, bass, 0, 32, "R:1 5:1 8:1 5:1", 0.7f);

    writeDrum(s, 0, 32, Drum::Kick, "x.......x.......");
    writeDrum(s, 0, 32, Drum::Snap, "....x.......x...");
    writeDrum(s, 0, 32, Drum::Shaker, "o.x.o.x.o.x.o.x.");
    writeDrum(s, 16, 24, Drum::Woodblock, "......o.......x.");
    // Step 12 of 16 is the fourth beat of bar 15, so the triangle announces the B section that
    // starts in the next bar.
    writeDrum(s, 15, 16, Drum::Triangle, "............x...");
    s.roomSize = 0.5f;
    s.drumGain = 0.5f;
    s.echoBeats = 0.5;
    return s;
}

// Track 4: the picture viewer. Elegant and slow, a waltz in E flat for piano and strings.
Song composePictureViewer()
{
    Song s = begin(4, "picture viewer", 72, 3);
    const std::string chordsA = "Eb | Cm | Ab | Bb7 | Eb/G | Abmaj7 | Fm7 | Bb7";
    const std::string chordsB = "Cm | Ab | Fm7 | Bb7 | Gm7 | Cm7 | Fm7 | Bb7";
    const std::string chordsTag = "Abmaj7 | Gm7 | Fm7 | Bb7";
    // The closing tag has four bars, which makes 8 + 8 + 8 + 4 = 28 bars of three beats: 84 beats,
    // or 70 seconds at 72 bpm.
    s.bars = writeChords(s, 0, join({chordsA, chordsB, chordsA, chordsTag}));

    const std::string headA = "G5:2 F5:.5 G5:.5 | Eb6:2 D6:.5 C6:.5 |"
                              "C6:1.5 Bb5:.5 Ab5:1 | F5:2 D5:1 |"
                              "G5:1 Bb5:1 Eb6:1 | C6:2 Bb5:1 |"
                              "Ab5:1 G5:1 F5:1 |";
    const std::string tuneB = "G5:2 Eb5:1 | Ab5:2 C6:1 |"
                              "C6:1.5 Bb5:.5 Ab5:1 | D6:2 Bb5:1 |"
                              "Bb5:1.5 G5:.5 F5:1 | Eb5:2 G5:1 |"
                              "Ab5:1 C6:1 Eb6:1 | D6:2 Ab5:1 |";
    const std::string tag = "C5:1 Eb5:1 G5:1 | F5:1.5 D5:.5 Bb4:1 |"
                            "Ab4:1 C5:1 Eb5:1 | D5:2 F5:1 |";
    Part& melody = addPart(s, Voice::Piano, 0.75f, 0.1f, 0.4f);
    // The head has seven bars, and each time a different single bar written in place completes it.
    // The total is 7 + 1 + 8 + 7 + 1 + 4 = 28.
    writeMelody(s, melody, 0, headA + "D5:1.5 Eb5:.5 F5:1 |" + tuneB + headA + "D5:2 Bb4:1 |" + tag);
    Part& low = addPart(s, Voice::Piano, 0.5f, -0.25f, 0.35f);
    // The waltz accompaniment is split over two piano parts: this one plays the bass note on beat
    // one and rests for two beats, and the next one fills beats two and three with soft chords.
    // Their patterns interlock, so change them together.
    writeBass(s, low, 0, 28, "R:1 -:2", 0.6f);
    Part& chords = addPart(s, Voice::Piano, 0.24f, -0.1f, 0.4f);
    writeComping(s, chords, 0, 28, "-:1 o:1 o:1", kG3, 3, 0.6f);
    Part& strings = addPart(s, Voice::Strings, 0.18f, 0, 0.6f);
    strings.chorus = true;
    writePads(s, strings, 8, 28, kG3, 4, 0.5f);
    Part& cello = addPart(s, Voice::Strings, 0.22f, -0.3f, 0.5f);
    // Shadows the piano an octave below through bars 16 to 23, with the same ending, and is silent
    // in the tag.
    writeMelody(s, cello, 16, headA + "D5:2 Bb4:1 |", -12);
    Part& harp = addPart(s, Voice::Harp, 0.3f, 0.45f, 0.5f);
    // Six half-beat steps fill one bar of three beats. The range starts an octave above the G of
    // the chords and strings.
    writeArpeggio(s, harp, 16, 28, "0 1 2 3 2 1", 0.5, kG3 + 12, 1.0, 0.35f);

    // Three characters over a bar of three beats make each step a whole beat, so this is one soft
    // stroke on the downbeat.
    writeDrum(s, 0, 1, Drum::Triangle, "o..");
    writeDrum(s, 16, 17, Drum::Triangle, "o..");
    s.roomSize = 0.86f;
    s.roomDamp = 0.5f;
    s.roomLevel = 3.0f;
    return s;
}

// Track 5: the interlude. A gentle music-box waltz in D.
Song composeInterlude()
{
    Song s = begin(5, "interlude", 84, 3);
    const std::string chordsA = "D | Bm | G | A | D | Bm | Em7 | A7";
    const std::string chordsB = "G | A | F#m | Bm | Em | A | D | A7";
    s.bars = writeChords(s, 0, join({chordsA, chordsB, chordsA, chordsB}));

    const std::string tuneA = "F#5:2 A5:1 | D6:2 B5:1 |"
                              "B5:1 A5:1 G5:1 | E5:2 r:1 |"
                              "F#5:2 A5:1 | F#6:2 D6:1 |"
                              "E6:1 D6:1 B5:1 | C#6:2 A5:1 |";
    // Six bars, completed by one of the two-bar endings below.
    const std::string headB = "B5:1.5 A5:.5 G5:1 | A5:1.5 G5:.5 E5:1 |"
                              "F#5:1 A5:1 C#6:1 | D6:2 B5:1 |"
                              "G5:1 B5:1 E6:1 | C#6:1.5 B5:.5 A5:1 |";
    const std::string endB1 = "F#5:1 A5:1 D6:1 | E6:2 C#6:1 |";
    // Climbs C#5, E5, G5 over the A7 of the last bar, so that the tune steps down a semitone into
    // the F#5 that opens the loop.
    const std::string endB2 = "F#5:1 E5:1 D5:1 | C#5:1 E5:1 G5:1 |";
    Part& box = addPart(s, Voice::MusicBox, 0.7f, 0.15f, 0.45f);
    box.echo = 0.15f;
    writeMelody(s, box, 0, tuneA + headB + endB1 + tuneA + headB + endB2);
    Part& comb = addPart(s, Voice::MusicBox, 0.27f, -0.25f, 0.45f);
    writeArpeggio(s, comb, 0, 32, "0 1 2 1 3 1", 0.5, kD4, 1.0, 0.45f);
    Part& bell = addPart(s, Voice::Bell, 0.16f, 0.4f, 0.6f);
    // Covers the last eight bars an octave above the music box, and so takes the same ending as
    // that part does there.
    writeMelody(s, bell, 24, headB + endB2, 12);
    Part& pad = addPart(s, Voice::Pad, 0.16f, 0, 0.6f);
    pad.chorus = true;
    writePads(s, pad, 8, 32, kD3, 3, 0.4f);
    Part& harp = addPart(s, Voice::Harp, 0.35f, -0.1f, 0.4f);
    // The bass helper works for any voice; here the harp plays root, fifth and octave, one to a
    // beat.
    writeBass(s, harp, 0, 32, "R:1 5:1 8:1", 0.45f);

    writeDrum(s, 0, 1, Drum::Triangle, "o..");
    writeDrum(s, 16, 17, Drum::Triangle, "o..");
    s.roomSize = 0.75f;
    s.roomLevel = 2.8f;
    // A delay of 1.5 beats is half a bar in this metre, about 1.07 seconds.
    s.echoBeats = 1.5;
    s.echoFeedback = 0.3f;
    return s;
}

// Track 6: the story's everyday scenes. Relaxed, B flat, brushes and a clarinet.
Song composeEveryday()
{
    Song s = begin(6, "story: everyday", 96, 4);
    s.swing = 0.56;
    const std::string chordsA = "Bbmaj7 | Gm7 | Cm7 | F7 | Dm7 | Gm7 | Cm7 | F7sus4 F7";
    const std::string chordsB = "Ebmaj7 | F/Eb | Dm7 | Gm7 | Cm7 | F | Bb G7 | Cm7 F7";
    // A, A, B, A in eight bars each: 128 beats, or 80 seconds at 96 bpm.
    s.bars = writeChords(s, 0, join({chordsA, chordsA, chordsB, chordsA}));

    const std::string tuneA = "D5:1.5 C5:.5 D5:1 F5:1 | Bb5:1.5 A5:.5 G5:2 |"
                              "Eb5:1 G5:1 Bb5:1 G5:1 | A5:2 r:1 F5:1 |"
                              "F5:1.5 D5:.5 A4:1 C5:1 | D5:2 Bb4:1 D5:1 |"
                              "Eb5:1 D5:1 C5:1 Bb4:1 | C5:2 A4:2 |";
    // Accidentals are written on each note, since a song has no key signature. In the last line
    // Bb5 goes with the Bb chord and the plain B5 is a B natural, the third of the G7 that enters
    // on beat three.
    const std::string tuneB = "G5:1.5 F5:.5 G5:1 Bb5:1 | A5:2 F5:2 |"
                              "F5:1 A5:1 C6:1.5 A5:.5 | Bb5:3 r:1 |"
                              "G5:1 Eb5:1 C5:1 Eb5:1 | F5:1.5 G5:.5 A5:2 |"
                              "D6:1 Bb5:1 B5:1 G5:1 | C6:1 G5:1 A5:1 F5:1 |";
    Part& reed = addPart(s, Voice::Reed, 0.55f, 0.1f, 0.3f);
    reed.legato = 0.95;
    // The reed plays A alone first, rests while the bell voice repeats it from bar 8, takes B at
    // 16, and joins the bell in the final A, where the two are an octave apart.
    writeMelody(s, reed, 0, tuneA, -12);
    writeMelody(s, reed, 16, tuneB, -12);
    writeMelody(s, reed, 24, tuneA, -12);
    Part& vibes = addPart(s, Voice::Bell, 0.3f, 0.3f, 0.35f);
    vibes.echo = 0.15f;
    writeMelody(s, vibes, 8, tuneA);
    writeMelody(s, vibes, 24, tuneA);

    Part& keys = addPart(s, Voice::EPiano, 0.2f, -0.3f, 0.25f);
    keys.legato = 0.85;
    // Counting beats from 0, the stabs fall at 0.5, 1.5 and 3, which leaves the downbeat to the
    // bass and kick.
    writeComping(s, keys, 0, 32, "-:.5 x:1 x:.5 -:1 x:1", kG3, 4, 0.5f);
    Part& guitar = addPart(s, Voice::Guitar, 0.35f, 0.4f, 0.25f);
    writeArpeggio(s, guitar, 16, 32, "0 1 2 3 1 2 3 2", 0.5, kG3, 1.0, 0.45f);
    Part& bass = addPart(s, Voice::Bass, 0.5f, 0, 0.05f);
    bass.legato = 0.8;
    writeBass(s, bass, 0, 32, "R:1.5 5:.5 -:1 8:.5 5:.5", 0.7f);

    writeDrum(s, 0, 32, Drum::Kick, "x......x..x.....");
    writeDrum(s, 0, 32, Drum::Brush, "..o.x..o..o.x..o");
    writeDrum(s, 0, 32, Drum::HatClosed, "o.o.o.o.o.o.o.o.");
    writeDrum(s, 16, 24, Drum::Shaker, "o.x.o.x.o.x.o.x.");
    s.roomSize = 0.55f;
    s.drumGain = 0.5f;
    return s;
}

// Track 7: the story's tense scenes. D minor, a pulsing bass and held strings.
Song composeTension()
{
    Song s = begin(7, "story: tension", 92, 4);
    const std::string chordsA = "Dm | Dm/C | Bbmaj7 | Bbmaj7 | Gm | Gm | Asus4 | A";
    const std::string chordsB = "Dm | C | Bb | A7 | Gm | Dm/F | Em7b5 | A7";
    const std::string chordsC = "Bb | C | Asus4 | A";
    // The last section has four bars instead of eight, so the loop is 28 bars: 112 beats, about 73
    // seconds at 92 bpm.
    s.bars = writeChords(s, 0, join({chordsA, chordsB, chordsA, chordsC}));

    const std::string tuneA = "A4:3 Bb4:1 | A4:2 G4:1 F4:1 |"
                              "D5:4 | r:2 C5:1 D5:1 |"
                              "Bb4:3 A4:1 | G4:2 Bb4:1 D5:1 |"
                              "D5:4 | C#5:3 r:1 |";
    const std::string tuneB = "F5:2 E5:1 D5:1 | E5:2 G5:2 |"
                              "F5:2 D5:1 Bb4:1 | C#5:2 E5:1 G5:1 |"
                              "Bb5:2 A5:1 G5:1 | A5:2 F5:2 |"
                              "G5:2 Bb4:1 E5:1 | C#5:3 r:1 |";
    // Ends on a held C#5, the third of A, which pulls back towards the D minor chord of the first
    // bar.
    const std::string tuneC = "D5:4 | E5:4 |"
                              "D5:2 E5:2 | C#5:4 |";
    Part& strings = addPart(s, Voice::Strings, 0.5f, 0.1f, 0.45f);
    writeMelody(s, strings, 0, tuneA + tuneB + tuneA + tuneC);
    Part& reed = addPart(s, Voice::Reed, 0.28f, -0.2f, 0.4f);
    writeMelody(s, reed, 8, tuneB, -12);

    Part& pad = addPart(s, Voice::Pad, 0.16f, 0, 0.5f);
    pad.chorus = true;
    writePads(s, pad, 0, 28, kD3, 3, 0.5f);
    Part& bass = addPart(s, Voice::Bass, 0.62f, 0, 0.05f);
    bass.legato = 0.55;
    // Eight equal notes on the chord's bass. With a legato of 0.55 each sounds for 0.275 of a beat
    // out of 0.5, so they stay separate pulses instead of one long tone.
    writeBass(s, bass, 0, 28, "R:.5 R:.5 R:.5 R:.5 R:.5 R:.5 R:.5 R:.5", 0.6f);
    Part& pizz = addPart(s, Voice::Pizz, 0.34f, 0.45f, 0.3f);
    pizz.echo = 0.2f;
    // Four steps of a quarter beat make a cycle of one beat, played four times in a bar under one
    // chord. The hold equals the step, so the notes do not overlap.
    writeArpeggio(s, pizz, 8, 28, "0 1 2 1", 0.25, kD4, 0.25, 0.4f);
    Part& piano = addPart(s, Voice::Piano, 0.3f, -0.35f, 0.5f);
    writeComping(s, piano, 16, 28, "o:2 -:2", kD4, 3, 0.4f);

    writeDrum(s, 0, 28, Drum::Tom, "x.........o.....");
    writeDrum(s, 0, 28, Drum::Rim, "o.o.o.o.o.o.o.o.");
    writeDrum(s, 8, 28, Drum::Kick, "x..x............");
    writeDrum(s, 8, 28, Drum::HatClosed, "..o...o...o...o.");
    writeDrum(s, 27, 28, Drum::Tom, "........x.o.x.x.");
    s.roomSize = 0.65f;
    s.roomDamp = 0.6f;
    s.drumGain = 0.55f;
    s.echoBeats = 0.75;
    return s;
}

// Track 8: the story's tender scenes. A flat, piano and strings, slow.
Song composeTender()
{
    Song s = begin(8, "story: tender", 68, 4);
    const std::string chordsA = "Ab | Eb/G | Fm7 | Db | Ab/C | Dbmaj7 | Bbm7 | Ebsus4 Eb";
    const std::string chordsB = "Db | Eb | Cm7 | Fm7 | Bbm7 | Eb | Dbmaj7 | Ebsus4 Eb";
    const std::string chordsTag = "Fm7 | Dbmaj7 | Bbm7 | Ebsus4 Eb";
    // 8 + 8 + 4 = 20 bars: 80 beats, about 70.6 seconds at 68 bpm.
    s.bars = writeChords(s, 0, join({chordsA, chordsB, chordsTag}));

    const std::string tuneA = "C5:1.5 Bb4:.5 C5:1 Eb5:1 | Bb4:2 G4:1 Bb4:1 |"
                              "Ab4:1 C5:1 F5:1.5 Eb5:.5 | F5:3 r:1 |"
                              "Eb5:1.5 Db5:.5 C5:1 Eb5:1 | Ab5:2 F5:1 C5:1 |"
                              "Db5:1.5 C5:.5 Bb4:1 Ab4:1 | Bb4:2 G4:2 |";
    const std::string tuneB = "Ab4:1 Db5:1 F5:1 Ab5:1 | G5:2 Eb5:1 Bb4:1 |"
                              "Eb5:1.5 G5:.5 Bb5:2 | Ab5:3 G5:1 |"
                              "F5:1.5 Db5:.5 F5:1 Ab5:1 | G5:2 Bb5:1 G5:1 |"
                              "F5:1 Ab5:1 C6:1.5 Bb5:.5 | Ab5:2 G5:2 |";
    const std::string tag = "Ab5:2 F5:1 C5:1 | F5:3 Eb5:1 |"
                            "Db5:2 Bb4:2 | Ab4:2 G4:1 Bb4:1 |";
    Part& piano = addPart(s, Voice::Piano, 0.8f, 0.1f, 0.45f);
    writeMelody(s, piano, 0, tuneA, 12);
    // The piano leaves bars 8 to 15 to the flute and returns for the tag at bar 16. The start bar
    // is the sum of the two sections before it.
    writeMelody(s, piano, 16, tag, 12);
    Part& flute = addPart(s, Voice::Flute, 0.45f, 0.15f, 0.45f);
    flute.echo = 0.15f;
    writeMelody(s, flute, 8, tuneB);
    Part& arps = addPart(s, Voice::Piano, 0.2f, -0.3f, 0.45f);
    writeArpeggio(s, arps, 0, 20, "0 1 2 3 2 1 2 1", 0.5, kEb3, 1.5, 0.4f);
    Part& strings = addPart(s, Voice::Strings, 0.2f, 0, 0.6f);
    strings.chorus = true;
    // One semitone above G is A flat, MIDI 56, the song's keynote, as the lower limit of the
    // range. Strings and bass wait until bar 8, so the first section is left to the two piano
    // parts.
    writePads(s, strings, 8, 20, kG3 + 1, 4, 0.5f);
    Part& bass = addPart(s, Voice::Bass, 0.36f, 0, 0.1f);
    writeBass(s, bass, 8, 20, "R:2 5:2", 0.45f);
    s.roomSize = 0.85f;
    s.roomLevel = 3.0f;
    return s;
}

// Track 9: the story's comic scenes. A bouncy oom-pah in F with clarinet and xylophone.
Song composeComic()
{
    Song s = begin(9, "story: comic", 132, 4);
    const std::string chordsA1 = "F | F | C7 | C7 | C7 | C7 | F | F";
    const std::string chordsA2 = "F | F7 | Bb | Bbm | F/C | D7 | Gm7 C7 | F";
    const std::string chordsB = "Dm | A7 | Dm | A7 | Bb | F/A | G7 | C7";
    const std::string chordsTag = "Bb | C7 | F D7 | Gm7 C7";
    // Four sections of eight bars and a tag of four: 36 bars or 144 beats, about 65.5 seconds at
    // 132 bpm.
    s.bars = writeChords(s, 0, join({chordsA1, chordsA2, chordsB, chordsA1, chordsTag}));

    const std::string tuneA1 = "C5:.5 r:.5 A4:.5 C5:.5 F5:1 A5:1 | G5:.5 F5:.5 E5:.5 F5:.5 A5:2 |"
                               "G5:.5 r:.5 E5:.5 G5:.5 Bb5:1 G5:1 | F5:.5 E5:.5 D#5:.5 E5:.5 C5:2 |"
                               "G5:.5 r:.5 E5:.5 G5:.5 C6:1 Bb5:1 | A5:.5 G5:.5 F5:.5 E5:.5 D5:1 C5:1 |"
                               "F5:.5 r:.5 A5:.5 r:.5 C6:1 A5:.5 F5:.5 | G5:.5 F5:.5 E5:.5 G5:.5 F5:1 r:1 |";
    const std::string tuneA2 = "C5:.5 r:.5 A4:.5 C5:.5 F5:1 A5:1 | C6:.5 r:.5 A5:.5 F5:.5 Eb5:2 |"
                               "D5:.5 F5:.5 Bb5:1 A5:.5 Bb5:.5 D6:1 | Db6:1.5 Bb5:.5 F5:2 |"
                               "C6:.5 A5:.5 F5:.5 A5:.5 C6:1 r:1 | F#5:.5 A5:.5 C6:.5 A5:.5 F#5:1 D5:1 |"
                               "Bb5:.5 A5:.5 G5:1 E5:.5 F5:.5 G5:1 | F5:1 C5:.5 A4:.5 F4:1 r:1 |";
    const std::string tuneB = "D5:.5 E5:.5 F5:.5 G5:.5 A5:1 D6:1 | C#6:1 A5:.5 G5:.5 E5:1 C#5:1 |"
                              "D5:.5 E5:.5 F5:.5 G5:.5 A5:1 F5:1 | E5:.5 F5:.5 G5:.5 E5:.5 A5:2 |"
                              "Bb5:1 F5:1 D5:1 F5:1 | A5:1 F5:1 C5:1 A4:1 |"
                              "B4:.5 D5:.5 F5:.5 G5:.5 B5:1 G5:1 | C6:.5 Bb5:.5 G5:.5 E5:.5 C5:.5 r:1.5 |";
    const std::string tag = "D6:.5 r:.5 Bb5:.5 r:.5 F5:2 | E5:.5 r:.5 G5:.5 r:.5 Bb5:2 |"
                            "A5:1 C6:1 F#5:1 A5:1 | G5:1 Bb5:1 E5:1 G5:1 |";
    Part& reed = addPart(s, Voice::Reed, 0.5f, -0.1f, 0.25f);
    reed.legato = 0.7;
    writeMelody(s, reed, 0, tuneA1 + tuneA2 + tuneB + tuneA1 + tag, -12);
    Part& xylo = addPart(s, Voice::Marimba, 0.4f, 0.3f, 0.25f);
    // Plays bars 8 to 23 an octave above the reed, pauses while the bell doubles the returning A1
    // from bar 24, and comes back for the tag at 32.
    writeMelody(s, xylo, 8, tuneA2 + tuneB);
    writeMelody(s, xylo, 32, tag, 12);
    Part& bell = addPart(s, Voice::Bell, 0.18f, 0.4f, 0.3f);
    writeMelody(s, bell, 24, tuneA1, 12);

    Part& tuba = addPart(s, Voice::Bass, 0.6f, 0, 0.05f);
    tuba.legato = 0.5;
    // The tuba plays on beats one and three, and the plucked chords below answer on two and four.
    // A legato of 0.5 cuts each one-beat note to half a beat.
    writeBass(s, tuba, 0, 36, "R:1 -:1 5-:1 -:1", 0.8f);
    Part& pizz = addPart(s, Voice::Pizz, 0.22f, -0.35f, 0.2f);
    writeComping(s, pizz, 0, 36, "-:1 x:.5 -:.5 -:1 x:.5 -:.5", kC4, 3, 0.6f);
    Part& keys = addPart(s, Voice::EPiano, 0.2f, 0.35f, 0.2f);
    keys.legato = 0.4;
    writeComping(s, keys, 16, 24, "-:1 x:1 -:1 x:1", kG3, 3, 0.4f);

    writeDrum(s, 0, 36, Drum::Kick, "x.......x.......");
    writeDrum(s, 0, 36, Drum::Snare, "....o.......o...");
    writeDrum(s, 16, 24, Drum::Woodblock, "..x...x...x...x.");
    writeDrum(s, 8, 16, Drum::Shaker, "o.o.o.o.o.o.o.o.");
    writeDrum(s, 32, 36, Drum::Clap, "....x.......x...");
    // Three knocks on beat three, its off-beat and beat four close the first A1 section; the next
    // line does the same for its return in bar 31. Neither bar lies in the 16 to 23 range of the
    // running woodblock pattern.
    writeDrum(s, 7, 8, Drum::Woodblock, "........x.x.x...");
    writeDrum(s, 31, 32, Drum::Woodblock, "........x.x.x...");
    s.roomSize = 0.45f;
    s.drumGain = 0.55f;
    return s;
}

// Track 10: the endings. Warm and nostalgic, A major with strings.
Song composeEnding()
{
    Song s = begin(10, "story: ending", 80, 4);
    const std::string chordsA = "A | E/G# | F#m7 | C#m7 | Dmaj7 | A/C# | Bm7 | Esus4 E";
    const std::string chordsB = "D | E | C#m7 | F#m7 | Bm7 | E/D | C#m7 F#m7 | Bm7 E";
    // A, B, A: 24 bars or 96 beats, which is 72 seconds at 80 bpm.
    s.bars = writeChords(s, 0, join({chordsA, chordsB, chordsA}));

    // The final A4 and G#4, two beats each, follow Esus4 and E: the fourth resolves to the third
    // together with the chord.
    const std::string tuneA = "E5:1.5 C#5:.5 E5:1 A5:1 | G#5:2 E5:1 B4:1 |"
                              "C#5:1 E5:1 A5:1.5 G#5:.5 | G#5:3 r:1 |"
                              "F#5:1.5 E5:.5 F#5:1 A5:1 | E5:2 C#5:1 E5:1 |"
                              "D5:1 F#5:1 A5:1 F#5:1 | A4:2 G#4:2 |";
    const std::string tuneB = "F#5:1.5 A5:.5 D6:2 | B5:1.5 G#5:.5 E5:2 |"
                              "E5:1 G#5:1 B5:1.5 A5:.5 | A5:3 r:1 |"
                              "F#5:1 A5:1 D6:1 C#6:1 | B5:2 G#5:1 E5:1 |"
                              "G#5:1 E5:1 A5:1 C#6:1 | B5:2 G#5:2 |";
    Part& flute = addPart(s, Voice::Flute, 0.5f, 0.1f, 0.4f);
    flute.echo = 0.15f;
    writeMelody(s, flute, 0, tuneA);
    writeMelody(s, flute, 16, tuneA);
    Part& piano = addPart(s, Voice::Piano, 0.6f, 0.15f, 0.4f);
    writeMelody(s, piano, 8, tuneB);
    Part& strings = addPart(s, Voice::Strings, 0.32f, -0.1f, 0.5f);
    // From bar 16 the tune sounds in three octaves: strings below, flute at written pitch and bell
    // above.
    writeMelody(s, strings, 16, tuneA, -12);
    Part& bell = addPart(s, Voice::Bell, 0.16f, 0.4f, 0.5f);
    writeMelody(s, bell, 16, tuneA, 12);

    Part& arps = addPart(s, Voice::Piano, 0.3f, -0.3f, 0.4f);
    writeArpeggio(s, arps, 0, 24, "0 1 2 3 4 3 2 1", 0.5, kA3, 1.0, 0.4f);
    Part& pad = addPart(s, Voice::Strings, 0.2f, 0, 0.6f);
    pad.chorus = true;
    writePads(s, pad, 8, 24, kG3, 4, 0.5f);
    Part& bass = addPart(s, Voice::Bass, 0.45f, 0, 0.05f);
    bass.legato = 0.9;
    writeBass(s, bass, 0, 24, "R:2 5:1 8:1", 0.6f);

    writeDrum(s, 8, 24, Drum::Kick, "x.......x.x.....");
    writeDrum(s, 8, 24, Drum::Brush, "....x.......x...");
    writeDrum(s, 8, 24, Drum::Shaker, "o.x.o.x.o.x.o.x.");
    writeDrum(s, 0, 1, Drum::Triangle, "x...............");
    writeDrum(s, 16, 17, Drum::Triangle, "x...............");
    s.roomSize = 0.75f;
    s.roomLevel = 2.8f;
    s.drumGain = 0.45f;
    return s;
}

// Looks over a finished song and records a fault in its error text rather than stopping. The error
// is written just when it is still empty, so an earlier fault from the notation is kept, and a
// chord track fault takes precedence over a misplaced note. Drum hits are not examined.
void checkLength(Song& s)
{
    // Takes the last chord in the list as the one that ends latest, so the chords must be stored
    // in time order. An empty track ends at beat 0, which is a fault for any song longer than
    // that.
    double end = s.chords.empty() ? 0 : s.chords.back().beat + s.chords.back().beats;
    // The small tolerance absorbs rounding from bars divided into fractions such as thirds.
    if (std::fabs(end - beatsOf(s)) > 1e-6 && s.error.empty())
        s.error = "song " + std::to_string(s.number) + ": the chord track does not cover the loop";
    // Only the start of a note counts, so one may ring on past the end. In a loop of 80 beats a
    // note at 79.5 passes, while one at 80 is reported, because that beat already belongs to the
    // next pass.
    for (const Part& p : s.parts)
        for (const Note& n : p.notes)
            if (n.beat + 1e-6 >= beatsOf(s) && s.error.empty())
                s.error = "song " + std::to_string(s.number) + ": a note starts after the loop's end";
}

} // namespace

// Builds the songs in order of their numbers, so index 0 holds song 1. A song with a fault is
// returned like the others, and the caller has to look at each error text to find out.
std::vector<Song> composeSongs()
{
    std::vector<Song> songs = {composeMainMenu(), composeSlideshow(), composeDressingRoom(),
                               composePictureViewer(), composeInterlude(), composeEveryday(),
                               composeTension(), composeTender(), composeComic(), composeEnding()};
    // By reference, so that an error lands in the returned songs and not in copies.
    for (Song& s : songs)
        checkLength(s);
    return songs;
}

} // namespace datagen::music
