// TMyMediaPL: the small music player in the corner of the main window. It plays random
// tracks of the club's music folder through the network audio stream: a play/pause button
// (with the artist and title in its balloon), a next button and a volume button, and a
// 500 ms timer that starts another track when one has played to its end.
//
// The playlist is fetched once, without blocking the window; a playlist that cannot be had
// leaves the player absent. The player exists (Create) only with more than four tracks.
#pragma once

#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <random>
#include <vector>

#include "files/radio_files.h"
#include "platform/audio_stream.h"

class QNetworkAccessManager;

namespace vantorn::platform {
class Resources;
}

namespace vantorn::app {

class TBalloon;

// A picture that reports where it was clicked and when the pointer enters it.
class TPictureButton : public QLabel {
 public:
  explicit TPictureButton(QWidget* parent) : QLabel(parent) {}
  std::function<void(QPoint, Qt::MouseButton)> onClick;
  std::function<void()> onEnter;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  // A right click is the button's own (the window's menu does not open over it).
  void contextMenuEvent(QContextMenuEvent* e) override;
};

class TMyMediaPL : public QObject {
 public:
  static constexpr int kButtonSize = 61;
  static constexpr int kTimerMs = 500;
  static constexpr int kVolumeStep = 5;
  static constexpr int kStartVolume = 50;

  TMyMediaPL(const platform::Resources& resources, QWidget* window);
  ~TMyMediaPL() override;

  // Music player start: fetches serviceBase + "/musik/_playlist.html".
  void start(const QString& serviceBase);
  // Steps 2 and 3 of the start with a playlist document in hand (also what the fetch calls).
  void setPlaylist(const std::vector<files::PlaylistEntry>& tracks);
  // Shows the buttons where they belong, or hides them: they show only when the player
  // exists, the window's scale factor is at least 1.5 and `visible` (the menu shows).
  void place(double scale, int clientHeight, bool visible);
  // Stops the music (the window closes).
  void stop();

  // The three buttons' actions (public for the window's tests).
  void ImagePlayClick();
  void ImageNextClick();
  void ImageVolClick(int x);
  // The end-of-track check of the 500 ms timer.
  void Timer1Timer();
  // Called when the playlist has been read (or could not be), for tests and start-up.
  std::function<void()> onReady;

  // The player's state, numbered from 1 as the playlist is.
  bool Create = false;
  bool Play = false;
  int Volume = kStartVolume;
  int Max = 0;
  int N = 0;
  std::vector<QString> URL, Songs, Artists;  // index 0 unused
  platform::HSTREAM stream() const { return FStream; }
  bool buttonsShown() const;
  TPictureButton* ImagePlay = nullptr;
  TPictureButton* ImageNext = nullptr;
  TPictureButton* ImageVol = nullptr;
  // The text of the play button's balloon: artist, "  :  ", title.
  QString trackText() const;

 private:
  void openTrack(int n);
  void drawButtons();
  void showTrackBalloon();

  const platform::Resources& FResources;
  QWidget* FWindow;
  QNetworkAccessManager* FNet = nullptr;
  platform::HSTREAM FStream = 0;
  QTimer FTimer;
  std::mt19937 FRandom;
  QImage FPlay, FPause, FNext, FVol;
  QPointer<TBalloon> FBalloon;
};

}  // namespace vantorn::app
