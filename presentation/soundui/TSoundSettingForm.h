#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <span>

class OutputVolumeControl;
class QCheckBox;
class QPaintEvent;
class QRadioButton;
class QShowEvent;
class QSlider;
class TMixer;
struct TMixerCtrl;
struct TMixerDev;
struct TMixerItem;

// The sound settings window "音声設定": the system's output volume (TrackBar1, in tenths), the
// narration voice or none, the music piece or none. Each click takes effect at once (a voice
// speaks its sample, a piece starts); the slider sets the system's output volume at once, or
// the legacy mixer's speakers volume where no sound server answers. Closing stores the choice
// in "System/Sound.dat". Filling the controls from that file on the first paint plays nothing.
class TSoundSettingForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int FormWidth = 580;
    static constexpr int FormHeight = 350;

    // Obtains the window's own output volume control from ActiveSoundDevices(), or falls back
    // to the mixer, and shows the device's present level.
    explicit TSoundSettingForm(QWidget* parent = nullptr);
    ~TSoundSettingForm() override;
    TSoundSettingForm(const TSoundSettingForm&) = delete;
    TSoundSettingForm& operator=(const TSoundSettingForm&) = delete;

    // True from creation until the first paint's fill is done: clicks then play nothing.
    bool SettingsLoading() const { return settingsLoading_; }
    // The fallback mixer; null while the output volume control is used.
    TMixer* Mixer() const { return mixer_; }

    // Every way of closing comes here: the close query and the close.
    void done(int result) override;

    // Handlers, named after their controls.
    void FormPaint();
    void NarrationCheckClick();
    void NarrationRadioClick(int voice);
    void BGMCheckClick();
    void BGMRadioClick(int piece);
    void TrackBar1Change();
    void MixerControlChange(TMixer& sender, TMixerDev& dev, TMixerItem& item, TMixerCtrl& ctrl);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void FormCloseQuery();
    void FormClose();
    // Sets the slider without counting it as the user's move.
    void ShowLevel(int position);
    // The number (1..) of the checked radio button; 0 when none is.
    static int CheckedNumber(std::span<QRadioButton* const> radios);

    QSlider* trackBar1_ = nullptr;
    QCheckBox* narrationCheck_ = nullptr;
    std::array<QRadioButton*, 3> narrationRadios_{};
    QCheckBox* bgmCheck_ = nullptr;
    std::array<QRadioButton*, 9> bgmRadios_{};

    std::unique_ptr<OutputVolumeControl> volume_;
    TMixer* mixer_ = nullptr;
    bool settingsLoading_ = true;
    bool painted_ = false; // the first-paint flag (RunOnce)
    bool centred_ = false;
    bool closed_ = false;
    bool deviceLevelShown_ = false; // the slider shows a level read from a device
    bool volumeMoved_ = false;      // the user moved the slider
};

// Opens the sound settings window modally, centred over the owner, and releases it when it
// closes.
void ShowSoundSettings(QWidget* owner);
