/*
 * Keeps a TableScene, the table as the played events have left it, and paints it with TableView.
 * TableScene::apply() updates hands, pile, stock, panels and flags one event at a time. It holds
 * played and taken cards back until their flights end and the pile or hand is redrawn. TableView
 * takes its rectangles from TableLayout for the current Geometry and draws cards, panels, plates,
 * the counter frame and messages. It also gives flight endpoints to the event player and turns
 * clicks and pointer moves over the shown cards into signals.
 */
#include "table/table_view.h"

#include <QHelpEvent>
#include <QToolTip>

#include <QContextMenuEvent>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vantorn::table {

using core::Card;
using core::Event;

void TableScene::apply(const Event& event) {
  namespace ev = core::ev;
  // A deal resets the scene. Each hand takes the first counts[p] cards of the dealt array.
  // preliminary and result are left alone, since they are read only while summary is set.
  if (const auto* d = std::get_if<ev::Dealt>(&event)) {
    for (std::size_t p = 0; p < 2; ++p)
      hands[p].assign(d->hands[p].begin(), d->hands[p].begin() + d->counts[p]);
    arriving = {};
    landing = core::Card::empty();
    stockCount = d->stockCount;
    pileCount = d->pileCount;
    faceUp = d->faceUp;
    orderedSuit = core::kNoSuit;
    revealTop = cleared = summary = speaking = humanMoves = false;
    dealNumber = d->deal;
    firstMover = d->firstMover;
    // Every deal redraws both panels; the first mover gets the star of his colour. A deal
    // starts without penalties or bonuses.
    for (int seat = 1; seat <= 2; ++seat) {
      int star = PanelFields::kStarClear;
      if (seat == d->firstMover)
        star = d->firstMoverColour == core::Colour::Black ? PanelFields::kStarBlack
                                                          : PanelFields::kStarRed;
      // Passing redraw empties all three fields first. showScore() then writes the total and
      // clears penalty and bonus, since both are passed as 0.
      DrawPanel(seat, star, true, PanelFields::kKeepField, PanelFields::kKeepField,
                PanelFields::kKeepField);
      showScore(ev::RedrawScore{static_cast<std::uint8_t>(seat),
                                d->totals[static_cast<std::size_t>(seat - 1)], 0, 0});
    }
  } else if (const auto* x = std::get_if<ev::RedrawScore>(&event)) {
    showScore(*x);
  } else if (const auto* x = std::get_if<ev::Played>(&event)) {
    auto& h = hands[static_cast<std::size_t>(x->player - 1)];
    const std::size_t slot = static_cast<std::size_t>(x->slot - 1);
    // The slot is 1-based, and a slot beyond the hand removes nothing.
    if (slot < h.size()) h.erase(h.begin() + static_cast<std::ptrdiff_t>(slot));
    // The card lands on the pile when its flight has arrived (the pile's redraw).
    landing = x->card;
    // Any card but a joker ends a suit order.
    if (!x->card.isJoker()) orderedSuit = core::kNoSuit;
  } else if (const auto* x = std::get_if<ev::RedrawPile>(&event)) {
    // Without a pending played card, only the count changes.
    if (!landing.isEmpty()) faceUp = landing;
    landing = core::Card::empty();
    pileCount = x->count;
  } else if (const auto* x = std::get_if<ev::Took>(&event)) {
    // The card joins the hand when the hand is redrawn, after its flight.
    arriving[static_cast<std::size_t>(x->player - 1)].push_back(x->card);
    // The count never goes below zero.
    stockCount = std::max(0, stockCount - 1);
  } else if (const auto* x = std::get_if<ev::Ordered>(&event)) {
    orderedSuit = x->suit;
  } else if (std::holds_alternative<ev::Passed>(event)) {
    // Passing ends an order unless the face-up card is a joker.
    if (!faceUp.isJoker()) orderedSuit = core::kNoSuit;
  } else if (const auto* x = std::get_if<ev::PileTurned>(&event)) {
    stockCount = x->stockAfter;
    // After the turnover, only the top card remains on the pile.
    pileCount = 1;
  } else if (const auto* x = std::get_if<ev::RedrawHand>(&event)) {
    auto& in = arriving[static_cast<std::size_t>(x->player - 1)];
    auto& h = hands[static_cast<std::size_t>(x->player - 1)];
    h.insert(h.end(), in.begin(), in.end());
    in.clear();
    // Only seat 1's hand can be opened, and revealTop stays set until the next deal.
    if (x->player == 1 && x->open) revealTop = true;
  } else if (const auto* x = std::get_if<ev::Buttons>(&event)) {
    // humanMoves is set only while the buttons are enabled with the ITake or Pass caption.
    humanMoves = x->enabled && (x->caption == core::ActionCaption::ITake ||
                                x->caption == core::ActionCaption::Pass);
  } else if (const auto* x = std::get_if<ev::Speech>(&event)) {
    speaking = x->on;
  } else if (std::holds_alternative<ev::TableCleared>(event)) {
    cleared = true;
  } else if (const auto* x = std::get_if<ev::Summary>(&event)) {
    summary = true;
    preliminary = x->preliminary;
    result = x->result;
  }
}

