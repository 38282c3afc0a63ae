/*
 * Starts, waits for and stops the outside processes the server tests run against: the club binary,
 * one shared PostgreSQL cluster and a vsftpd server, plus small loopback TCP helpers. Processes
 * are made with fork and execv. The club tells its HTTP port on its first output line, read
 * through a pipe, while PostgreSQL and vsftpd are polled until they answer. The cluster is made on
 * first use, shut down at program exit, and hands out a new database per call. stopProcess ignores
 * a pid of zero or below and sets it to -1 after reaping, so a second stop does nothing.
 */
#include "club_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace vantorn::club::testing {

namespace {

// The tests' sockets are closed on exec: a program that a test starts while it holds a
// connection must not keep a copy of it, or closing the connection in the test would not
// end it (the relay would never see a scripted seat leave).
int bindLoopback(int port) {
  // The socket is only bound, never listened on. It serves both to probe a port and, with port 0,
  // to let the kernel pick one.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Binds each port in turn and releases it at once; the first port that cannot be bound gives
// false.
bool portsFree(int first, int count) {
  for (int p = first; p < first + count; ++p) {
    int fd = bindLoopback(p);
    if (fd < 0) return false;
    ::close(fd);
  }
  return true;
}

// Returns -1 when nothing accepts on the port.
int connectLoopback(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// asUser: the child drops to that user and group first (0: stays who it is).
pid_t spawn(const std::vector<std::string>& argv, int stdoutFd, uid_t asUser = 0,
            gid_t asGroup = 0) {
  // Everything the child needs is made before fork: after it only exec-safe calls.
  std::vector<char*> args;
  // The c_str pointers stay valid because argv outlives the call, and execv needs the closing
  // nullptr.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    // Supplementary groups are dropped first, and the group is set before the user, because once
    // the user is no longer root setgid would be refused. Any failure ends the child with 126.
    if (asUser != 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(asGroup) != 0 || ::setuid(asUser) != 0))
      ::_exit(126);
    // With a given descriptor only stdout is redirected and stderr is inherited; without one both
    // go to /dev/null.
    if (stdoutFd >= 0) {
      ::dup2(stdoutFd, 1);
    } else {
      int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
    }
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  // The parent gets the child's pid, or -1 if fork failed.
  return pid;
}

// The child is waited for after the signal, so no zombie is left and the pid can be reset.
void stopProcess(pid_t& pid, int signal) {
  if (pid <= 0) return;
  ::kill(pid, signal);
  int status = 0;
  ::waitpid(pid, &status, 0);
  pid = -1;
}

// Runs a program to its end; true when it exited with 0.
bool runToEnd(const std::vector<std::string>& argv, uid_t asUser = 0, gid_t asGroup = 0) {
  // Output is discarded. A child ended by a signal, or any non-zero exit, gives false.
  pid_t pid = spawn(argv, -1, asUser, asGroup);
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Every PostgreSQL tool is taken from this one folder.
const char* const kPostgresBin = "/usr/lib/postgresql/15/bin";

}  // namespace

TempDir::TempDir() {
  // mkdtemp replaces the XXXXXX in the buffer itself, hence the writable data().
  std::string tmpl = (fs::temp_directory_path() / "vantorn-club-test-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  fs::remove_all(path_, ec);
}

// Port 0 lets the kernel choose a free port. The socket is closed before returning, so the caller
// binds the port again later.
int freePort() {
  int fd = bindLoopback(0);
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  int port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

ClubProcess::ClubProcess(const fs::path& dir, Options options) : options_(std::move(options)) {
  // With no store named, the database file and the avatar folder both live in the test's folder.
  if (options_.db.empty()) options_.db = dir / "club.db";
  if (options_.ftpDir.empty()) options_.ftpDir = dir / "avatars";
  fs::create_directories(options_.ftpDir);
  std::mt19937 random(std::random_device{}());
  // Up to 20 random bases are tried. A base whose table ports are busy, or a club that never
  // prints its ready line, moves on to the next try.
  for (int attempt = 0; attempt < 20; ++attempt) {
    // Eleven consecutive ports: the base itself stays unused, tables take base+1..base+10.
    int base = 20000 + static_cast<int>(random() % 30000);
    if (!portsFree(base + 1, 10)) continue;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    // HTTP is bound to port 0, so the club chooses its own port and reports it.
    std::vector<std::string> argv = {
        VANTORN_CLUB_BINARY,     "--db",         options_.db.string(), "--http",
        "127.0.0.1:0",           "--relay-base", std::to_string(base), "--ftp-dir",
        options_.ftpDir.string()};
    // The static files stay beside the test's data, whatever the store.
    bool staticGiven = false;
    // A --static in the extra arguments replaces the default of the test's folder. The extras are
    // appended after the built-in flags.
    for (const auto& a : options_.extra) staticGiven = staticGiven || a == "--static";
    if (!staticGiven) argv.insert(argv.end(), {"--static", dir.string()});
    argv.insert(argv.end(), options_.extra.begin(), options_.extra.end());
    // The parent closes its copy of the write end, so the read sees end of file once the child
    // exits.
    pid_ = spawn(argv, pipeFds[1]);
    ::close(pipeFds[1]);
    // Wait for the ready line (or the end of the output when it failed to start).
    std::string out;
    pollfd p{pipeFds[0], POLLIN, 0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Reading stops at the first newline, at end of output, or after 20 seconds, polling in 200 ms
    // steps.
    while (out.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      if (::poll(&p, 1, 200) > 0) {
        char buf[256];
        ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
      }
    }
    ::close(pipeFds[0]);
    // The number right after "http=" is the port, so a line containing "http=41234" gives 41234.
    auto pos = out.find("http=");
    if (pos != std::string::npos) {
      httpPort_ = std::atoi(out.c_str() + pos + 5);
      relayBase_ = base;
      return;
    }
    // A club that did not report its port is killed before the next base is tried.
    stopProcess(pid_, SIGKILL);
  }
  throw std::runtime_error("vantorn-club did not start");
}

ClubProcess::~ClubProcess() { stop(); }

void ClubProcess::stop(bool kill) { stopProcess(pid_, kill ? SIGKILL : SIGTERM); }

// Only the exact value "postgresql" selects the PostgreSQL store.
bool testsUsePostgres() {
  const char* store = std::getenv("VANTORN_CLUB_STORE");
  return store && std::string(store) == "postgresql";
}

// Checks the installation first, then makes the shared cluster if needed and returns whatever
// failure it recorded.
std::optional<std::string> PostgresCluster::unavailable() {
  if (::access((std::string(kPostgresBin) + "/initdb").c_str(), X_OK) != 0)
    return std::string("PostgreSQL 15 is not installed (") + kPostgresBin + "/initdb)";
  PostgresCluster* cluster = shared();
  if (!cluster->failure_.empty()) return cluster->failure_;
  return std::nullopt;
}

PostgresCluster* PostgresCluster::shared() {
  // The local static is initialised once even with several threads. The atexit handler deletes
  // that same object, and its destructor shuts the server down.
  static PostgresCluster* cluster = [] {
    auto* c = new PostgresCluster();
    // Stopped when the test program ends.
    std::atexit([] { delete shared(); });
    return c;
  }();
  return cluster;
}

PostgresCluster::PostgresCluster() {
  if (::access((std::string(kPostgresBin) + "/initdb").c_str(), X_OK) != 0) {
    failure_ = "PostgreSQL is not installed";
    return;
  }
  // initdb refuses to run as root: the cluster then belongs to the postgres user.
  uid_t& uid = uid_;
  // uid and gid alias the members, so the values chosen for root are also used later by start().
  gid_t& gid = gid_;
  if (::geteuid() == 0) {
    const passwd* pw = ::getpwnam("postgres");
    if (!pw) {
      failure_ = "running as root and there is no postgres user to own the cluster";
      return;
    }
    uid = pw->pw_uid;
    gid = pw->pw_gid;
    // The folder is handed over so the postgres user can create the data folder and the socket in
    // it.
    if (::chown(dir_.path().c_str(), uid, gid) != 0) {
      failure_ = "cannot hand the cluster folder to the postgres user";
      return;
    }
  }
  const std::string data = (dir_.path() / "data").string();
  // The cluster is made for user vantorn with trust authentication, SQL_ASCII encoding and the C
  // locale. --no-sync skips flushing to disk.
  if (!runToEnd({std::string(kPostgresBin) + "/initdb", "-D", data, "-U", "vantorn", "--auth=trust",
                 "--encoding=SQL_ASCII", "--locale=C", "--no-sync"},
                uid, gid)) {
    failure_ = "initdb failed";
    return;
  }
  // Each attempt picks a new free port and stops as soon as a server is running.
  for (int attempt = 0; attempt < 10 && pid_ < 0; ++attempt) {
    port_ = freePort();
    if (start()) return;
  }
  failure_ = "the PostgreSQL server did not start";
}

// The socket lives in the cluster folder, which later serves as the -h host. Readiness is checked
// up to 200 times, 50 ms apart, and a server that has already exited gives false at once.
bool PostgresCluster::start() {
  // Unix socket only (no TCP listener); fsync off: the tests kill the club, never the cluster.
  pid_ = spawn({std::string(kPostgresBin) + "/postgres", "-D", (dir_.path() / "data").string(),
                "-k", dir_.path().string(), "-c", "listen_addresses=", "-p", std::to_string(port_),
                "-c", "fsync=off", "-c", "max_connections=60"},
               -1, uid_, gid_);
  for (int i = 0; i < 200; ++i) {
    if (runToEnd({std::string(kPostgresBin) + "/pg_isready", "-q", "-h", dir_.path().string(), "-p",
                  std::to_string(port_)}))
      return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  stopProcess(pid_, SIGKILL);
  return false;
}

bool PostgresCluster::restart() {
  // After the fast shutdown, start() is retried up to 20 times on the same port.
  stopProcess(pid_, SIGINT);  // a fast shutdown: every client connection is closed
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (start()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the port may linger
  }
  return false;
}

PostgresCluster::~PostgresCluster() {
  // A fast shutdown: clients are disconnected, the server ends.
  stopProcess(pid_, SIGINT);
}

std::string PostgresCluster::newDatabase() {
  // Databases are named club1, club2 and so on, in call order. The returned connection string
  // reaches the server through the socket folder and port.
  const std::string name = "club" + std::to_string(++databases_);
  if (!runToEnd({std::string(kPostgresBin) + "/createdb", "-h", dir_.path().string(), "-p",
                 std::to_string(port_), "-U", "vantorn", "-T", "template0", "-E", "SQL_ASCII",
                 name}))
    throw std::runtime_error("createdb failed");
  return "postgresql:///" + name + "?host=" + dir_.path().string() +
         "&port=" + std::to_string(port_) + "&user=vantorn";
}

std::optional<int> FtpServer::available() {
  // Gives a value only when running as root and the vsftpd program is present.
  if (::geteuid() != 0 || ::access("/usr/sbin/vsftpd", X_OK) != 0) return std::nullopt;
  return 1;
}

FtpServer::FtpServer(const fs::path& root) {
  fs::create_directories(root / "avatars");
  // The root is world-readable and searchable, while the upload folder is writable by all.
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  // The upload folder is written by vsftpd's unprivileged ftp user.
  fs::permissions(root / "avatars", fs::perms::all);
  // Each attempt writes a config for a fresh port: loopback only, in the foreground, anonymous
  // uploads under root, and passive mode on 127.0.0.1.
  for (int attempt = 0; attempt < 10 && pid_ < 0; ++attempt) {
    port_ = freePort();
    fs::path conf = root.parent_path() / "vsftpd.conf";
    // vsftpd's own empty, root-owned folder for its unprivileged parts.
    fs::path empty = root.parent_path() / "vsftpd-empty";
    fs::create_directories(empty);
    fs::permissions(empty, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    std::ofstream(conf)
        << "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=" << port_
        << "\nbackground=NO\nanonymous_enable=YES\nanon_upload_enable=YES\nwrite_enable=YES\n"
           "anon_root="
        << root.string()
        << "\nno_anon_password=YES\nlocal_enable=NO\npasv_enable=YES\npasv_address=127.0.0.1\n"
           "seccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\nanon_umask=022\n"
           "xferlog_enable=NO\nsecure_chroot_dir="
        << empty.string() << "\n";
    pid_ = spawn({"/usr/sbin/vsftpd", conf.string()}, -1);
    // Ready when it accepts a connection.
    for (int i = 0; i < 50; ++i) {
      // Up to 50 connection tries, 50 ms apart. A server that has exited ends the attempt early.
      int fd = connectLoopback(port_);
      if (fd >= 0) {
        ::close(fd);
        return;
      }
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A failed attempt leaves nothing running before the next port is tried.
    stopProcess(pid_, SIGKILL);
  }
}

FtpServer::~FtpServer() { stopProcess(pid_, SIGTERM); }

// Reads until the headers are in and, when Content-Length is given, the whole body. For example,
// with the blank line at offset 96 and a length of 5, it needs 105 bytes. Otherwise it reads until
// the peer closes or 3 s pass in silence. A failed connect gives an empty string.
std::string rawHttp(int port, const std::string& request) {
  TcpClient c(port);
  if (!c.connected()) return {};
  c.send(request);
  std::string all;
  for (;;) {
    std::string part = c.receiveSome(3000);
    if (part.empty()) break;
    all += part;
    if (all.find("\r\n\r\n") != std::string::npos) {
      auto lenPos = all.find("Content-Length: ");
      if (lenPos != std::string::npos) {
        std::size_t length = std::stoul(all.substr(lenPos + 16));
        if (all.size() >= all.find("\r\n\r\n") + 4 + length) break;
      }
    }
  }
  return all;
}

TcpClient::TcpClient(int port) { fd_ = connectLoopback(port); }
TcpClient::~TcpClient() { close(); }

void TcpClient::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Loops over partial sends. MSG_NOSIGNAL makes a closed peer give an error instead of SIGPIPE, and
// any error stops the loop without a report.
void TcpClient::send(const std::string& bytes) {
  std::size_t done = 0;
  while (fd_ >= 0 && done < bytes.size()) {
    ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// The timeout covers the whole call, not each read. Each recv is capped so no more than n bytes
// are ever returned.
std::string TcpClient::receive(std::size_t n, int timeoutMs) {
  std::string out;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (fd_ >= 0 && out.size() < n) {
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (left <= 0) break;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, left) <= 0) break;
    char buf[4096];
    ssize_t got = ::recv(fd_, buf, std::min(sizeof buf, n - out.size()), 0);
    if (got <= 0) break;
    out.append(buf, static_cast<std::size_t>(got));
  }
  return out;
}

// One recv of up to 64 KiB after waiting. A timeout, a close and an error all give an empty
// string.
std::string TcpClient::receiveSome(int timeoutMs) {
  pollfd p{fd_, POLLIN, 0};
  if (fd_ < 0 || ::poll(&p, 1, timeoutMs) <= 0) return {};
  char buf[65536];
  ssize_t got = ::recv(fd_, buf, sizeof buf, 0);
  return got > 0 ? std::string(buf, static_cast<std::size_t>(got)) : std::string();
}

// MSG_PEEK leaves any pending byte for a later read. Data waiting, or no activity before the
// timeout, gives false.
bool TcpClient::closedByPeer(int timeoutMs) {
  pollfd p{fd_, POLLIN, 0};
  if (fd_ < 0 || ::poll(&p, 1, timeoutMs) <= 0) return false;
  char c;
  // An orderly close (0) or a reset (-1) both end the connection.
  return ::recv(fd_, &c, 1, MSG_PEEK) <= 0;
}

}  // namespace vantorn::club::testing
