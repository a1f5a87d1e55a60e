// Record lists.  Nodes and records are blocks of the DOS heap; a record is one
// block holding its 16-bit size followed by the data.  Every allocation happens
// before anything is linked, so a heap overflow (which ends the program) never
// leaves a half-linked chain behind.
#include "containers/lists.h"

#include <cstring>

#include "platform/dos.h"

namespace velt::containers {

namespace dos = platform::dos;

Str lowerCase866(std::string_view s) {
  Str out(s);
  for (char& ch : out) {
    const auto c = static_cast<uint8_t>(ch);
    if (c >= 65 && c <= 90) {
      ch = static_cast<char>(c + 32);  // A..Z
    } else if (c >= 128 && c <= 143) {
      ch = static_cast<char>(c + 32);  // А..П
    } else if (c >= 144 && c <= 159) {
      ch = static_cast<char>(c + 80);  // Р..Я
    }
    // Ё (240) and everything else stay as they are.
  }
  return out;
}

// ---------------------------------------------------------------------------
// Records: [size: 16 bits][data: size bytes].

namespace {

uint16_t sizeOf(const void* record) {
  uint16_t size;
  std::memcpy(&size, record, sizeof size);
  return size;
}

uint8_t* dataOf(void* record) { return static_cast<uint8_t*>(record) + sizeof(uint16_t); }
const uint8_t* dataOf(const void* record) { return static_cast<const uint8_t*>(record) + sizeof(uint16_t); }

uint32_t blockBytes(uint16_t size) { return uint32_t{size} + sizeof(uint16_t); }

void* newRecord(const void* data, uint16_t size) {
  void* record = dos::getMem(blockBytes(size));
  std::memcpy(record, &size, sizeof size);
  if (size > 0) std::memcpy(dataOf(record), data, size);
  return record;
}

void freeRecord(void* record) {
  if (record != nullptr) dos::freeMem(record, blockBytes(sizeOf(record)));
}

}  // namespace

// ---------------------------------------------------------------------------
// PointerList

// The destructors leave the heap alone: `done` is what releases a list (every
// owner calls it), and a list may outlive the heap its blocks came from (a global
// destroyed at exit, or a list kept across a new power-on), where freeing them
// would hit blocks the heap no longer knows.
PointerList::~PointerList() = default;

void PointerList::init() { head_ = nullptr; }

void PointerList::done() {
  ListNode* node = head_;
  while (node != nullptr) {
    ListNode* following = node->next;
    dos::freeMem(node, sizeof(ListNode));
    node = following;
  }
  head_ = nullptr;
}

void* PointerList::copyItem(void* item) { return item; }

bool PointerList::itemsEqual(void* a, void* b) { return a == b; }

void PointerList::append(void* item) {
  auto* node = static_cast<ListNode*>(dos::getMem(sizeof(ListNode)));
  node->next = nullptr;
  node->item = item;
  if (head_ == nullptr) {
    head_ = node;
    return;
  }
  ListNode* tail = head_;
  while (tail->next != nullptr) tail = tail->next;
  tail->next = node;
}

ListNode* PointerList::nodeAt(uint16_t index) const {
  ListNode* node = head_;
  if (node == nullptr) return nullptr;
  uint16_t position = 1;
  while (node->next != nullptr && position < index) {
    node = node->next;
    ++position;
  }
  return position == index ? node : nullptr;
}

void* PointerList::itemAt(uint16_t index) const {
  ListNode* node = nodeAt(index);
  return node != nullptr ? node->item : nullptr;
}

void PointerList::setItemAt(uint16_t index, void* item) {
  if (ListNode* node = nodeAt(index)) node->item = item;
}

void PointerList::removeNode(uint16_t index) {
  if (head_ == nullptr || index == 0) return;
  if (index == 1) {
    ListNode* gone = head_;
    head_ = gone->next;
    dos::freeMem(gone, sizeof(ListNode));
    return;
  }
  ListNode* before = nodeAt(static_cast<uint16_t>(index - 1));
  if (before == nullptr || before->next == nullptr) return;
  ListNode* gone = before->next;
  before->next = gone->next;
  dos::freeMem(gone, sizeof(ListNode));
}

uint16_t PointerList::count() const {
  uint16_t n = 0;
  for (ListNode* node = head_; node != nullptr; node = node->next) ++n;
  return n;
}

void PointerList::startAt(uint16_t index, ListCursor& cursor) const {
  ListNode* node = head_;
  if (node != nullptr) {
    uint16_t position = 1;
    while (node->next != nullptr && position < index) {
      node = node->next;
      ++position;
    }
  }
  cursor.node = node;
}

bool PointerList::next(ListCursor& cursor, void*& item) const {
  if (cursor.node == nullptr) return false;
  item = cursor.node->item;
  cursor.node = cursor.node->next;
  return true;
}

// ---------------------------------------------------------------------------
// RecordList

RecordList::~RecordList() = default;

void RecordList::done() {
  ListCursor cursor;
  startAt(1, cursor);
  void* record = nullptr;
  while (next(cursor, record)) freeRecord(record);
  PointerList::done();
}

void* RecordList::copyItem(void* item) { return newRecord(dataOf(item), sizeOf(item)); }

bool RecordList::itemsEqual(void* a, void* b) {
  const uint16_t size = sizeOf(a);
  return size == sizeOf(b) && std::memcmp(dataOf(a), dataOf(b), size) == 0;
}

void RecordList::addRecord(const void* data, uint16_t size) { append(newRecord(data, size)); }

void RecordList::getRecord(uint16_t index, void* buffer) const {
  const void* record = itemAt(index);
  if (record != nullptr && sizeOf(record) > 0) std::memcpy(buffer, dataOf(record), sizeOf(record));
}

void RecordList::replaceRecord(uint16_t index, const void* data, uint16_t size) {
  ListNode* node = nodeAt(index);
  if (node == nullptr) return;
  // The old record goes first, so that its room is free for the new copy; the
  // node holds no freed block while the new one is being allocated.
  freeRecord(node->item);
  node->item = nullptr;
  node->item = newRecord(data, size);
}

void RecordList::deleteRecord(uint16_t index) {
  void* record = itemAt(index);
  if (record == nullptr) return;
  freeRecord(record);
  removeNode(index);
}

uint16_t RecordList::recordSize(uint16_t index) const {
  const void* record = itemAt(index);
  return record != nullptr ? sizeOf(record) : 0;
}

void* RecordList::recordData(uint16_t index) const {
  void* record = itemAt(index);
  return record != nullptr ? dataOf(record) : nullptr;
}

// ---------------------------------------------------------------------------
// StringList

namespace {

Str stringOf(const void* record) {
  if (record == nullptr) return {};
  const uint16_t size = sizeOf(record);
  // A string holds at most 255 characters; a longer record is cut there.
  return Str(reinterpret_cast<const char*>(dataOf(record)), size > 255 ? 255 : size);
}

}  // namespace

bool StringList::itemsEqual(void* a, void* b) {
  if (sizeOf(a) != sizeOf(b)) return false;
  return lowerCase866(stringOf(a)) == lowerCase866(stringOf(b));
}

void StringList::addString(std::string_view s) {
  const std::string_view text = s.substr(0, 255);
  addRecord(text.data(), static_cast<uint16_t>(text.size()));
}

Str StringList::stringAt(uint16_t index) const { return stringOf(itemAt(index)); }

bool StringList::nextString(ListCursor& cursor, Str& s) const {
  void* record = nullptr;
  if (!next(cursor, record)) return false;
  s = stringOf(record);
  return true;
}

}  // namespace velt::containers
