/*
 * Runs a local internet radio station for the club as two child processes: prepare() finds the
 * icecast and ezstream programs, picks a free loopback port and a random password, and writes both
 * configurations and a playlist into a temporary folder. start() must follow a successful
 * prepare(), since it uses the port, folder and program paths that prepare() stored. start()
 * launches the server and polls its port every 100 ms; once the port accepts, startSource()
 * launches the streaming source and prints the station's address. SIGTERM and SIGINT quit the Qt
 * loop, and the destructor kills both children.
 */
#include "club_radio.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

namespace vantorn::club {

namespace {

// The source publishes at this mount point, and the station address ends with it. With polls every
// 100 ms, 150 tries give the server about 15 seconds.
constexpr const char* kMount = "/club.mp3";
// How long the server may take to listen (polled every 100 ms).
constexpr int kServerStartTries = 150;

// Fails on an open error or a short write; the permissions are set only after every byte is
// written.
bool writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions perms) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    return false;
  return f.setPermissions(perms);
}

// Only element text is escaped here, never attribute values, so quotes are left as they are.
QString escapeXml(QString s) {
  return s.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

// The child ends when the club ends, however the club ends. As root, the server runs as
// the system's icecast user (it refuses to run as root); the ids are looked up before the
// fork, the child only makes system calls.
struct ChildSetup {
  uid_t uid = 0;
  gid_t gid = 0;
  // When drop is false the child keeps the club's own user and groups.
  bool drop = false;
  void operator()() const {
    // Groups go first, then the group id, then the user id, because after setuid the child may no
    // longer change its groups. Any failure ends the child with 127, so the server never starts
    // with its old identity.
    if (drop && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) _exit(127);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the club died before prctl took effect, the child has already been reparented to init and
    // would outlive it.
    if (getppid() == 1) _exit(0);  // the club is already gone
  }
};

// SIGTERM and SIGINT write a byte here; the club's loop reads it and quits.
int signalPipe[2] = {-1, -1};

// Does nothing but write() one byte, so the handler does no work that is unsafe inside a signal.
void onSignal(int) {
  const char b = 1;
  [[maybe_unused]] const ssize_t n = write(signalPipe[1], &b, 1);
}

void quitOnSignals(QObject* owner) {
  // Installs only once; if pipe() fails, the two signals keep their default action.
  if (signalPipe[0] >= 0 || pipe(signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
    char b;
    [[maybe_unused]] const ssize_t n = read(signalPipe[0], &b, 1);
    QCoreApplication::quit();
  });
  struct sigaction sa = {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

}  // namespace

// Each child still running is killed and waited on for at most 3 seconds.
ClubRadio::~ClubRadio() {
  for (QProcess* p : {&source_, &server_})
    if (p->state() != QProcess::NotRunning) {
      p->kill();
      p->waitForFinished(3000);
    }
}

bool ClubRadio::prepare(const std::string& musicFolder, std::string& message) {
  icecast_ = QStandardPaths::findExecutable("icecast2");
  if (icecast_.isEmpty()) icecast_ = QStandardPaths::findExecutable("icecast");
  ezstream_ = QStandardPaths::findExecutable("ezstream");
  if (icecast_.isEmpty() || ezstream_.isEmpty()) {
    message = "--radio needs icecast2 and ezstream (scripts/setup.sh installs them)";
    return false;
  }
  const QDir music(QString::fromStdString(musicFolder));
  const QStringList tracks = music.entryList({"*.mp3"}, QDir::Files, QDir::Name);
  if (tracks.isEmpty()) {
    message = "--radio: no tracks in " + musicFolder;
    return false;
  }
  // Port 0 makes the system pick a free loopback port; the probe then closes so that the server
  // can bind that port.
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) {
    message = "--radio: no free port";
    return false;
  }
  port_ = probe.serverPort();
  probe.close();
  if (!temp_.isValid()) {
    message = "--radio: no temporary folder";
    return false;
  }
  dir_ = temp_.path();
  // One random 64-bit value, written in hex, serves as both the source password and the admin
  // password.
  password_ = QString::number(QRandomGenerator::system()->generate64(), 16);

  QByteArray playlist;
  for (const QString& t : tracks) playlist += music.absoluteFilePath(t).toUtf8() + "\n";
  const QString dir = dir_;
  const QString server =
      QString(
          "<icecast>\n"
          "  <location>loopback</location><admin>club@localhost</admin>\n"
          "  "
          "<limits><clients>64</clients><sources>2</sources><burst-on-connect>1</burst-on-connect>"
          "<burst-size>32768</burst-size><source-timeout>10</source-timeout></limits>\n"
          "  <authentication><source-password>%1</source-password><admin-user>admin</admin-user>"
          "<admin-password>%1</admin-password></authentication>\n"
          "  <hostname>127.0.0.1</hostname>\n"
          "  <listen-socket><port>%2</port><bind-address>127.0.0.1</bind-address></listen-socket>\n"
          "  <fileserve>0</fileserve>\n"
          "  <paths><basedir>%3</basedir><logdir>%3</logdir>"
          "<webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin</"
          "adminroot>"
          "</paths>\n"
          "  <logging><accesslog>access.log</accesslog><errorlog>error.log</errorlog>"
          "<loglevel>2</loglevel></logging>\n"
          "  <security><chroot>0</chroot></security>\n"
          "</icecast>\n")
          .arg(password_)
          .arg(port_)
          .arg(escapeXml(dir));
  const QString source = QString(
                             "<ezstream>\n"
                             "  <servers><server><hostname>127.0.0.1</hostname><port>%1</port>"
                             "<password>%2</password></server></servers>\n"
                             "  <streams><stream><mountpoint>%3</mountpoint><format>MP3</format>"
                             "<public>No</public><stream_name>Vantorn Club Radio</stream_name>"
                             "</stream></streams>\n"
                             "  <intakes><intake><type>playlist</type><filename>%4</filename>"
                             "<stream_once>No</stream_once></intake></intakes>\n"
                             "</ezstream>\n")
                             .arg(port_)
                             .arg(password_)
                             .arg(kMount)
                             .arg(escapeXml(dir + "/playlist.m3u"));
  // The server configuration and the playlist are readable by others because the server may run
  // under another user. ezstream.xml stays owner-only, since the source keeps the club's user.
  const auto owner = QFile::ReadOwner | QFile::WriteOwner;
  if (!writeFile(dir + "/icecast.xml", server.toUtf8(), owner | QFile::ReadOther) ||
      !writeFile(dir + "/ezstream.xml", source.toUtf8(), owner) ||
      !writeFile(dir + "/playlist.m3u", playlist, owner | QFile::ReadOther)) {
    message = "--radio: cannot write the station's configuration";
    return false;
  }
  return true;
}

std::string ClubRadio::stationUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_) + kMount;
}

