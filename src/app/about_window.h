// The auxiliary windows: "About" (title, version, what the game is, and every outside
// source of pictures, sounds, fonts and data with its licence), the advertising window of
// the left gift icon, the support window of the right gift icon, and the store-link window.
#pragma once

#include <QDialog>
#include <QString>

#include <vector>

#include "app/window_style.h"
#include "words/text.h"

namespace vantorn::app {

// One outside source: what it is, where it comes from, and its licence.
struct Credit {
  QString what, source, licence;
};
// The rows of the tables of the credits file (Markdown) before its first "## " section,
// header and ruler rows left out, code marks removed.
std::vector<Credit> parseCredits(const QString& markdown);
// The credits delivered with the program.
const std::vector<Credit>& programCredits();

class TFormAbout : public QDialog {
  Q_OBJECT
 public:
  TFormAbout(words::Language language, QWidget* parent = nullptr, const WindowStyle& style = {});
  const DressResult& dressResult() const { return FDress; }

 private:
  DressResult FDress;
};

// "More games!": what else the game offers.
class TFormAdv : public QDialog {
  Q_OBJECT
 public:
  TFormAdv(words::Language language, QWidget* parent = nullptr, const WindowStyle& style = {});
  const DressResult& dressResult() const { return FDress; }

 private:
  DressResult FDress;
};

// "Support us!": how to report a problem and how to take part.
class TFormThank : public QDialog {
  Q_OBJECT
 public:
  TFormThank(words::Language language, QWidget* parent = nullptr, const WindowStyle& style = {});
  const DressResult& dressResult() const { return FDress; }

 private:
  DressResult FDress;
};

// The store page's address when no browser opened it: the address to copy, and a button
// that tries the browser again.
class TFormStoreLink : public QDialog {
  Q_OBJECT
 public:
  TFormStoreLink(words::Language language, const QString& link, QWidget* parent = nullptr,
                 const WindowStyle& style = {});
  const DressResult& dressResult() const { return FDress; }

 private:
  DressResult FDress;
};

}  // namespace vantorn::app
