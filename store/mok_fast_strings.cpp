#include "store/mok_fast_strings.h"

#include <algorithm>
#include <stdexcept>

#include "store/mok_crc64.h"
#include "core/string_list.h"

namespace {

// Pool entry 1 holds the empty text; entry 0 is its twin that no slot refers to,
// so a slot value of 0 can mean "empty".
constexpr std::int32_t kEmptyTextEntry = 1;


}  // namespace

void TMokFastStrings::ThrowIndexError(int index) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

TMokFastStrings::TMokFastStrings() { Clear(); }

TMokFastStrings::~TMokFastStrings() = default;

void TMokFastStrings::Clear() {
  std::vector<std::int32_t>().swap(itemEntries_);
  std::vector<PoolEntry>().swap(pool_);
  slots_.Clear();
  pool_.push_back(PoolEntry{std::string(), 0});
  pool_.push_back(PoolEntry{std::string(), 0});
  slots_.Set(0, kEmptyTextEntry);
  uniformCount_ = 0;
  uniformText_.clear();
  uniform_ = true;
}

std::int32_t TMokFastStrings::Intern(const std::string& text) {
  const std::uint32_t hash = TextHash(text);
  const std::int32_t slot = slots_.Get(hash);
  if (slot != 0) {
    const PoolEntry& entry = pool_[static_cast<std::size_t>(slot)];
    if (entry.hash == hash && entry.text == text) return slot;
  }
  // The temporary copies `text` before the pool may move, so `text` may live in the pool.
  pool_.push_back(PoolEntry{text, hash});
  const auto entry = static_cast<std::int32_t>(pool_.size() - 1);
  slots_.Set(hash, entry);
  return entry;
}

void TMokFastStrings::LeaveUniformMode() {
  uniform_ = false;
  if (uniformCount_ > 0) itemEntries_.assign(static_cast<std::size_t>(uniformCount_), Intern(uniformText_));
  uniformCount_ = 0;
  uniformText_.clear();
}

int TMokFastStrings::Add(const std::string& text) {
  if (uniform_) {
    if (uniformCount_ == 0) uniformText_ = text;
    if (text == uniformText_) return uniformCount_++;
    LeaveUniformMode();
  }
  itemEntries_.push_back(Intern(text));
  return static_cast<int>(itemEntries_.size() - 1);
}

void TMokFastStrings::Put(int index, const std::string& text) {
  if (uniform_) {
    if (text == uniformText_) return;
    LeaveUniformMode();
  }
  CheckIndex(index);
  itemEntries_[static_cast<std::size_t>(index)] = Intern(text);
}

int TMokFastStrings::IndexOf(const std::string& text) const {
  if (uniform_) return uniformCount_ >= 1 && text == uniformText_ ? 0 : -1;
  const std::uint32_t hash = TextHash(text);
  std::int32_t entry = slots_.Get(hash);
  if (entry == 0) return -1;
  const PoolEntry& candidate = pool_[static_cast<std::size_t>(entry)];
  if (candidate.hash != hash || candidate.text != text) {
    // The slot went to another text: fall back to the platform's case-insensitive search.
    auto found = std::find_if(pool_.begin(), pool_.end(), [&](const PoolEntry& e) {
      return TStringList::CompareText(e.text, text) == 0;
    });
    if (found == pool_.end()) return -1;
    entry = static_cast<std::int32_t>(found - pool_.begin());
  }
  auto item = std::find(itemEntries_.begin(), itemEntries_.end(), entry);
  return item == itemEntries_.end() ? -1 : static_cast<int>(item - itemEntries_.begin());
}

void TMokFastStrings::Delete(int index) {
  if (uniform_) {
    // All items are alike, so the index only needs to name one; an empty list has none.
    if (uniformCount_ == 0) ThrowIndexError(index);
    --uniformCount_;
    return;
  }
  CheckIndex(index);
  itemEntries_.erase(itemEntries_.begin() + index);
}

void TMokFastStrings::DeleteMarked(const std::vector<bool>& remove) {
  const std::size_t checked = std::min(remove.size(), static_cast<std::size_t>(Count()));
  if (uniform_) {
    uniformCount_ -= static_cast<int>(std::count(remove.begin(), remove.begin() + checked, true));
    return;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < itemEntries_.size(); ++i)
    if (i >= checked || !remove[i]) itemEntries_[kept++] = itemEntries_[i];
  itemEntries_.resize(kept);
}

std::vector<bool> TMokFastStrings::ItemsEqualTo(const std::string& text) const {
  if (uniform_) return std::vector<bool>(static_cast<std::size_t>(uniformCount_), uniformText_ == text);
  // The same text may sit in several pool entries (after a slot was taken over).
  const std::uint32_t hash = TextHash(text);
  std::vector<bool> entryMatches(pool_.size());
  for (std::size_t p = 0; p < pool_.size(); ++p)
    entryMatches[p] = pool_[p].hash == hash && pool_[p].text == text;
  std::vector<bool> equal(itemEntries_.size());
  for (std::size_t i = 0; i < itemEntries_.size(); ++i)
    equal[i] = entryMatches[static_cast<std::size_t>(itemEntries_[i])];
  return equal;
}

int TMokFastStrings::EntryOf(int index) const {
  if (uniform_) ThrowIndexError(index);
  CheckIndex(index);
  return itemEntries_[static_cast<std::size_t>(index)];
}
