#pragma once
// A table from keywords to values, made once and then only read: open
// addressing in one flat array, at most half full. The look-ups by keyword
// that a project's reading, size count and checks ask for every value of
// every object read one or two slots next to each other instead of walking
// a list. The keywords are texts that outlive the table (the descriptions'
// own texts); the first value given for a keyword is the one kept.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

template <class Value>
class FlatKeywordMap {
 public:
  FlatKeywordMap() = default;

  // Adds the keyword with its value unless the table has it already.
  void Add(std::string_view key, const Value& value) {
    if (key.empty() || Find(key)) return;
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    Place(Slot{key, Hash(key), value});
    ++used_;
  }

  // The value of the keyword; null when it has none.
  const Value* Find(std::string_view key) const {
    if (slots_.empty() || key.empty()) return nullptr;
    const uint32_t h = Hash(key);
    const size_t mask = slots_.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.key.empty()) return nullptr;
      if (slot.hash == h && slot.key == key) return &slot.value;
    }
  }
  Value* Find(std::string_view key) {
    return const_cast<Value*>(static_cast<const FlatKeywordMap&>(*this).Find(key));
  }

  size_t size() const { return used_; }

 private:
  struct Slot {
    std::string_view key;  // empty: a free slot
    uint32_t hash = 0;
    Value value{};
  };

  // The first and last eight bytes and the length, mixed: no loop over
  // the characters (a keyword is asked for far more often than it is
  // long), and the probe compares the whole keyword anyway.
  static uint32_t Hash(std::string_view key) {
    uint64_t head = 0, tail = 0;
    const size_t n = key.size();
    const char* p = key.data();
    if (n >= 8) {
      std::memcpy(&head, p, 8);
      std::memcpy(&tail, p + n - 8, 8);
    } else if (n >= 4) {
      uint32_t first = 0, last = 0;
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + n - 4, 4);
      head = first | static_cast<uint64_t>(last) << 32;
    } else if (n > 0) {
      head = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
             static_cast<unsigned char>(p[n - 1]) << 16;
    }
    uint64_t h = (head ^ (tail * 0x9E3779B97F4A7C15ull) ^ n) * 0xFF51AFD7ED558CCDull;
    return static_cast<uint32_t>(h >> 32);
  }

  void Place(Slot slot) {
    const size_t mask = slots_.size() - 1;
    size_t i = slot.hash & mask;
    while (!slots_[i].key.empty()) i = (i + 1) & mask;
    slots_[i] = std::move(slot);
  }

  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(old.empty() ? 16 : old.size() * 2);
    for (Slot& slot : old)
      if (!slot.key.empty()) Place(std::move(slot));
  }

  std::vector<Slot> slots_;  // a power of two in size
  size_t used_ = 0;
};