// kKeepField leaves a field as it is, kClearField empties it, and any other value is shown. A seat
// outside 1..2 is ignored, and a star outside kStarBlack..kStarClear leaves the star unchanged.
void TableScene::DrawPanel(int seat, int star, bool redraw, int right, int left, int total) {
  if (seat < 1 || seat > 2) return;
  PanelFields& f = panels[static_cast<std::size_t>(seat - 1)];
  // The fields and the star return to their PanelFields defaults before the writes below.
  if (redraw) f = PanelFields{};
  const auto write = [](std::optional<int>& field, int value) {
    if (value == PanelFields::kKeepField) return;
    field = value == PanelFields::kClearField ? std::nullopt : std::optional<int>(value);
  };
  write(f.total, total);
  write(f.left, left);
  write(f.right, right);
  if (star >= PanelFields::kStarBlack && star <= PanelFields::kStarClear) f.star = star;
}

void TableScene::showScore(const core::ev::RedrawScore& score) {
  // The game total; this deal's penalty on the left and its bonuses on the right, shown
  // only when there is something to show.
  DrawPanel(score.player, PanelFields::kStarKeep, false,
            score.bonus != 0 ? score.bonus : PanelFields::kClearField,
            score.penalty != 0 ? score.penalty : PanelFields::kClearField, score.total);
}

// Fills the first empty line. Once all kLines are used, every line moves up one, the oldest is
// dropped and the new one goes last.
void MessageLines::add(int colourIndex, const QString& line) {
  for (int i = 0; i < kLines; ++i) {
    if (text[static_cast<std::size_t>(i)].isEmpty()) {
      text[static_cast<std::size_t>(i)] = line;
      colour[static_cast<std::size_t>(i)] = colourIndex;
      return;
    }
  }
  for (int i = 1; i < kLines; ++i) {
    text[static_cast<std::size_t>(i - 1)] = text[static_cast<std::size_t>(i)];
    colour[static_cast<std::size_t>(i - 1)] = colour[static_cast<std::size_t>(i)];
  }
  text[kLines - 1] = line;
  colour[kLines - 1] = colourIndex;
}

TableView::TableView(QWidget* parent) : QWidget(parent) {
  // Tracking lets mouseMoveEvent update the cursor without a pressed button. The opaque attribute
  // fits because paintEvent covers the whole rect before anything else.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  counter_ = new QWidget(this);
  // A child widget that setGeometryModel() places over the counter rectangle.
  counter_->setObjectName(QStringLiteral("ImageKon"));
}

QFont TableView::roleFont(const FontRole& role, int designHeight) const {
  QFont f(QString::fromStdString(role.family));
  f.setBold(true);
  // Every role font is bold. The design height is scaled by s, then by the role's percentage: 30
  // at s 1.3 is 39, and 80 percent of that rounds to 31. The size never drops below 1 pixel.
  f.setPixelSize(std::max(1, FontSize(geometry_.ScaleSize(designHeight), role.percentage)));
  return f;
}

void TableView::setGeometryModel(const Geometry& g) {
  geometry_ = g;
  // The layout must follow each geometry change, and the counter widget moves with it.
  layout_ = TableLayout::of(g);
  const Rect& c = layout_.counter;
  counter_->setGeometry(c.left, c.top, c.width, c.height);
  update();
}

std::array<int, 36> TableView::fan(int seat) const {
  const auto& h = scene_.hands[static_cast<std::size_t>(seat - 1)];
  // Positions are relative to the hand's left edge, so callers add r.left.
  return FanHand(0, layout_.hand[static_cast<std::size_t>(seat - 1)].width,
                 static_cast<int>(h.size()), geometry_.cardWidth());
}

