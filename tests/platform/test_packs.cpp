/*
 * Builds binary Qt resource files for tests by writing each payload to a temporary file, listing
 * the files in a generated .qrc and running the rcc tool named by VANTORN_RCC. It also encodes
 * solid-colour PNG and JPEG payloads in memory through QImage.
 */
#include "test_packs.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

bool makeTestPack(const QString& path, const std::vector<TestResource>& items, bool compress) {
  QTemporaryDir dir;
  QString qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
  int n = 0;
  for (const TestResource& r : items) {
    const QString file = QString("f%1.bin").arg(n++);
    QFile f(dir.filePath(file));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(r.bytes);
    // Each payload is aliased as type/name, so a lookup uses the resource's type and name, never
    // the temporary names f0.bin, f1.bin.
    qrc += QString("<file alias=\"%1/%2\">%3</file>\n").arg(r.type, r.name, dir.filePath(file));
  }
  qrc += "</qresource>\n</RCC>\n";
  QFile q(dir.filePath("pack.qrc"));
  if (!q.open(QIODevice::WriteOnly)) return false;
  q.write(qrc.toUtf8());
  q.close();
  QStringList args = {"--binary", "-o", path, q.fileName()};
  // A threshold of 0 has rcc compress every file, however little it saves.
  if (compress)
    args << "--compress-algo"
         << "zlib"
         << "--threshold"
         << "0";
  else
    args << "--no-compress";
  QProcess rcc;
  rcc.start(VANTORN_RCC, args);
  // Success needs rcc to exit with 0 within 30 seconds and leave a non-empty file; the temporary
  // inputs go when dir leaves scope.
  return rcc.waitForFinished(30000) && rcc.exitCode() == 0 && QFileInfo(path).size() > 0;
}

static QByteArray encode(int w, int h, unsigned rgb, const char* fmt) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(rgb);
  QByteArray out;
  QBuffer b(&out);
  b.open(QIODevice::WriteOnly);
  img.save(&b, fmt);
  return out;
}
QByteArray pngBytes(int w, int h, unsigned rgb) { return encode(w, h, rgb, "PNG"); }
QByteArray jpegBytes(int w, int h, unsigned rgb) { return encode(w, h, rgb, "JPEG"); }
