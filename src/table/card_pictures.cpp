/*
 * Builds the face and back images for the table at one card size. load() first corrects the
 * choice, dropping to the built-in deck or backs when their pack is absent. It then fills faces_,
 * keyed by card code, and sets back_, scaling each image to width×height. Any picture the
 * resources do not yield is painted by paintedFace or paintedBack instead. face() looks up a card
 * by its code and returns the null empty_ image for a card that was not loaded.
 */
#include "table/card_pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "platform/resources.h"
#include "table/decks.h"

namespace vantorn::table {

using core::Card;

QString suitSign(core::Suit suit) {
  switch (suit) {
    case core::Suit::Hearts: return QStringLiteral("\u2665");
    case core::Suit::Diamonds: return QStringLiteral("\u2666");
    case core::Suit::Clubs: return QStringLiteral("\u2663");
    case core::Suit::Spades: return QStringLiteral("\u2660");
    default: return {};
  }
}

namespace {

// Only the ranks Nine to Ace have text; any other rank gives an empty string.
QString rankText(core::Rank rank) {
  switch (rank) {
    case core::Rank::Nine: return QStringLiteral("9");
    case core::Rank::Ten: return QStringLiteral("10");
    case core::Rank::Jack: return QStringLiteral("J");
    case core::Rank::Queen: return QStringLiteral("Q");
    case core::Rank::King: return QStringLiteral("K");
    case core::Rank::Ace: return QStringLiteral("A");
    default: return {};
  }
}

}  // namespace

CardPictures::Report CardPictures::load(const platform::Resources* res, int width, int height,
                                        int cardClass, Choice choice) {
  // Set first, because the painted fallbacks size themselves from these fields.
  width_ = width;
  height_ = height;
  // Cleared so that a reload never keeps faces from the previous deck.
  faces_.clear();
  Report report;
  if (choice.deck < 0 || choice.deck >= kDeckCount) choice.deck = 0;
  if (choice.backStyle < 0 || choice.backStyle >= kBackStyleCount) choice.backStyle = 0;
  QString pack = QString::fromStdString(deckPack(choice.deck));
  // With no Resources at all, every deck that lives in a pack counts as missing.
  if (!pack.isEmpty() && (!res || !res->packPresent(pack))) {
    report.deckPackMissing = true;
    choice.deck = 0;
    pack.clear();
  }
  bool narrow = deckNarrow(choice.deck);
  // A narrow deck at the larger sizes needs the backs of the pack even with style 0.
  const QString backs = QString::fromStdString(backPack(choice.backStyle, cardClass, narrow));
  if (!backs.isEmpty() && (!res || !res->packPresent(backs))) {
    report.backPackMissing = true;
    // backPack asks for a pack with style 0 only for a narrow deck at a class other than 1. In
    // that case the deck itself has to fall back to the built-in one.
    if (choice.backStyle == 0) {  // the narrow deck cannot be shown without its backs
      choice.deck = 0;
      pack.clear();
      narrow = false;
    }
    choice.backStyle = 0;
  }

  // At class 1, built-in pictures come from the BITMAP type; every other load reads RT_RCDATA PNGs
  // from the pack, or from the program when `from` is empty. The status is ignored, so any failure
  // just leaves a null image.
  auto picture = [&](const QString& name, const QString& from) {
    QImage img;
    if (!res) return img;
    if (from.isEmpty() && cardClass == 1)
      platform::LoadBitmap(*res, name, img);
    else
      platform::LoadPackPng(*res, name, from, img);
    return img;
  };
  // Each (n, first) pair names a card through core::deckCard. A code that is already present is
  // skipped, so pairs that give the same card load it only once.
  for (int n = 1; n <= 26; ++n) {
    for (int first : {1, 2}) {
      const Card c = core::deckCard(n, first);
      const QString code = QString::fromStdString(c.code());
      if (faces_.contains(code)) continue;
      QImage img = picture(QString::fromStdString(faceName(c, choice.deck, cardClass)), pack);
      // Only faces from a pack are inverted; built-in faces are used as they are. The conversion
      // to ARGB32 stops InvertEllipse from converting again.
      if (!img.isNull() && !pack.isEmpty()) {
        // Pack faces are stored with an ellipse inverted; inverting it again restores them.
        img = img.convertToFormat(QImage::Format_ARGB32);
        // Class 1 uses the small inverted region; the large classes use a shorter region for
        // narrow decks.
        if (cardClass == 1)
          platform::InvertEllipse(img, 10, 10, 84, 59);
        else
          platform::InvertEllipse(img, 10, 10, 188, narrow ? 116 : 136);
      }
      // The painted face is already at the target size, so the scale below leaves it the same.
      if (img.isNull()) img = paintedFace(c);
      faces_.insert(code,
                    img.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
  }
  // Styles 8..11 have 10 backs and the rest have 7. For example, back 9 with style 0 becomes back
  // 7.
  const int back = std::clamp(choice.back, 1, backCount(choice.backStyle));
  QImage backImg =
      picture(QString::fromStdString(backName(back, choice.backStyle, cardClass, narrow)),
              QString::fromStdString(backPack(choice.backStyle, cardClass, narrow)));
  if (backImg.isNull()) backImg = paintedBack();
  back_ = backImg.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  report.used = choice;
  return report;
}

const QImage& CardPictures::face(Card c) const {
  auto it = faces_.constFind(QString::fromStdString(c.code()));
  return it == faces_.constEnd() ? empty_ : *it;
}

QImage CardPictures::paintedFace(Card c) const {
  QImage img(width_, height_, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath outline;
  // The 0.5 offset puts the 1-pixel outline on pixel centres. The corners outside the rounded
  // rectangle stay transparent.
  outline.addRoundedRect(QRectF(0.5, 0.5, width_ - 1, height_ - 1), width_ / 12.0, width_ / 12.0);
  p.fillPath(outline, QColor(252, 250, 244));
  p.setPen(QPen(QColor(40, 40, 40), 1));
  p.drawPath(outline);
  QFont f(QStringLiteral("Liberation Serif"));
  f.setBold(true);
  if (c.isJoker()) {
    // Colour is chosen by which joker this is; any other joker is drawn in black.
    const QColor colour = c == Card::blueJoker()  ? QColor(30, 80, 200)
                          : c == Card::redJoker() ? QColor(200, 30, 30)
                                                  : QColor(20, 20, 20);
    p.setPen(colour);
    f.setPixelSize(height_ / 5);
    p.setFont(f);
    p.drawText(QRect(0, 0, width_, height_), Qt::AlignCenter, QStringLiteral("\u2605\nJOKER"));
    return img;
  }
  const bool red = c.suit() == core::Suit::Hearts || c.suit() == core::Suit::Diamonds;
  p.setPen(red ? QColor(200, 20, 20) : QColor(20, 20, 20));
  // Font sizes follow the card height. At 71×96 the corner text is 19 px and the centre sign 48
  // px.
  f.setPixelSize(height_ / 5);
  p.setFont(f);
  const QString corner = rankText(c.rank()) + "\n" + suitSign(c.suit());
  p.drawText(QRect(width_ / 16, height_ / 20, width_ / 2, height_ / 2),
             Qt::AlignLeft | Qt::AlignTop, corner);
  f.setPixelSize(height_ / 2);
  p.setFont(f);
  p.drawText(QRect(0, height_ / 6, width_, height_ * 5 / 6), Qt::AlignCenter, suitSign(c.suit()));
  return img;
}

QImage CardPictures::paintedBack() const {
  QImage img(width_, height_, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath outline;
  outline.addRoundedRect(QRectF(0.5, 0.5, width_ - 1, height_ - 1), width_ / 12.0, width_ / 12.0);
  QLinearGradient g(0, 0, width_, height_);
  g.setColorAt(0, QColor(150, 20, 30));
  g.setColorAt(1, QColor(90, 10, 20));
  p.fillPath(outline, g);
  p.setPen(QPen(QColor(240, 210, 120), 1.5));
  p.drawRoundedRect(QRectF(4, 4, width_ - 8, height_ - 8), 3, 3);
  // Lines run every 8 px inside the inner frame. The last line is drawn flat when its slanted end
  // would cross the frame's bottom margin.
  for (int y = 8; y < height_ - 8; y += 8)
    p.drawLine(QPointF(8, y), QPointF(width_ - 8, y + 4 < height_ - 8 ? y + 4 : y));
  p.setPen(QPen(QColor(20, 20, 20), 1));
  p.drawPath(outline);
  return img;
}

}  // namespace vantorn::table
