/*
 * Loads resource bytes and decoded pictures either from the built-in library or from a pack file
 * found by name in a short list of folders, and wraps those loads in the game's loader functions.
 * loadBytes is the core: it finds the pack through searchFolders, findPack and openPack, reads it
 * anew on every call, and maps each outcome to a PackLoad value. loadImage decodes those bytes
 * after a size check, and the Load* wrappers turn the PackLoad into a bool that is false only for
 * PackMissing. InvertEllipse is a separate pixel helper that the card-face loader applies to pack
 * faces.
 */
#include "resources.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace vantorn::platform {

Resources::Resources(ResourceLibrary builtin, QString dataDir, QString exeDir)
    : builtin_(std::move(builtin)), dataDir_(std::move(dataDir)), exeDir_(std::move(exeDir)) {}

// The order is the search order, because findPack takes the first folder that holds the pack. Each
// folder is made absolute and cleaned before the duplicate check, so "data/." and "data" count
// once.
QStringList Resources::searchFolders() const {
  QStringList out;
  auto add = [&](const QString& dir) {
    if (dir.isEmpty()) return;
    const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
    if (!out.contains(clean)) out << clean;
  };
  add(dataDir_);
  // Guarded separately because QDir of an empty path means the current folder, so without this
  // check the current folder's parent would be searched when no data folder is set.
  if (!dataDir_.isEmpty()) add(QDir(dataDir_).absoluteFilePath(QStringLiteral("..")));
  add(exeDir_);
  return out;
}

QString Resources::findPack(const QString& packFile) const {
  // The pack name is a bare file name; anything with a folder part is refused.
  if (packFile.isEmpty() || packFile.contains(QLatin1Char('/')) ||
      packFile.contains(QLatin1Char('\\')))
    return {};
  // The first folder in which the name is a readable regular file wins. A directory with that name
  // is passed over and the search goes on.
  for (const QString& dir : searchFolders()) {
    const QFileInfo fi(QDir(dir).filePath(packFile));
    if (fi.isFile() && fi.isReadable()) return fi.absoluteFilePath();
  }
  return {};
}

// The pack is read and parsed on every call and freed with the returned value. A file that is
// found but fails to parse also gives nothing, so callers treat it as missing.
std::optional<ResourceLibrary> Resources::openPack(const QString& packFile) const {
  const QString path = findPack(packFile);
  if (path.isEmpty()) return std::nullopt;
  return ResourceLibrary::fromFile(path);
}

PackLoad Resources::loadBytes(const QString& name, const QString& type, const QString& pack,
                              QByteArray& out) const {
  // Cleared first so `out` is empty on every result except Loaded.
  out.clear();
  std::optional<QByteArray> bytes;
  // An empty pack name means the built-in library, which never yields PackMissing.
  if (pack.isEmpty()) {
    bytes = builtin_.data(name, type);
  } else {
    const std::optional<ResourceLibrary> lib = openPack(pack);
    if (!lib) return PackLoad::PackMissing;
    if (!lib->contains(name, type)) return PackLoad::NoSuchResource;
    bytes = lib->data(name, type);
    if (!bytes) return PackLoad::Undecodable;
  }
  // Only the built-in branch reaches this line, because the pack branch returns on every failure.
  // data() gives nothing both for an absent resource and for an undecodable one, so contains()
  // tells the two apart.
  if (!bytes)
    return builtin_.contains(name, type) ? PackLoad::Undecodable : PackLoad::NoSuchResource;
  out = std::move(*bytes);
  return PackLoad::Loaded;
}

