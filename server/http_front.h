// The club's HTTP front end: the one file that knows Qt HttpServer. It turns each request
// into a ClubService call and writes the answer back, on the server's one thread.
#pragma once

#include <QtHttpServer/QAbstractHttpServer>

#include "club_service.h"

#include <memory>

class QTcpServer;

namespace vantorn::club {

struct KeptRound;

class HttpFront final : public QAbstractHttpServer {
 public:
  explicit HttpFront(ClubService& service, QObject* parent = nullptr);
  ~HttpFront() override;

  // A listening server whose connections are bounded (http_front.cpp); hand it to serveOn().
  static QTcpServer* makeListener(QObject* parent);
  // Serves the connections of listener; those of a makeListener() server also get their kept
  // reads answered as they arrive.
  void serveOn(QTcpServer* listener);

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  ClubService& service_;
  std::unique_ptr<KeptRound> keptRound_;  // kept reads waiting for the end of the round
};

}  // namespace vantorn::club
