// Renders the scalable application icon into the PNG sizes of the icon theme.
// Usage: vantorn-icon-render ICON.svg OUT_DIR SIZE...  (writes OUT_DIR/SIZE.png)
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  // Forces the offscreen platform before the application starts, so the tool runs without a
  // display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Needs the SVG, the output directory and at least one size; bad usage exits with 2, and read or
  // write failures exit with 1.
  if (argc < 4) {
    std::fprintf(stderr, "usage: vantorn-icon-render ICON.svg OUT_DIR SIZE...\n");
    return 2;
  }
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid()) {
    std::fprintf(stderr, "vantorn-icon-render: cannot read %s\n", argv[1]);
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    // atoi gives 0 for text that isn't a number, which the range check then rejects.
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > 1024) {
      std::fprintf(stderr, "vantorn-icon-render: bad size %s\n", argv[i]);
      return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage is uninitialised, so it is cleared to transparent before the icon is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    // A size of 48 is written to OUT_DIR/48.png.
    const QString out = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/%1.png").arg(size);
    // Stops at the first write that fails; PNGs already written stay in place.
    if (!image.save(out)) {
      std::fprintf(stderr, "vantorn-icon-render: cannot write %s\n", qPrintable(out));
      return 1;
    }
  }
  return 0;
}
