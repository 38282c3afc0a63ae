// GET documents: the directory and news documents, players' pictures, the IP echo, the music
// playlist and tracks, the downloads, the help page and the Qexs refill page.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "online/text_cipher.h"
#include "radio_list.h"
#include "service_common.h"

namespace fs = std::filesystem;

namespace vantorn::club {

namespace {

// The refusals in this file answer with this same 404 and body, so a client cannot tell which
// check failed.
HttpReply notFound() {
  HttpReply r;
  r.status = 404;
  r.body = "not found";
  return r;
}

// A single file name from the path: no folders, no hidden files, no control bytes.
std::optional<std::string> safeName(std::string_view encoded) {
  // The checks run on the decoded name, so anything the decoding turns into a slash, backslash or
  // control byte is refused.
  std::string name = online::percentDecode(encoded);
  // A leading dot also covers '.' and '..', so with the byte checks below the name cannot leave
  // the folder it is joined to.
  if (name.empty() || name.size() > kMaxFileName || name[0] == '.') return std::nullopt;
  // Bytes 0x00 to 0x1F, 0x7F and both separators are refused; bytes from 0x80 up pass, so
  // non-ASCII names are kept.
  for (unsigned char c : name)
    if (c < 0x20 || c == '/' || c == '\\' || c == 0x7F) return std::nullopt;
  return name;
}

// The file is checked and sized but not read: the reply carries its path in filePath and the body
// stays empty.
HttpReply serveFile(const fs::path& folder, std::string_view encodedName, const char* type) {
  auto name = safeName(encodedName);
  // An empty folder means the feature is not configured; refusing here keeps a bare name from
  // resolving against the working directory.
  if (!name || folder.empty()) return notFound();
  fs::path file = folder / *name;
  std::error_code ec;
  // ec is tested last because file_size reports failure through it instead of throwing; a folder,
  // a missing entry or a file above kMaxServedFile all give 404.
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > kMaxServedFile || ec)
    return notFound();
  HttpReply r;
  r.contentType = type;
  r.filePath = file.string();
  return r;
}

// The type is chosen by the name's ending, case-sensitively: 'a.jpg' is image/jpeg but 'a.JPG'
// falls to application/octet-stream.
const char* typeOf(std::string_view name) {
  auto ends = [&](std::string_view ext) {
    return name.size() >= ext.size() && name.substr(name.size() - ext.size()) == ext;
  };
  if (ends(".mp3")) return "audio/mpeg";
  if (ends(".jpg")) return "image/jpeg";
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".rad") || ends(".txt")) return "text/plain; charset=windows-1251";
  return "application/octet-stream";
}

// Builds the '#'-terminated key=value document; the service addresses are enciphered with
// kAddressKey, while the download link is sent plain.
HttpReply directory(Database& db, const ClubConfig& config, const std::string& base) {
  auto enc = [](const std::string& address) {
    return online::encipher(address, online::kAddressKey);
  };
  std::string doc;
  // Pausing the top lists replaces the games address with a pause flag, so a paused client gets no
  // games address at all.
  if (config.pauseTopLists)
    doc += "WTGamesPause=1#";
  else
    doc += "WTGamesPatt=" + enc(base + "/games") + "#";
  if (config.pauseChat) doc += "CTGamesPause=1#";
  doc += "StatPath=" + enc(base + "/stats") + "#";
  doc += "AccPath=" + enc(base + "/account") + "#";
  std::error_code ec;
  fs::path apk = fs::path(config.staticDir) / "downloads" / "progr" / "cards" / "Vantorn.apk";
  // The link is listed only when the package exists under staticDir; with an empty staticDir the
  // check short-circuits, so a relative path of that name is never tested.
  if (!config.staticDir.empty() && fs::is_regular_file(apk, ec))
    doc += "DownLoad_Link_Vantorn=" + base + "/downloads/progr/cards/Vantorn.apk#";
  auto s = db.prepare(
      "SELECT news_show, news_title, news_text, news_link, news_number FROM server_info WHERE id = "
      "1");
  // Without the row id 1 the news entry is left out; otherwise its five fields follow the key,
  // each ending in '#', with the number last.
  if (s.step())
    doc += "NewsVantorn5.3=" + s.text(0) + "#" + s.text(1) + "#" + s.text(2) + "#" + s.text(3) +
           "#" + std::to_string(s.integer(4)) + "#";
  HttpReply r;
  r.contentType = "text/plain; charset=utf-8";
  r.body = doc + "\n";
  return r;
}

