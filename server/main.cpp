// vantorn-club: the club server. One process, one thread: the web service on Qt HttpServer
// and the tournament relay on ten TCP ports, everything kept in one database (a SQLite file,
// or PostgreSQL shared by several front ends). --http-only and --relay-only split the roles:
// any number of web front ends, one relay per club.
#include <sodium.h>

#include <QtCore/QCoreApplication>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "club_db.h"
#include "club_radio.h"
#include "club_service.h"
#include "http_front.h"
#include "relay.h"

namespace {

// Printed on --help, and on stderr after any usage error.
const char* const kUsage =
    "usage: vantorn-club --db FILE|URL --http HOST:PORT --relay-base PORT --ftp-dir DIR\n"
    "                    [--static DIR] [--pause-top-lists] [--pause-chat] [--radio]\n"
    "                    [--http-only | --relay-only] [--relay-host HOST] [--relay-idle S]\n"
    "  --db FILE          the club's SQLite database (created on first start)\n"
    "  --db postgresql://...  a PostgreSQL database shared by several front ends\n"
    "  --http HOST:PORT   address of the web service (port 0: any free port)\n"
    "  --relay-base PORT  tournament table t listens on PORT + t (t = 1..10)\n"
    "  --relay-host HOST  numeric address of the relay: where it listens, and the address\n"
    "                     the table list names (default: the --http host; the table list\n"
    "                     then names the address the caller reached the web service by)\n"
    "  --relay-idle S     seconds a tournament game waits for a silent seat before that seat\n"
    "                     loses on time (default: the move clock and a margin)\n"
    "  --http-only        serve the web service only (the relay runs elsewhere)\n"
    "  --relay-only       run the relay only (--http is then not needed)\n"
    "  --ftp-dir DIR      the players' pictures <nick>.jpg, where FTP uploads land\n"
    "  --static DIR       musik/, downloads/progr/cards/, progr/cards.html (default: the db's "
    "folder)\n"
    "  --pause-top-lists  the directory document switches the world top lists off\n"
    "  --pause-chat       the directory document switches the chat off\n"
    "  --radio            run the club's radio station (Icecast on loopback playing musik/)\n";

// Accepts one to five decimal digits, so stoi cannot overflow; 0 passes, which for --http means
// any free port.
bool parsePort(const std::string& text, int& port) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  port = std::stoi(text);
  return port <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  vantorn::club::ClubConfig config;
  std::string dbPath, http, relayHost;
  int relayIdleSeconds = vantorn::club::kRelayIdleSeconds;
  bool haveRelay = false, haveStatic = false, httpOnly = false, relayOnly = false, radio = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the option's argument by advancing i; a missing argument ends the process with status
    // 2 from inside the lambda.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "vantorn-club: " << arg << " needs a value\n" << kUsage;
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--db")
      dbPath = value();
    else if (arg == "--http")
      http = value();
    else if (arg == "--relay-base") {
      // Tables listen on base + 1 to base + kTables, so that last port must still fit in 16 bits.
      if (!parsePort(value(), config.relayBase) ||
          config.relayBase + vantorn::club::kTables > 65535) {
        std::cerr << "vantorn-club: bad --relay-base\n";
        return 2;
      }
      haveRelay = true;
    } else if (arg == "--ftp-dir")
      config.ftpDir = value();
    else if (arg == "--static") {
      config.staticDir = value();
      haveStatic = true;
    } else if (arg == "--pause-top-lists")
      config.pauseTopLists = true;
    else if (arg == "--pause-chat")
      config.pauseChat = true;
    else if (arg == "--http-only")
      httpOnly = true;
    else if (arg == "--relay-only")
      relayOnly = true;
    else if (arg == "--relay-host")
      relayHost = value();
    else if (arg == "--relay-idle") {
      const std::string v = value();
      // Zero seconds is refused; the five-digit cap keeps stoi in range.
      if (v.empty() || v.size() > 5 || v.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(v) == 0) {
        std::cerr << "vantorn-club: bad --relay-idle\n";
        return 2;
      }
      relayIdleSeconds = std::stoi(v);
    } else if (arg == "--radio")
      radio = true;
    else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << "vantorn-club: unknown option " << arg << "\n" << kUsage;
      return 2;
    }
  }
  // A relay-only run still needs a HOST:PORT to parse below; it takes the relay host, or loopback,
  // with port 0.
  if (relayOnly && http.empty()) http = (relayHost.empty() ? "127.0.0.1" : relayHost) + ":0";
  auto colon = http.rfind(':');
  // rfind splits at the last colon, so an IPv6 address such as "[::1]:8080" keeps its inner colons
  // in the host part. --db, --ftp-dir, --relay-base and a valid port are required, and the two
  // -only flags exclude each other.
  if (dbPath.empty() || config.ftpDir.empty() || !haveRelay || colon == std::string::npos ||
      !parsePort(http.substr(colon + 1), config.httpPort) || (httpOnly && relayOnly)) {
    std::cerr << kUsage;
    return 2;
  }
  config.httpHost = http.substr(0, colon);
  if (config.httpHost == "localhost") config.httpHost = "127.0.0.1";
  // Strips the brackets, so "[::1]:8080" yields host "::1" and port 8080.
  if (config.httpHost.size() > 2 && config.httpHost.front() == '[' && config.httpHost.back() == ']')
    config.httpHost = config.httpHost.substr(1, config.httpHost.size() - 2);
  // Without --static, a PostgreSQL URL has no folder of its own, so the working directory is used;
  // for a SQLite file, its own folder is used.
  if (!haveStatic)
    config.staticDir = vantorn::club::isPostgresTarget(dbPath)
                           ? std::filesystem::current_path().string()
                           : std::filesystem::absolute(dbPath).parent_path().string();
  QHostAddress address, relayAddress;
  // setAddress takes only numeric addresses, which is why "localhost" was rewritten above.
  if (!address.setAddress(QString::fromStdString(config.httpHost))) {
    std::cerr << "vantorn-club: --http needs a numeric address or localhost\n";
    return 2;
  }
  // The relay listens where the web service does unless --relay-host names another address;
  // config.relayHost is left unset in that case.
  relayAddress = address;
  if (!relayHost.empty()) {
    if (!relayAddress.setAddress(QString::fromStdString(relayHost))) {
      std::cerr << "vantorn-club: --relay-host needs a numeric address\n";
      return 2;
    }
    config.relayHost = relayHost;
  }
  // libsodium must be ready before anything that draws on it, such as the relay's card shuffles.
  if (sodium_init() < 0) {
    std::cerr << "vantorn-club: libsodium failed to start\n";
    return 1;
  }

  std::unique_ptr<vantorn::club::Database> db;
  try {
    db = vantorn::club::openDatabase(dbPath, vantorn::club::Writers::ThisProcess);
  } catch (const std::exception& e) {
    std::cerr << "vantorn-club: " << e.what() << "\n";
    return 1;
  }

  // The listening port is known before the service is built, so that its answers name it.
  QTcpServer* listener = nullptr;
  // With port 0, serverPort() reports the port the system chose, and config carries that real
  // number into the service.
  if (!relayOnly) {
    listener = vantorn::club::HttpFront::makeListener(&app);
    if (!listener->listen(address, static_cast<quint16>(config.httpPort))) {
      std::cerr << "vantorn-club: cannot listen on " << http << "\n";
      return 1;
    }
    config.httpPort = listener->serverPort();
  } else {
    // A relay-only run has no web service, so no port is named.
    config.httpPort = 0;
  }
  vantorn::club::ClubRadio station;
  if (radio) {
    std::string message;
    // The station plays the static folder's musik/ subfolder. A failure stops start-up, and its
    // URL goes into config before the service is built from config.
    if (!station.prepare((std::filesystem::path(config.staticDir) / "musik").string(), message)) {
      std::cerr << "vantorn-club: " << message << "\n";
      return 1;
    }
    config.radioUrl = station.stationUrl();
  }
  vantorn::club::ClubService service(*db, config);
  std::unique_ptr<vantorn::club::HttpFront> front;
  if (listener) {
    // front holds a reference to service; being declared later, it is destroyed first.
    front = std::make_unique<vantorn::club::HttpFront>(service);
    front->serveOn(listener);
  }

  std::unique_ptr<vantorn::club::Relay> relay;
  if (!httpOnly) {
    // The relay takes its idle time in milliseconds.
    relay = std::make_unique<vantorn::club::Relay>(service, relayAddress, config.relayBase,
                                                   relayIdleSeconds * 1000);
    if (!relay->start()) {
      std::cerr << "vantorn-club: cannot listen on the relay ports " << config.relayBase + 1 << ".."
                << config.relayBase + vantorn::club::kTables << "\n";
      return 1;
    }
  }
  // stdout is flushed so that a reader sees the ready line at once, even through a pipe; relay=0
  // marks an --http-only run.
  std::printf("vantorn-club ready http=%d relay=%d\n", config.httpPort,
              httpOnly ? 0 : config.relayBase);
  std::fflush(stdout);
  // The radio starts only after every listener is up.
  if (radio) station.start();
  return app.exec();
}
