// "About": the game's title, what it is, and where its pictures and sounds come from.
#pragma once

#include <QDialog>

#include "app/window_style.h"
#include "words/text.h"

namespace vantorn::app {

class TFormAbout : public QDialog {
  Q_OBJECT
 public:
  TFormAbout(words::Language language, QWidget* parent = nullptr, const WindowStyle& style = {});
  const DressResult& dressResult() const { return FDress; }

 private:
  DressResult FDress;
};

}  // namespace vantorn::app