HttpReply news(Database& db) {
  auto s = db.prepare("SELECT news_number, news_title, news_text FROM server_info WHERE id = 1");
  int64_t number = 0;
  std::string title, text;
  // A missing row leaves number 0 and empty title and text, so the page is still served.
  if (s.step()) {
    number = s.integer(0);
    title = s.text(1);
    text = s.text(2);
  }
  char key[32];
  // The number is reduced modulo 100000 and zero-padded to five digits: 123456 gives 23456, and 7
  // gives 00007.
  std::snprintf(key, sizeof key, "QexNews%05lld", static_cast<long long>(number % 100000));
  HttpReply r;
  r.contentType = "text/html; charset=utf-8";
  r.body =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Vantorn club "
      "news</title></head>\n"
      "<body><!-- " +
      std::string(key) + " -->\n<h1>" + title + "</h1>\n<p>" + text + "</p></body></html>\n";
  return r;
}

// "artist~title.mp3" lines of the mp3 files in the music folder.
HttpReply playlist(const fs::path& folder) {
  std::error_code ec;
  // A prepared _playlist.html in the folder takes precedence over building the list from the
  // folder's contents.
  if (fs::is_regular_file(folder / "_playlist.html", ec))
    return serveFile(folder, "_playlist.html", typeOf(".html"));
  std::vector<std::string> lines;
  // Errors end the scan instead of throwing; a missing folder yields no lines and so a 404.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // Only regular files with a '~' and a lowercase '.mp3' ending are listed: 'a~b.mp3' is,
    // 'song.mp3' and 'a~b.MP3' are not.
    if (it->is_regular_file(ec) && name.find('~') != std::string::npos && name.size() > 4 &&
        name.substr(name.size() - 4) == ".mp3")
      lines.push_back(name);
  }
  if (lines.empty()) return notFound();
  // Sorting gives a fixed order, since directory iteration order is unspecified.
  std::sort(lines.begin(), lines.end());
  HttpReply r;
  r.contentType = "text/html; charset=utf-8";
  for (const auto& line : lines) r.body += line + "\n";
  return r;
}

const char* const kHelpPage =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Vantorn</title></head><body>\n"
    "<h1 id=\"Label_Vantorn\">Vantorn</h1>\n"
    "<p>Shed your five cards by matching the face-up card's suit or rank. A joker goes on anything "
    "and orders "
    "a suit; your own jack makes the opponent take two cards, your own queen one; after your own "
    "jack, queen "
    "or king you move again. The first player out of cards wins the deal; the other pays for the "
    "cards left "
    "in hand. The game ends when a total reaches 100.</p>\n</body></html>\n";