void ClubRadio::start() {
  quitOnSignals(this);
  ChildSetup setup;
  // Only when the club runs as root does the server switch to the icecast2 user, or to nobody if
  // icecast2 does not exist.
  if (geteuid() == 0) {
    // The server's folder must be writable by the user it runs as (its logs).
    const passwd* pw = getpwnam("icecast2");
    if (!pw) pw = getpwnam("nobody");
    if (pw) {
      setup.drop = true;
      setup.uid = pw->pw_uid;
      setup.gid = pw->pw_gid;
      if (chown(QFile::encodeName(dir_).constData(), pw->pw_uid, pw->pw_gid) != 0)
        std::fprintf(stderr, "vantorn-club: --radio: cannot hand the folder to the server\n");
    }
  }
  // Only the server drops its identity; both children get the parent-death signal.
  server_.setChildProcessModifier(setup);
  source_.setChildProcessModifier(ChildSetup{});
  server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  server_.setStandardOutputFile(QProcess::nullDevice());
  server_.start(icecast_, {"-c", dir_ + "/icecast.xml"});
  // Each tick tries a 50 ms connect. It stops on success, after kServerStartTries failed ticks, or
  // as soon as the server process has exited.
  connect(&wait_, &QTimer::timeout, this, [this] {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
    if (probe.waitForConnected(50)) {
      wait_.stop();
      startSource();
    } else if (++tries_ > kServerStartTries || server_.state() == QProcess::NotRunning) {
      wait_.stop();
      std::fprintf(stderr, "vantorn-club: --radio: the Icecast server did not start\n");
    }
  });
  wait_.start(100);
}

void ClubRadio::startSource() {
  source_.setStandardOutputFile(QProcess::nullDevice());
  source_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  source_.start(ezstream_, {"-c", dir_ + "/ezstream.xml"});
  // The address goes to stdout and is flushed at once, so a process reading the club's output sees
  // it without waiting for buffering.
  std::printf("vantorn-club radio %s\n", stationUrl().c_str());
  std::fflush(stdout);
}

}  // namespace vantorn::club
