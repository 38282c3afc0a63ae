// Texts of the Words table for the widgets: UTF-16 strings with "\n\r" as one line break,
// and the Windows-1251 bytes of names shown as text.
#pragma once

#include <QString>

#include <cstddef>
#include <iterator>

#include "words/cp1251.h"
#include "words/text.h"

namespace vantorn::app {

inline QString wordText(words::Entry e, words::Language l) {
  QString s =
      QString::fromUtf8(words::text(e, l).data(), static_cast<qsizetype>(words::text(e, l).size()));
  s.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  return s;
}

// The language suffix of resource names, one table for the whole program. Card voices have
// their own for every language ("Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze", "Jap",
// "Kor"); pictures have none for Japanese and Korean, which use the English ones.
inline QString voiceSuffix(words::Language l) {
  static const char* const kSuffixes[words::kLanguageCount] = {"Eng", "Rus", "Deu", "Fra", "Spa",
                                                               "Chi", "Ita", "Cze", "Jap", "Kor"};
  const auto i = static_cast<std::size_t>(l);
  return QLatin1String(i < std::size(kSuffixes) ? kSuffixes[i] : kSuffixes[0]);
}
inline QString pictureSuffix(words::Language l) {
  if (l == words::Language::Japanese || l == words::Language::Korean)
    return voiceSuffix(words::Language::English);
  return voiceSuffix(l);
}

inline QString fromCp1251(std::string_view bytes) {
  return QString::fromStdString(words::cp1251ToUtf8(bytes));
}
inline std::string toCp1251(const QString& s) { return words::utf8ToCp1251(s.toStdString()); }

}  // namespace vantorn::app