int TableView::cardUnder(int seat, QPoint p) const {
  const Rect& r = layout_.hand[static_cast<std::size_t>(seat - 1)];
  // Points outside the hand's rectangle hit no card.
  if (!r.contains(p.x(), p.y())) return 0;
  return CardAt(fan(seat),
                static_cast<int>(scene_.hands[static_cast<std::size_t>(seat - 1)].size()),
                p.x() - r.left, geometry_.cardWidth());
}

QPoint TableView::flightStart(const core::ev::Flight& f) const {
  const Rect& h1 = layout_.hand[0];
  const Rect& h2 = layout_.hand[1];
  const Rect& t = layout_.table;
  const int cw = geometry_.cardWidth();
  switch (f.from) {
    // A card from seat 1's hand starts centred on that hand.
    case core::Place::Hand1: return {h1.left + roundEven(h1.width / 2.0 - cw / 2.0), h1.top};
    case core::Place::Hand2: {
      // The card's place in the fan it left: the scene already lost it, so fan one more.
      const int count = static_cast<int>(scene_.hands[1].size()) + 1;
      const auto pos = FanHand(0, h2.width, count, cw);
      // Example: a hand left with 5 cards is fanned as 6, and slot 3 starts at the third of those
      // 6 positions. The slot is clamped into 1..6.
      const int slot = std::clamp(static_cast<int>(f.slot), 1, count);
      return {h2.left + pos[static_cast<std::size_t>(slot - 1)], h2.top};
    }
    case core::Place::Stock:
      // The start is 8 pixels higher when the card flies to seat 1's hand.
      return {t.left + layout_.stockX, t.top + layout_.base - (f.to == core::Place::Hand1 ? 8 : 0)};
    case core::Place::Pile: return {t.left + layout_.pileX, t.top + layout_.base};
  }
  return {};
}

QPoint TableView::flightEnd(const core::ev::Flight& f) const {
  const Rect& h1 = layout_.hand[0];
  const Rect& h2 = layout_.hand[1];
  const Rect& t = layout_.table;
  switch (f.to) {
    case core::Place::Hand1:
      return {h1.left + roundEven(h1.width / 2.0 - geometry_.cardWidth() / 2.0), h1.top};
    // A card for seat 2 lands 30 pixels in from the hand's left edge.
    case core::Place::Hand2: return {h2.left + 30, h2.top};
    case core::Place::Pile:
      // A card from seat 1's hand lands 8 pixels above the pile's base.
      return {t.left + layout_.pileX,
              t.top + layout_.base - (f.from == core::Place::Hand1 ? 8 : 0)};
    case core::Place::Stock: return {t.left + layout_.stockX, t.top + layout_.base};
  }
  return {};
}

const QImage& TableView::cardPicture(Card c) const {
  static const QImage kNone;
  // With no card pictures set, a static null image is returned.
  if (!pictures_) return kNone;
  // The empty card stands for a face-down card and shows the back.
  return c.isEmpty() ? pictures_->back() : pictures_->face(c);
}

void TableView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The background picture is stretched to the widget, and without one a plain green fills it.
  if (!background_.isNull())
    p.drawImage(rect(), background_);
  else
    p.fillRect(rect(), QColor(20, 90, 45));
  // Once the table is cleared, the cards go, but plates, panels and the counter stay.
  if (game_ && !scene_.cleared) {
    // Pile and stock.
    const Rect& t = layout_.table;
    // Each stock layer is drawn 3 pixels above the one before.
    for (int k = 0; k < core::Game::stockLayers(scene_.stockCount); ++k)
      drawCard(p, QPoint(t.left + layout_.stockX, t.top + layout_.base - 3 * k), pictures_->back());
    // The face-up card rises with pileOffset as the pile grows, 2 pixels for every four cards.
    if (scene_.pileCount > 0 && !scene_.faceUp.isEmpty())
      drawCard(p,
               QPoint(t.left + layout_.pileX, t.top + layout_.base - pileOffset(scene_.pileCount)),
               pictures_->face(scene_.faceUp));
    drawHand(p, 1);
    drawHand(p, 2);
  }
  if (game_) {
    drawPlate(p, 1);
    drawPlate(p, 2);
    drawPanel(p, 1);
    drawPanel(p, 2);
    drawCounter(p);
    if (showMessages_) drawMessages(p);
  }
  if (scene_.summary) {
    QFont f = roleFont(fonts_.decor, 26);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(0, 255, 255));
    const Rect& t = layout_.table;
    // Positive values get a plus sign: 12 shows as "+12", while -5 and 0 show as they are.
    auto sign = [](std::int32_t v) {
      return v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v);
    };
    p.drawText(QRect(t.left - 100, t.top + t.height / 4, t.width + 200, t.height / 4),
               Qt::AlignCenter, texts_.preliminary + " " + sign(scene_.preliminary));
    p.drawText(QRect(t.left - 100, t.top + t.height / 2, t.width + 200, t.height / 4),
               Qt::AlignCenter, texts_.result + " " + sign(scene_.result));
  }
  // The flying card is painted last, above everything else.
  if (!sprite_.isNull()) drawCard(p, spriteAt_, sprite_);
}