PackLoad Resources::loadImage(const QString& name, const QString& type, const QString& pack,
                              QImage& out) const {
  out = QImage();
  QByteArray bytes;
  const PackLoad st = loadBytes(name, type, pack, bytes);
  if (st != PackLoad::Loaded) return st;
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadOnly);
  QImageReader reader(&buf);
  // Outside data: refuse absurd picture sizes before decoding.
  const QSize sz = reader.size();
  if (!sz.isValid() || sz.width() > 8192 || sz.height() > 8192) return PackLoad::Undecodable;
  if (!reader.read(&out)) {
    // Reset so that a failed decode always leaves a null picture.
    out = QImage();
    return PackLoad::Undecodable;
  }
  return PackLoad::Loaded;
}

namespace {
// Passes the result out when `status` is given. It returns false only for PackMissing, so
// NoSuchResource and Undecodable still return true, with a null picture or empty bytes.
bool finish(PackLoad st, PackLoad* status) {
  if (status) *status = st;
  return st != PackLoad::PackMissing;
}
}  // namespace

bool LoadPackPng(const Resources& res, const QString& name, const QString& pack, QImage& picture,
                 PackLoad* status) {
  // The RT_RCDATA type holds the PNG pictures.
  return finish(res.loadImage(name, QString::fromLatin1(kTypeRcData), pack, picture), status);
}

bool LoadPackJpeg(const Resources& res, const QString& name, const QString& pack, QImage& picture,
                  PackLoad* status) {
  return finish(res.loadImage(name, QString::fromLatin1(kTypeJpeg), pack, picture), status);
}

bool LoadPackGif(const Resources& res, const QString& name, const QString& pack,
                 QByteArray& animation, PackLoad* status) {
  PackLoad st = res.loadBytes(name, QString::fromLatin1(kTypeGif), pack, animation);
  // GIF files begin with "GIF87a" or "GIF89a", so this prefix test accepts both. Any other bytes
  // are cleared and reported as Undecodable.
  if (st == PackLoad::Loaded && !animation.startsWith("GIF8")) {
    animation.clear();
    st = PackLoad::Undecodable;
  }
  return finish(st, status);
}

// Always reads from the built-in library, and unlike the pack loaders returns true only when the
// picture actually decoded.
bool LoadBitmap(const Resources& res, const QString& name, QImage& picture) {
  return res.loadImage(name, QString::fromLatin1(kTypeBitmap), QString(), picture) ==
         PackLoad::Loaded;
}

void InvertEllipse(QImage& picture, int left, int top, int right, int bottom) {
  if (picture.isNull() || right <= left || bottom <= top) return;
  // Restricted to the two 32-bit formats so that each pixel is one QRgb in the scan line.
  if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_RGB32)
    picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                : QImage::Format_RGB32);
  // Integer test of the pixel centre against the ellipse, in units of half pixels:
  // ((2x+1-cx2)/w)^2 + ((2y+1-cy2)/h)^2 <= 1, with cx2 = left+right, w = right-left.
  const qint64 w = right - left, h = bottom - top;
  // Doubled centre coordinates keep the test in integers. The 64-bit types matter: for w = h =
  // 300, w²h² is about 8.1e9, which overflows int. Example with the box 0..4 × 0..4: pixel (0,0)
  // gives dx = dy = -3 and 144+144 = 288 > 256, so it is outside; pixel (1,0) gives 16+144 = 160,
  // so it is inside.
  const qint64 cx2 = left + right, cy2 = top + bottom;
  // The loops cover only the part of the box that lies inside the picture, which is how pixels
  // outside the image are ignored.
  const int y0 = std::max(top, 0), y1 = std::min(bottom, picture.height());
  const int x0 = std::max(left, 0), x1 = std::min(right, picture.width());
  for (int y = y0; y < y1; ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    const qint64 dy = 2 * y + 1 - cy2;
    for (int x = x0; x < x1; ++x) {
      const qint64 dx = 2 * x + 1 - cx2;
      // XOR with 0x00FFFFFF complements red, green and blue and leaves the alpha byte as it is.
      if (dx * dx * h * h + dy * dy * w * w <= w * w * h * h) line[x] ^= 0x00FFFFFFu;
    }
  }
}

}  // namespace vantorn::platform