// The page a member pays Qexs on: the amount asked for, and how the payment finds the
// account (the comment the game put on the clipboard). The club's keeper credits the Qexs
// with AddQexs; a keeper's own page in progr/refill.html (payment details) replaces this one.
HttpReply refillPage(const fs::path& statics, std::string_view amount) {
  // The amount must be one to six decimal digits, at most 999999; anything else, including an
  // empty amount, is 404 even when the keeper's page exists.
  if (amount.empty() || amount.size() > 6 ||
      !std::all_of(amount.begin(), amount.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return notFound();
  std::error_code ec;
  // The keeper's page is served as it is and does not show the amount.
  if (!statics.empty() && fs::is_regular_file(statics / "progr" / "refill.html", ec))
    return serveFile(statics / "progr", "refill.html", typeOf(".html"));
  const std::string n(amount);
  HttpReply r;
  r.contentType = "text/html; charset=utf-8";
  // The amount is inserted only after the digit check above, so it cannot carry markup.
  r.body =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Vantorn club: Qexs</title>"
      "</head><body>\n<h1>Add Qexs to your account</h1>\n<p id=\"amount\">Amount: " +
      n +
      " Qexs</p>\n<p>Paste the comment that the game put on the clipboard (your nick, "
      "\"#\" and \"Refill\") into your payment. The club credits the Qexs to that account "
      "within 24 hours.</p>\n</body></html>\n";
  return r;
}

}  // namespace

// Exact paths are tested before prefixes where they overlap: '/musik/_playlist.html' before
// '/musik/', and the radio list before the cards prefix, or they would be served as plain files.
HttpReply handleDocument(Database& db, const ClubConfig& config, const HttpRequest& request,
                         const std::string& base) {
  const std::string& path = request.path;
  auto under = [&](std::string_view prefix) {
    // substr clamps at the path's length, so a path shorter than the prefix simply fails the
    // comparison.
    return std::string_view(path).substr(0, prefix.size()) == prefix;
  };
  const fs::path statics = config.staticDir;
  if (path == "/directory.txt") return directory(db, config, base);
  if (path == "/news.txt") return news(db);
  if (path == "/get_ip.php") {
    HttpReply r;
    std::string ip = request.peer;
    // An IPv4 peer seen through an IPv6 socket arrives as '::ffff:a.b.c.d'; dropping the
    // seven-byte prefix leaves 'a.b.c.d'.
    if (ip.rfind("::ffff:", 0) == 0) ip = ip.substr(7);
    r.body = ip;
    return r;
  }
  if (under("/avatars/")) {
    // 9 is the length of '/avatars/'; the name needs at least five bytes ending in '.jpg', so
    // 'x.jpg' passes and '.jpg' does not.
    std::string_view name = std::string_view(path).substr(9);
    if (name.size() < 5 || name.substr(name.size() - 4) != ".jpg") return notFound();
    return serveFile(config.ftpDir, name, "image/jpeg");
  }
  if (path == "/musik/_playlist.html")
    return statics.empty() ? notFound() : playlist(statics / "musik");
  if (under("/musik/") && !statics.empty()) {
    std::string_view name = std::string_view(path).substr(7);
    return serveFile(statics / "musik", name, typeOf(name));
  }
  // Without radioUrl this path falls through to the cards prefix below and may be served from a
  // file.
  if (path == "/downloads/progr/cards/QexRadio.rad" && !config.radioUrl.empty())
    return radioStationList(config);
  if (under("/downloads/progr/cards/") && !statics.empty()) {
    // 23 is the length of '/downloads/progr/cards/'.
    std::string_view name = std::string_view(path).substr(23);
    return serveFile(statics / "downloads" / "progr" / "cards", name, typeOf(name));
  }
  if (under("/refill/")) return refillPage(statics, std::string_view(path).substr(8));
  if (under("/progr/")) {
    // The help pages; the first page has a built-in stand-in.
    std::string_view name = std::string_view(path).substr(7);
    std::error_code ec;
    // cards.html gets the built-in help page only when staticDir/progr holds no file of that name.
    if (name == "cards.html" &&
        (statics.empty() || !fs::is_regular_file(statics / "progr" / "cards.html", ec))) {
      HttpReply r;
      r.contentType = "text/html; charset=utf-8";
      r.body = kHelpPage;
      return r;
    }
    // Other names under /progr/ must end in .html or .css; everything else in that folder stays
    // unreachable through this route.
    if (statics.empty() || !(name.ends_with(".html") || name.ends_with(".css"))) return notFound();
    return serveFile(statics / "progr", name, typeOf(name));
  }
  return notFound();
}

}  // namespace vantorn::club
