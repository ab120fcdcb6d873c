#pragma once

#include "engine/hand_total.h"

#include <string>
#include <string_view>

// The sound state's file and path rules, without Qt: the settings file "System/Sound.dat",
// the narration folder and the names of the narration and music files. The state itself is
// the sound fields of Game (F_SOUNDPATH, MusicFolder, SoundVolume, NarrationVoice,
// MusicNumber); every path is code page 932 text with "/" between its parts.

// "System/Sound.dat" below the program folder.
std::string SoundSettingsPath();

// Reads the settings file into SoundVolume, NarrationVoice and MusicNumber. The file holds
// "volume=%d&narration=%d&bgm=%d" in hexadecimal; its fields are taken by position (field 1
// less every "volume=", field 2 less every "narration=", field 3 less every "bgm="), so keys
// in another order read 0. A rest that is not a number, or a missing field, reads 0.
// False, numbers untouched, when the file does not exist. A file that is not hexadecimal text
// throws ConversionError and a read error FileError, both before any number changes.
bool ReadSoundSettings();

// Writes the three numbers into the settings file (hexadecimal, no line end), creating the
// folder "System" when missing. Errors raise FileError.
void WriteSoundSettings();

// The voice folder of a narration voice: "01_man", "02_women", "03_child" for 1, 2, 3; empty
// for any other voice.
std::string_view VoiceFolderName(int voice);

// Completes the narration folder F_SOUNDPATH after a reset: when it holds none of "/01_man",
// "/02_women" and "/03_child", voice 0 empties it (narration off) and voices 1..3 append their
// folder; any other voice, or a folder that already names a voice, leaves it as it is.
void CompleteNarrationFolder();

// The music piece n: "<MusicFolder>/nomal<n>.mp3".
std::string MusicPath(int number);

// A narration file: "<F_SOUNDPATH>/<name>.mp3". Empty when the narration folder is empty
// (narration off) or the name is empty; PlayNarration plays nothing for an empty path.
std::string NarrationPath(std::string_view name);

// The narration name of a hand total: "low-high" for a soft total ("7-17"), "blackjack" for
// 21 when the caller speaks that 21 as a blackjack, "burst" over 21, else the number.
std::string TotalNarrationName(const Total& total, bool twentyOneIsBlackjack);
std::string TotalNarrationPath(const Total& total, bool twentyOneIsBlackjack);

// The narration name of a result text: "win" for a text starting with "P", "lose" for one
// starting with "D" or "SURRENDER", "push" for "T"; empty (nothing spoken) otherwise.
std::string ResultNarrationName(std::string_view result);
std::string ResultNarrationPath(std::string_view result);
