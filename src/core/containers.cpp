#include "core/containers.h"

namespace vantorn::core {

void Hand::clear() {
  slots_.fill(CardSlot{});
  count_ = 0;
  held_ = 0;
}

bool Hand::append(const CardSlot& s) {
  if (full() || s.isEmpty()) return false;
  slots_[static_cast<std::size_t>(count_)] = s;
  ++count_;
  held_ |= 1U << s.card.id();
  return true;
}

bool Hand::remove(int i) {
  if (i < 1 || i > count_) return false;
  // The slots after the count are empty already: only the held ones move up.
  for (int k = i; k < count_; ++k)
    slots_[static_cast<std::size_t>(k - 1)] = slots_[static_cast<std::size_t>(k)];
  slots_[static_cast<std::size_t>(count_ - 1)] = CardSlot{};
  --count_;
  // Rebuilt rather than cleared: a hand given the same card twice still holds the other.
  held_ = 0;
  for (int k = 0; k < count_; ++k) held_ |= 1U << slots_[static_cast<std::size_t>(k)].card.id();
  return true;
}

int Hand::find(Card c) const {
  // The slots after the count are empty: only an empty card can be found there.
  if (c.isEmpty()) return count_ < kSlots ? count_ + 1 : 0;
  if (!holds(c)) return 0;
  for (int i = 0; i < count_; ++i)
    if (slots_[static_cast<std::size_t>(i)].card == c) return i + 1;
  return 0;
}

void Hand::assign(const std::array<CardSlot, kSlots>& slots) {
  clear();
  for (const CardSlot& s : slots)
    if (!s.isEmpty()) append(s);
}

}  // namespace vantorn::core
