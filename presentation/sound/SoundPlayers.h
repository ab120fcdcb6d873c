#pragma once

#include "presentation/sound/OutputVolumeControl.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string_view>

class QMediaPlayer;

// The two media players of the main window: the music and the narrations (and the trainer's
// effects).
enum class SoundPlayer : std::uint8_t { BGMMedia, NarrationMedia };

// The main window's two invisible media players, each with its own audio output, and the
// main window's output volume control. The main window owns one; while it exists it is the
// one the playback operations below play on (the most recently created one when there are
// several). Each player reports the end of a play: at the end of the file, and when
// StopMedia stops it (as the original players report an aborted play). The music player's
// report restarts the piece (the music loop); the narration player's marks the narration
// idle.
class SoundPlayers : public QObject
{
    Q_OBJECT

public:
    explicit SoundPlayers(QObject* parent = nullptr);
    ~SoundPlayers() override;
    SoundPlayers(const SoundPlayers&) = delete;
    SoundPlayers& operator=(const SoundPlayers&) = delete;

    // The players; their object names are "BGMMedia" and "NarrationMedia".
    QMediaPlayer* BGMMedia() const { return bgmMedia_; }
    QMediaPlayer* NarrationMedia() const { return narrationMedia_; }
    QMediaPlayer* Player(SoundPlayer which) const;

    // The output volume control, kept until replaced or until these players go; none at
    // first.
    void InstallOutputVolumeControl(std::unique_ptr<OutputVolumeControl> control);
    OutputVolumeControl* OutputVolume() const { return outputVolume_.get(); }

    // End-of-play report of the music player: when a stop was requested, clears the request
    // and does nothing more; otherwise plays the same file again from its beginning.
    void BGMMediaNotify();
    // End-of-play report of the narration player (also after a file it cannot play):
    // NarrationIdle = true.
    void NarrationMediaNotify();

private:
    QMediaPlayer* bgmMedia_;
    QMediaPlayer* narrationMedia_;
    std::unique_ptr<OutputVolumeControl> outputVolume_;
};

// The players the operations below play on; null when none exist.
SoundPlayers* ActiveSoundPlayers();

// Every operation below is silent on failure: a missing or unplayable file, no audio
// device or no players change nothing and show nothing. Paths are code page 932 text.

// Reads "System/Sound.dat" into the three sound numbers, or, when it is missing, sets 5, 1, 1
// and writes it at once; sets the output volume to SoundVolume / 10 when a control is
// installed; plays music piece MusicNumber (when not 0) if playMusic; completes the narration
// folder (CompleteNarrationFolder). A file that cannot be read or is no hexadecimal text is
// left as it is (the sound settings window rewrites it when it closes) and the defaults
// 5, 1, 1 are used: the result is then SoundSettingsUnreadable.
enum class SoundSettingsLoad { Read, Unreadable };
SoundSettingsLoad ApplySoundSettings(bool playMusic);

// The message for a settings file that could not be read (code page 932).
std::string SoundSettingsUnreadableMessage();

// Opens the file on the player (closing the one it had open) and plays it from the start.
void PlayMedia(std::string_view path, SoundPlayer player);

// Plays a narration or effect: a narration still speaking is stopped first, so the new one
// cuts it off; while the new one plays NarrationIdle is false. An empty path (narration off)
// plays nothing.
void PlayNarration(std::string_view path);

// Stops the player, which reports the end of its play. On the music player that report
// restarts the piece unless MusicStopRequested is set: to stop the music use RequestMusicStop.
void StopMedia(SoundPlayer player);

// Stops the music for good: MusicStopRequested = true, then StopMedia(BGMMedia), whose report
// clears the request again.
void RequestMusicStop();
