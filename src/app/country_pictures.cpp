/*
 * Cuts country flags out of per-continent strip pictures in the resource pack, picks a face
 * picture from a sex letter, and fills the continent and country combo boxes from the online
 * country table. fillCountries calls countryFlag once per country to build each entry's icon.
 */
#include "app/country_pictures.h"

#include <QComboBox>

#include "app/ui_text.h"
#include "online/countries.h"
#include "platform/resources.h"

namespace vantorn::app {

namespace {
// The flag strips of the six continents, in the country table's order.
const char* const kStrips[online::kContinents] = {"ILEuro", "ILAsia", "ILNAme",
                                                  "ILSAme", "ILOcea", "ILAfri"};
// Each flag is a 14 by 12 cell, and flag i of a strip starts at x = 14 * i: index 3 starts at 42.
constexpr int kFlagWidth = 14, kFlagHeight = 12;
}  // namespace

QImage countryFlag(const platform::Resources& res, std::string_view code) {
  const auto c = online::parseCountryCode(code);
  if (!c) return {};
  QImage strip;
  platform::LoadPackPng(res, QString::fromLatin1(kStrips[c->continent - 1]), QString(), strip);
  // An index beyond the continent's size falls back to the continent's first flag.
  const int index = c->index < online::continentSize(c->continent) ? c->index : 0;
  // A strip that is too narrow gives a null picture instead of a partial copy; so does one that
  // failed to load, since its width is 0.
  if (strip.width() < (index + 1) * kFlagWidth) return {};
  return strip.copy(index * kFlagWidth, 0, kFlagWidth, kFlagHeight);
}

QImage sexFace(const platform::Resources& res, char sex) {
  QImage face;
  platform::LoadPackPng(res,
                        sex == 'M' ? QStringLiteral("FaceMan16") : QStringLiteral("FaceWoman16"),
                        QString(), face);
  return face;
}

QString continentName(int continent, words::Language language) {
  static const words::Entry kNames[online::kContinents] = {
      words::Entry::Europe,       words::Entry::Asia,    words::Entry::NorthAmerica,
      words::Entry::SouthAmerica, words::Entry::Oceania, words::Entry::Africa};
  // A continent outside 1..kContinents gives an empty string.
  if (continent < 1 || continent > online::kContinents) return {};
  return wordText(kNames[continent - 1], language);
}

void fillContinents(QComboBox* continents, words::Language language) {
  // Clearing first lets the list be filled again without duplicate entries.
  continents->clear();
  for (int c = 1; c <= online::kContinents; ++c) continents->addItem(continentName(c, language));
}

void fillCountries(QComboBox* countries, const platform::Resources& res, int continent) {
  countries->clear();
  // The icon size matches the flag cell. A null flag still adds the country, with an empty icon.
  countries->setIconSize(QSize(14, 12));
  for (int i = 0; i < online::continentSize(continent); ++i) {
    const online::Country c = online::country(continent, i);
    const QImage flag = countryFlag(res, online::countryCode(continent, i));
    countries->addItem(
        QIcon(QPixmap::fromImage(flag)),
        QString::fromUtf8(c.english.data(), static_cast<qsizetype>(c.english.size())));
  }
  countries->setStyleSheet(
      QStringLiteral("QComboBox QAbstractItemView::item { min-height: 18px; }"));
}

}  // namespace vantorn::app
