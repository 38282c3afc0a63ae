// vantorn-club --radio: the club's own radio station. A real Icecast server on loopback,
// fed by a source client (ezstream) that plays the club's tracks (musik/*.mp3) in a loop.
// Both are child processes of the club: they start without blocking the club's loop and end
// with it (also when the club is killed).
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <string>

namespace vantorn::club {

class ClubRadio : public QObject {
 public:
  // The station will be at http://127.0.0.1:<port>/club.mp3; the port is chosen free now.
  // The two configurations and the server's logs go to a temporary folder. False (with a
  // message) when a program is missing, there are no tracks or no port.
  bool prepare(const std::string& musicFolder, std::string& message);
  std::string stationUrl() const;
  // Starts the server, then the source client as soon as the server listens. From then on
  // SIGTERM and SIGINT end the club's loop, so that the station is stopped and cleaned up.
  void start();
  ~ClubRadio() override;

 private:
  void startSource();

  QString icecast_, ezstream_;
  int port_ = 0;
  QString password_;
  QTemporaryDir temp_;
  QString dir_;
  QProcess server_, source_;
  QTimer wait_;
  int tries_ = 0;
};

}  // namespace vantorn::club