void TableView::drawHand(QPainter& p, int seat) const {
  const Rect& r = layout_.hand[static_cast<std::size_t>(seat - 1)];
  const auto& h = scene_.hands[static_cast<std::size_t>(seat - 1)];
  const auto pos = fan(seat);
  // Seat 2's cards always show their faces; seat 1's do so only after its hand was opened.
  const bool faceUp = seat == 2 || scene_.revealTop;
  for (std::size_t i = 0; i < h.size() && i < 36; ++i) {
    const QImage& img = faceUp ? pictures_->face(h[i]) : pictures_->back();
    drawCard(p, QPoint(r.left + pos[i], r.top), img);
  }
}

void TableView::drawCard(QPainter& p, QPoint at, const QImage& picture) const {
  p.drawImage(at, picture);
  // Only the small card class gets an outline. Medium and big pictures are drawn as they are.
  if (geometry_.cardClass() != 1) return;
  // The outline of a small card: four lines that stop short of the corners, and one
  // pixel inside each corner, so that the corners look rounded.
  const int x = at.x(), y = at.y();
  const int w = geometry_.cardWidth(), h = geometry_.cardHeight();
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::black);
  // With w 71, the top edge runs from x+2 to x+68.
  p.drawLine(x + 2, y, x + w - 3, y);
  p.drawLine(x + 2, y + h - 1, x + w - 3, y + h - 1);
  p.drawLine(x, y + 2, x, y + h - 3);
  p.drawLine(x + w - 1, y + 2, x + w - 1, y + h - 3);
  p.drawPoint(x + 1, y + 1);
  p.drawPoint(x + w - 2, y + 1);
  p.drawPoint(x + 1, y + h - 2);
  p.drawPoint(x + w - 2, y + h - 2);
  p.restore();
}

bool TableView::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(e);
    const Rect& c = layout_.counter;
    // Only the counter frame has a hint, and elsewhere any tooltip is hidden.
    if (game_ && !texts_.gameHint.isEmpty() && c.contains(help->pos().x(), help->pos().y()))
      QToolTip::showText(help->globalPos(), texts_.gameHint, this);
    else
      QToolTip::hideText();
    // Returning true keeps QWidget from handling the tooltip event as well.
    return true;
  }
  return QWidget::event(e);
}

void TableView::drawPlate(QPainter& p, int seat) const {
  const Rect& r = layout_.plate[static_cast<std::size_t>(seat - 1)];
  // Only seat 2's plate switches to the message look while speaking.
  const bool speaking = seat == 2 && scene_.speaking;
  const QRect area(r.left, r.top, r.width, r.height);
  const QImage& plate = speaking ? decor_.plateMessage : decor_.plateName;
  if (!plate.isNull()) {
    p.drawImage(area, plate);
  } else {
    QPainterPath path;
    // The fallback plate is a pill whose corner radius is half its height.
    path.addRoundedRect(QRectF(area), r.height / 2.0, r.height / 2.0);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, speaking ? QColor(40, 70, 190, 220) : QColor(190, 150, 20, 220));
  }
  // The text in bold white, a size smaller while it is too wide for the plate.
  const QString text = speaking ? texts_.oneMoment : texts_.names[seat - 1].trimmed();
  QFont f;
  // If even 14 is too wide, the text is drawn at 14 anyway.
  for (int size : {18, 16, 14}) {
    f = roleFont(fonts_.serif, size);
    if (QFontMetrics(f).horizontalAdvance(text) <= geometry_.ScaleSize(150)) break;
  }
  p.setFont(f);
  p.setPen(QColor(255, 255, 255));
  p.drawText(area, Qt::AlignCenter, text);
}

