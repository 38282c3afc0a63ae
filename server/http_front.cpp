#include "http_front.h"

#include "http_head.h"

#include <sys/socket.h>

#include <optional>
#include <string_view>
#include <vector>

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QFile>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace vantorn::club {

namespace {

std::string bytes(const QByteArray& a) {
  return std::string(a.constData(), static_cast<std::size_t>(a.size()));
}

QHttpServerResponder::StatusCode statusCode(int status) {
  return static_cast<QHttpServerResponder::StatusCode>(status);
}

// A connection with kMaxUnansweredBytes of a request waiting gets its 413 answer at once.
// The HTTP library takes a request's header but leaves its body in the socket until the whole
// body is there, so the waiting bytes are the body so far; the read buffer holds twice the
// limit, so that the limit is always reached before the socket stops reading. This handler
// is connected before the library's, so it sees each arrival first, and from the refusal on
// it takes every byte itself: the library never sees the rest. The refused body is read and
// dropped up to kMaxDrainedBytes after the answer and its end of the connection, so that the
// caller reads the answer instead of a reset.
//
// The same handler answers kept reads (the hot ReadTopList and ReadTables) before the library
// takes them apart, which costs it several times what the answer does: while the library holds
// no part of a request of this connection and has no answer of its own unsent, a complete
// request at the head of the bytes that the service answers from its kept answers
// (ClubService::keptAnswerFor) is taken out and answered here, as the library would answer
// it. The library holds nothing when it has no read transaction open on the socket (it opens
// one for each request and commits it when the request is complete), or when the one it has
// open began when this handler had left it no bytes (it then read none; that one is ended
// here, so that the answered bytes leave the buffer). On PostgreSQL the kept reads, and the
// reads of one statement (ClubService::readsTogether), are not answered at once but held for
// the end of the round of the event loop, where they are answered together.
class BoundedSocket;

}  // namespace

// The connections with reads taken out in this round of the event loop, answered together
// when the round ends: the service asks the database whether another process wrote once for
// all the kept reads, and the reads of one statement run their statements together (on
// PostgreSQL in one pipeline, one round trip for all of them).
struct KeptRound {
  std::vector<QPointer<BoundedSocket>> sockets;
};

namespace {

// An answer as the HTTP library writes it.
QByteArray answerBytes(const HttpReply& reply) {
  QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " " +
                   QByteArray(reply.status == 200   ? "OK"
                              : reply.status == 400 ? "Bad Request"
                              : reply.status == 403 ? "Forbidden"
                              : reply.status == 404 ? "Not Found"
                              : reply.status == 413 ? "Payload Too Large"
                                                    : "Internal Server Error") +
                   "\r\nContent-Type: " + QByteArray::fromStdString(reply.contentType) +
                   "\r\nContent-Length: " + QByteArray::number(qsizetype(reply.body.size())) +
                   "\r\n\r\n";
  out.append(reply.body.data(), qsizetype(reply.body.size()));
  return out;
}

class BoundedSocket final : public QTcpSocket {
 public:
  BoundedSocket(QObject* parent, ClubService* service, KeptRound* round)
      : QTcpSocket(parent), service_(service), round_(round) {
    setReadBufferSize(2 * kMaxUnansweredBytes);
    connect(this, &QIODevice::readyRead, this, [this] {
      if (!refused_ && bufferedBytes() >= kMaxUnansweredBytes) refuse();
      if (refused_) {
        drain();
        return;
      }
      if (service_) answerKeptReads();
    });
  }
  // From now on every request of this connection goes to the library.
  void stopEarlyAnswers() { service_ = nullptr; }

  // Hands the reads taken out of this connection and held for the end of the round to held,
  // in their order, each with the writer of its answer.
  void takeHeld(std::vector<ClubService::HeldRequest>& held) {
    if (state() != QAbstractSocket::ConnectedState) held_.clear();
    for (HttpRequest& request : held_) held.push_back({std::move(request), answerWriter()});
    held_.clear();
  }

 private:
  void answerKeptReads() {
    if (isTransactionStarted()) {
      if (!libraryIdle_) return;
      // The library's transaction holds no byte of its own: ended here, so that the bytes
      // answered below leave the buffer instead of being kept for it.
      commitTransaction();
    }
    libraryIdle_ = false;
    if (bytesToWrite() != 0 || !service_->mayAnswerAhead()) {
      // The library takes the next request of this connection: the reads held before it are
      // served first (while a write waits for its commit, their answers wait with it, in
      // their order, ahead of the library's).
      if (bytesAvailable() != 0) answerHeld();
      return;
    }
    bool answered = false;
    const bool hold = service_->keptReadsWaitForBatch();
    for (;;) {
      const QByteArray bytes = peek(kMaxPeekedBytes);
      auto head = readHeadRequest(std::string_view(bytes.constData(), std::size_t(bytes.size())));
      if (!head) break;
      if (hold &&
          (service_->holdsKeptAnswerFor(head->request) || service_->readsTogether(head->request))) {
        // Answered at the end of the round, with the others of the round.
        skip(static_cast<qint64>(head->size));
        if (held_.empty()) round_->sockets.emplace_back(this);
        held_.push_back(std::move(head->request));
        answered = true;
        continue;
      }
      if (!hold) {
        if (std::optional<std::string> answer = service_->keptAnswerFor(head->request)) {
          skip(static_cast<qint64>(head->size));
          static const QByteArray kHead = "HTTP/1.1 200 OK\r\nContent-Type: " +
                                          QByteArray::fromStdString(HttpReply{}.contentType) +
                                          "\r\nContent-Length: ";
          QByteArray out = kHead;
          out += QByteArray::number(qsizetype(answer->size()));
          out += "\r\n\r\n";
          out.append(answer->data(), qsizetype(answer->size()));
          write(out);
          answered = true;
          continue;
        }
      }
      // Any other read is answered here at once too (writes wait for their commit, and go
      // to the library). Answers held back leave first.
      if (!service_->isReadAnsweredAtOnce(head->request)) break;
      answerHeld();
      skip(static_cast<qint64>(head->size));
      service_->serve(head->request, answerWriter());
      answered = true;
    }
    // The library reads what is left next: answers held back must leave before its own.
    if (bytesAvailable() != 0) answerHeld();
    // With every byte answered here the library, which reads next, finds nothing.
    libraryIdle_ = answered && bytesAvailable() == 0;
  }

  // Writes an answer to this connection while it is still open (answers may come later).
  ClubService::Answer answerWriter() {
    return [alive = QPointer<BoundedSocket>(this)](HttpReply reply) {
      if (alive && alive->state() == QAbstractSocket::ConnectedState)
        alive->write(answerBytes(reply));
    };
  }

  // Answers the reads held back at once (another request of the connection comes next).
  void answerHeld() {
    if (held_.empty()) return;
    std::vector<ClubService::HeldRequest> held;
    takeHeld(held);
    service_->serveTogether(held);
    flush();
  }

  // The bytes waiting in the buffer, with those that the library has already read inside the
  // read transaction it keeps open until a request is complete: they still fill the buffer,
  // and once the buffer is full the socket reads no more. The library's place in the bytes is
  // put back as it was.
  qint64 bufferedBytes() {
    if (!isTransactionStarted()) return bytesAvailable();
    const qint64 ahead = bytesAvailable();
    rollbackTransaction();
    const qint64 all = bytesAvailable();
    startTransaction();
    read(all - ahead);
    return all;
  }

  void refuse() {
    refused_ = true;
    static const char kAnswer[] =
        "HTTP/1.1 413 Payload Too Large\r\nContent-Type: text/plain; charset=windows-1251\r\n"
        "Content-Length: 2\r\nConnection: close\r\n\r\nno";
    write(kAnswer, sizeof kAnswer - 1);
    flush();
    if (bytesToWrite() == 0) {
      ::shutdown(static_cast<int>(socketDescriptor()), SHUT_WR);
    } else {
      connect(this, &QIODevice::bytesWritten, this, [this] {
        if (bytesToWrite() == 0) ::shutdown(static_cast<int>(socketDescriptor()), SHUT_WR);
      });
    }
  }
  void drain() {
    // A read transaction that the library left open would keep every skipped byte in the
    // buffer, which then fills and stops the socket reading: the caller, still sending its
    // body, would never read the answer. The library gets no more of this connection anyway.
    if (isTransactionStarted()) commitTransaction();
    drained_ += skip(bytesAvailable());
    if (drained_ > kMaxDrainedBytes)
      QMetaObject::invokeMethod(this, &QAbstractSocket::abort, Qt::QueuedConnection);
  }

  ClubService* service_;
  KeptRound* round_;
  std::vector<HttpRequest> held_;
  bool refused_ = false;
  bool libraryIdle_ = false;
  qint64 drained_ = 0;
};

class BoundedServer final : public QTcpServer {
 public:
  using QTcpServer::QTcpServer;
  void answerKeptReadsOf(ClubService* service, KeptRound* round) {
    service_ = service;
    round_ = round;
  }

 protected:
  void incomingConnection(qintptr descriptor) override {
    auto* socket = new BoundedSocket(this, service_, round_);
    if (!socket->setSocketDescriptor(descriptor)) {
      delete socket;
      return;
    }
    addPendingConnection(socket);
  }

 private:
  ClubService* service_ = nullptr;
  KeptRound* round_ = nullptr;
};

void respond(QHttpServerResponder& responder, const HttpReply& reply) {
  static const std::string kServiceText = HttpReply{}.contentType;
  static const QByteArray kServiceType = QByteArray::fromStdString(kServiceText);
  const QByteArray type = reply.contentType == kServiceText
                              ? kServiceType
                              : QByteArray::fromStdString(reply.contentType);
  if (!reply.filePath.empty()) {
    auto* file = new QFile(QString::fromStdString(reply.filePath));
    if (file->open(QIODevice::ReadOnly)) {
      responder.write(file, type, statusCode(reply.status));  // takes the file
      return;
    }
    delete file;
    responder.write(QByteArray("not found"), "text/plain",
                    QHttpServerResponder::StatusCode::NotFound);
    return;
  }
  responder.write(QByteArray::fromStdString(reply.body), type, statusCode(reply.status));
}

}  // namespace

QTcpServer* HttpFront::makeListener(QObject* parent) { return new BoundedServer(parent); }

void HttpFront::serveOn(QTcpServer* listener) {
  if (auto* bounded = dynamic_cast<BoundedServer*>(listener))
    bounded->answerKeptReadsOf(&service_, keptRound_.get());
  bind(listener);
}

HttpFront::HttpFront(ClubService& service, QObject* parent)
    : QAbstractHttpServer(parent), service_(service), keptRound_(std::make_unique<KeptRound>()) {
  // Writes that arrived in one round of the event loop share one commit, made before the
  // loop waits again; only then do their answers leave. Then the kept reads held in the
  // round are answered, the database asked once for all of them.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          [this] {
            if (service_.pending()) service_.commitPending();
            if (keptRound_->sockets.empty()) return;
            std::vector<QPointer<BoundedSocket>> sockets;
            sockets.swap(keptRound_->sockets);
            std::vector<ClubService::HeldRequest> held;
            for (auto& socket : sockets)
              if (socket) socket->takeHeld(held);
            service_.serveTogether(held);
            for (auto& socket : sockets)
              if (socket) socket->flush();
            if (service_.pending()) service_.commitPending();
          });
}

