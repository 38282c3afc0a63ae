// Flags and faces of the players on the club's lists, and the two lists that choose a
// country (continent, then country with its flag), shared by the account window, the
// passport and the online lists.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include <string_view>

#include "words/text.h"

class QComboBox;

namespace vantorn::platform {
class Resources;
}

namespace vantorn::app {

// The 14 by 12 flag of a country code; a null picture when the continent digit is not 1..6.
QImage countryFlag(const platform::Resources& res, std::string_view code);
// "FaceMan16" for "M", "FaceWoman16" for anything else.
QImage sexFace(const platform::Resources& res, char sex);
// The Words text of a continent 1..6.
QString continentName(int continent, words::Language language);

// Fills `continents` with the six continents and `countries` with the continent's entries
// (flag and English name, 18 pixels a row), selecting the code's entries.
void fillContinents(QComboBox* continents, words::Language language);
void fillCountries(QComboBox* countries, const platform::Resources& res, int continent);

}  // namespace vantorn::app