QPoint starPlace(const Geometry& g) {
  // The star keeps its picture's size (small below size factor 2, big from 2 on), so its
  // corner moves with the panel's stretch differently on either side of factor 2.
  const double s = g.s();
  // Examples: s 1.3 gives (159-12, 84-13) = (147, 71), s 2.0 gives (220, 104), and s 2.16 gives
  // (264-25, 140-25) = (239, 115).
  if (s == 1.0) return {110, 52};
  if (s < 2.0) return {g.ScaleSize(122) - 12, g.ScaleSize(65) - 13};
  if (s == 2.0) return {g.ScaleSize(110), g.ScaleSize(52)};
  return {g.ScaleSize(122) - 25, g.ScaleSize(65) - 25};
}

void TableView::drawPanel(QPainter& p, int seat) const {
  const Rect& r = layout_.panel[static_cast<std::size_t>(seat - 1)];
  const QRect area(r.left, r.top, r.width, r.height);
  if (!decor_.panel.isNull()) {
    p.drawImage(area, decor_.panel);
  } else {
    QPainterPath path;
    path.addRoundedRect(QRectF(area), 8, 8);
    p.fillPath(path, QColor(0, 0, 0, 110));
  }
  const PanelFields& f = scene_.panels[static_cast<std::size_t>(seat - 1)];
  const auto S = [this](int v) { return geometry_.ScaleSize(v); };
  // The game total in magenta across the top of the panel.
  p.setFont(roleFont(fonts_.decor, 30));
  p.setPen(QColor(255, 0, 255));
  // Only set fields are drawn, so an emptied field leaves its place blank.
  if (f.total)
    p.drawText(QRect(r.left, r.top + S(10), S(155), S(40)), Qt::AlignCenter,
               QString::number(*f.total));
  // The left counter in blue, the right one in navy.
  p.setFont(roleFont(fonts_.decor, 24));
  if (f.left) {
    p.setPen(QColor(0, 0, 255));
    p.drawText(QRect(r.left + S(15), r.top + S(50), S(35), S(31)), Qt::AlignCenter,
               QString::number(*f.left));
  }
  if (f.right) {
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(r.left + S(55), r.top + S(50), S(45), S(31)), Qt::AlignCenter,
               QString::number(*f.right));
  }
  if (f.star == PanelFields::kStarBlack || f.star == PanelFields::kStarRed) {
    const bool black = f.star == PanelFields::kStarBlack;
    const QImage& star = black ? decor_.starBlack : decor_.starRed;
    const QPoint at = QPoint(r.left, r.top) + starPlace(geometry_);
    if (!star.isNull())
      p.drawImage(at, star);
    else {
      // Without star pictures, a star sign is drawn to the right of the right counter, in black or
      // red.
      const QRect place(r.left + S(105), r.top + S(50), S(35), S(31));
      p.setPen(black ? QColor(20, 20, 20) : QColor(220, 0, 0));
      p.drawText(place, Qt::AlignCenter, QStringLiteral("\u2605"));
    }
  }
  // The player's name under the panel.
  p.setFont(roleFont(fonts_.serif, 14));
  p.setPen(QColor(255, 230, 120));
  p.drawText(QRect(r.left, r.bottom() + S(2), r.width, S(18)), Qt::AlignCenter,
             texts_.names[seat - 1].trimmed());
}

void TableView::drawCounter(QPainter& p) const {
  const Rect& r = layout_.counter;
  const auto S = [this](int v) { return geometry_.ScaleSize(v); };
  if (!decor_.frame.isNull()) p.drawImage(QRect(r.left, r.top, r.width, r.height), decor_.frame);
  // A line of the frame, a size smaller at a time while its words are wider than the frame's
  // inside (the longest words of some languages need about half the usual size).
  const auto fit = [&](const QString& text) {
    // Sizes run from 24 down to 8, and a line still too wide at 8 is drawn at 8.
    for (int size = 24; size >= 8; --size) {
      p.setFont(roleFont(fonts_.decor, size));
      if (p.fontMetrics().horizontalAdvance(text) <= r.width - S(16)) break;
    }
  };
  // The round shows the scene's deal number, not the live game's.
  const QString round = texts_.round + " " + QString::number(scene_.dealNumber);
  fit(round);
  p.setPen(QColor(0, 0, 255));
  p.drawText(QRect(r.left, r.top + S(8), r.width, S(28)), Qt::AlignCenter, round);
  // Without an order, only the round line shows.
  if (scene_.orderedSuit == core::kNoSuit) return;
  p.setPen(QColor(0, 160, 0));
  fit(texts_.order);
  p.drawText(QRect(r.left, r.top + S(42), r.width, S(28)), Qt::AlignCenter, texts_.order);
  // A value that is not a suit still shows the order line, just without a sign.
  if (!core::isSuit(scene_.orderedSuit)) return;
  const bool red =
      scene_.orderedSuit == core::Suit::Hearts || scene_.orderedSuit == core::Suit::Diamonds;
  p.setFont(roleFont(fonts_.decor, 44));
  p.setPen(red ? QColor(220, 30, 30) : QColor(40, 80, 230));
  p.drawText(QRect(r.left, r.top + S(76), r.width, S(60)), Qt::AlignCenter,
             suitSign(scene_.orderedSuit));
}

