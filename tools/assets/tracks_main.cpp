// vantorn-tracks DIR: composes the club's music tracks into DIR (see tracks.cpp).
#include <QCoreApplication>

#include <cstdio>

namespace assets {
bool makeTracks(const QString& outDir);
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: vantorn-tracks DIR\n");
    return 2;
  }
  return assets::makeTracks(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