HttpFront::~HttpFront() = default;

bool HttpFront::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  HttpRequest r;
  switch (request.method()) {
    case QHttpServerRequest::Method::Get: r.method = "GET"; break;
    case QHttpServerRequest::Method::Post: r.method = "POST"; break;
    default: r.method = "OTHER"; break;
  }
  r.path = bytes(request.url().path(QUrl::FullyEncoded).toUtf8());
  const QByteArray body = request.body();
  if (static_cast<std::size_t>(body.size()) <= kMaxBodyBytes)
    r.body = bytes(body);
  else
    r.body.assign(kMaxBodyBytes + 1, ' ');  // refused by the service as too large (413)
  if (r.method == "GET") r.peer = request.remoteAddress().toString().toStdString();  // the ip echo
  r.host = bytes(request.value("Host"));
  r.userAgent = bytes(request.value("User-Agent"));

  // The answer may wait for the commit of this round's writes; the connection may be gone by
  // then (the responder only writes to the socket, so it is kept until then).
  auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
  QPointer<QTcpSocket> alive(socket);
  service_.serve(r, [responder, alive](HttpReply reply) {
    if (!alive || !alive->isOpen()) return;
    // A file may go out in pieces after this returns; nothing is answered ahead of the
    // library on this connection from now on, so that no answer can come between them.
    if (!reply.filePath.empty())
      if (auto* bounded = dynamic_cast<BoundedSocket*>(alive.data())) bounded->stopEarlyAnswers();
    respond(*responder, reply);
  });
  return true;
}

void HttpFront::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

}  // namespace vantorn::club
