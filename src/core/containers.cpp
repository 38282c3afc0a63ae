/*
 * Resets and refills a Hand: rebuildHeld recomputes the held set from slots 1..count, and assign
 * appends only the non-empty given slots in order.
 */
#include "core/containers.h"

namespace vantorn::core {

void Hand::clear() {
  slots_.fill(CardSlot{});
  count_ = 0;
  held_ = 0;
  twice_ = false;
}

void Hand::rebuildHeld() {
  held_ = 0;
  for (int k = 0; k < count_; ++k) held_ |= 1U << slots_[static_cast<std::size_t>(k)].card.id();
}

void Hand::assign(const std::array<CardSlot, kSlots>& slots) {
  clear();
  for (const CardSlot& s : slots)
    if (!s.isEmpty()) append(s);
}

}  // namespace vantorn::core