void TableView::drawMessages(QPainter& p) const {
  const Rect& r = layout_.memo;
  const QRect area(r.left, r.top, r.width, r.height);
  if (!decor_.memoFrame.isNull())
    p.drawImage(area, decor_.memoFrame);
  else
    p.fillRect(area, QColor(250, 245, 225));
  // A message's colour index 1..4 selects entry index - 1.
  static const QColor kColours[] = {QColor(128, 0, 0), QColor(0, 0, 128), QColor(0, 128, 0),
                                    QColor(128, 128, 0)};
  p.setFont(roleFont(fonts_.serif, 14));
  // The lines share the memo's height evenly, and integer division leaves any remainder at the
  // bottom.
  const int lineHeight = r.height / MessageLines::kLines;
  for (int i = 0; i < MessageLines::kLines; ++i) {
    const int c = messages_.colour[static_cast<std::size_t>(i)];
    // Empty lines and colour indices outside 1..4 are skipped.
    if (messages_.text[static_cast<std::size_t>(i)].isEmpty() || c < 1 || c > 4) continue;
    p.setPen(kColours[c - 1]);
    p.drawText(QRect(r.left + geometry_.ScaleSize(6), r.top + i * lineHeight,
                     r.width - geometry_.ScaleSize(12), lineHeight),
               Qt::AlignLeft | Qt::AlignVCenter, messages_.text[static_cast<std::size_t>(i)]);
  }
}

void TableView::mouseReleaseEvent(QMouseEvent* e) {
  if (!game_) {
    e->ignore();  // no game on the table: the window handles the click (the intro)
    return;
  }
  const QPoint pt = e->position().toPoint();
  const Rect& t = layout_.table;
  // The pile's hit box is the face-up card as drawn, raised by pileOffset.
  const QRect pile(t.left + layout_.pileX, t.top + layout_.base - pileOffset(scene_.pileCount),
                   geometry_.cardWidth(), geometry_.cardHeight());
  // A pile click is handled before the hands and ends the handling.
  if (pile.contains(pt)) {
    Q_EMIT faceUpClicked(e->button());
    return;
  }
  // Slots are 1-based, and 0 means no card under the pointer.
  if (const int slot = cardUnder(2, pt); slot > 0) Q_EMIT cardClicked(slot, e->button());
  // Seat 1's hand reacts to clicks only once it is open.
  if (scene_.revealTop)
    if (const int slot = cardUnder(1, pt); slot > 0) Q_EMIT opponentCardClicked(slot, e->button());
}

void TableView::contextMenuEvent(QContextMenuEvent* e) {
  // Over the hands and the pile a right click names a card: no window menu there.
  const QPoint pt = e->pos();
  const bool overCards =
      game_ && (layout_.hand[0].contains(pt.x(), pt.y()) ||
                layout_.hand[1].contains(pt.x(), pt.y()) || layout_.table.contains(pt.x(), pt.y()));
  // Accepting stops the event here; ignoring passes it to the parent for the window menu.
  if (overCards)
    e->accept();
  else
    e->ignore();
}

void TableView::mouseMoveEvent(QMouseEvent* e) {
  const int slot = cardUnder(2, e->position().toPoint());
  bool playable = false;
  // The table as shown decides, not the game, which may be moves ahead of the pictures.
  if (game_ && slot > 0 && static_cast<std::size_t>(slot) <= scene_.hands[1].size())
    playable = scene_.playable(scene_.hands[1][static_cast<std::size_t>(slot - 1)]);
  // cursorHook, when set, replaces the default pointing-hand and arrow cursors.
  if (cursorHook)
    cursorHook(this, playable);
  else
    setCursor(playable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

}  // namespace vantorn::table
