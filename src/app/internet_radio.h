// The internet radio: its settings (TRadio, kept in QexRadio.ini in the folder above the
// program's), the start-up check that decides whether it can be used, the radio icon of
// the main window (ImRadio) and the radio window (TFRadio) where a country and a station are
// chosen. The radio plays one station's stream through the network audio stream.
//
// The radio needs its picture pack (QexRadio02.dll) and a station list: the club's copy
// (downloaded to QexRadio.ser without blocking the window) or QexRadio.rad on disk, as the
// settings choose. Damaged files never stop it: a bad settings line keeps its default, a
// bad station line is not listed.
#pragma once

#include <QDialog>
#include <QImage>
#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>

#include "app/music_player.h"
#include "app/window_style.h"
#include "files/radio_files.h"
#include "platform/audio_stream.h"
#include "words/text.h"

class QComboBox;
class QLabel;
class QListWidget;
class QNetworkAccessManager;

namespace vantorn::platform {
class Resources;
}

namespace vantorn::app {

inline constexpr const char* kRadioPack = "QexRadio02.dll";
inline constexpr const char* kStationList = "QexRadio.rad";
inline constexpr const char* kStationCopy = "QexRadio.ser";
inline constexpr const char* kRadioSettings = "QexRadio.ini";
inline constexpr int kRadioVolumeStep = 10;

class TRadioControl : public QObject {
 public:
  // programFolder: the data folder; the settings and the downloaded list live in its
  // parent. exeFolder: where the delivered station list lies beside the program.
  TRadioControl(const platform::Resources& resources, QWidget* window,
                std::filesystem::path programFolder, std::filesystem::path exeFolder);
  ~TRadioControl() override;

  // Radio start-up check. With the list from the server the download runs in the
  // background and `done` is called when the check is over (at once for the disk).
  void startUpCheck(bool fromDisk, const QString& serviceBase, std::function<void()> done = {});
  // Writes QexRadio.ini (whole and safely). False when it could not be written.
  bool save() const;
  // The intro is left: the radio starts when it is switched on.
  void introLeft();
  // Starts or stops the current station's stream at the volume.
  void playStream(bool on);
  // A left click on the icon: toggles the radio, or tells what is missing.
  void toggle();
  // Opens the radio window (only when the radio can be used).
  void openWindow(const WindowStyle& style);
  // The station list file the radio window reads (bytes, Windows-1251); empty when absent.
  std::string stationListBytes() const;
  // Chooses the station with this id (radio window step 3). False when no line has it.
  bool chooseStation(const std::string& id);
  void setVolume(int volume);

  // Places the icon; shown when `visible` (the menu shows).
  void place(int clientWidth, int clientHeight, bool visible);
  void setLanguage(words::Language language);
  // "GRadioA" with "GRadioB" (unusable), "GRadioR" (off) or "GRadioG" (playing).
  QImage iconPicture() const;
  QString hint() const;
  TPictureButton* ImRadio = nullptr;
  // Shows a message (the main window's notice); a message box when unset.
  std::function<void(const QString&)> onMessage;
  // The dress of the radio window the icon opens.
  std::function<WindowStyle()> styleProvider;

  files::TRadio FRadio;
  platform::HSTREAM stream() const { return FStream; }
  bool fromDisk() const { return FFromDisk; }

 private:
  void finishCheck(bool listOk, const std::function<void()>& done);
  void redrawIcon();
  std::filesystem::path findList(const char* name) const;

  const platform::Resources& FResources;
  QWidget* FWindow;
  std::filesystem::path FProgramFolder, FExeFolder;
  bool FFromDisk = false;
  bool FIntroLeft = false;
  words::Language FLanguage = words::Language::English;
  platform::HSTREAM FStream = 0;
  QNetworkAccessManager* FNet = nullptr;
};

// "Radio": the 28 countries with their flags, the stations of the chosen country, the
// station's logo in its frame, the volume with "+" and "-", and the radio set that switches
// the radio on and off.
class TFRadio : public QDialog {
 public:
  TFRadio(TRadioControl& radio, const platform::Resources& resources, const WindowStyle& style,
          QWidget* parent = nullptr);

  // Fills the station list for country c (0-based, KakStations).
  void fillStations(int country);
  QComboBox* ComboCountry = nullptr;
  QListWidget* ListStations = nullptr;
  QLabel* ImageRadio = nullptr;
  QLabel* ImageLogo = nullptr;
  QLabel* ImageVolume = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void redraw();

  TRadioControl& FRadio;
  const platform::Resources& FResources;
  std::vector<std::string> FIds;  // of the listed stations, in list order
  bool FFilling = false;
};

// The small flag of a radio country (index 0..27), cut from the continent strips.
QImage radioCountryFlag(const platform::Resources& resources, int country);

}  // namespace vantorn::app
