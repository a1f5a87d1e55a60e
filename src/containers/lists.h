// Record lists: the singly linked lists that every subsystem keeps its
// collections in.  Positions are 1-based; every indexed access walks from the
// head.  Nodes and records live on the DOS heap, so a full heap ends the program
// with a heap overflow, never with a half-linked list.  `done` releases a list;
// the destructors do not touch the heap, which may be gone or new by then.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velt {

// The program's string: code page 866 text of at most 255 characters, used by
// every layer.
using Str = std::string;

}  // namespace velt

namespace velt::containers {

// Code page 866 lower-casing of the Latin and Cyrillic capitals (not Ё).
Str lowerCase866(std::string_view s);

struct ListNode {
  ListNode* next;
  void* item;
};

struct ListCursor {
  ListNode* node = nullptr;
};

// A chain of 32-bit items that the caller owns.
class PointerList {
 public:
  PointerList() = default;
  virtual ~PointerList();
  PointerList(const PointerList&) = delete;
  PointerList& operator=(const PointerList&) = delete;

  void init();
  virtual void done();  // frees every node (not the items); the list is empty and reusable
  virtual void* copyItem(void* item);
  virtual bool itemsEqual(void* a, void* b);

  void append(void* item);
  void* itemAt(uint16_t index) const;
  void setItemAt(uint16_t index, void* item);
  void removeNode(uint16_t index);
  uint16_t count() const;
  void startAt(uint16_t index, ListCursor& cursor) const;
  bool next(ListCursor& cursor, void*& item) const;

 protected:
  ListNode* nodeAt(uint16_t index) const;
  ListNode* head_ = nullptr;
};

// A list that owns copies of byte records, each with its 16-bit size.
class RecordList : public PointerList {
 public:
  ~RecordList() override;
  void done() override;
  void* copyItem(void* item) override;
  bool itemsEqual(void* a, void* b) override;

  void addRecord(const void* data, uint16_t size);
  void getRecord(uint16_t index, void* buffer) const;
  void replaceRecord(uint16_t index, const void* data, uint16_t size);
  void deleteRecord(uint16_t index);
  uint16_t recordSize(uint16_t index) const;
  // The record's data in place (null when absent); for typed records.
  void* recordData(uint16_t index) const;
};

// A list of strings compared without regard to letter case.
class StringList : public RecordList {
 public:
  bool itemsEqual(void* a, void* b) override;
  void addString(std::string_view s);
  Str stringAt(uint16_t index) const;
  bool nextString(ListCursor& cursor, Str& s) const;
};

// A length-prefixed string of at most 255 characters, for records that are
// copied byte for byte into a RecordList.
struct ShortStr {
  uint8_t len = 0;
  char data[255] = {};
  ShortStr() = default;
  ShortStr(std::string_view s) { assign(s); }  // NOLINT: implicit by design
  void assign(std::string_view s) {
    len = static_cast<uint8_t>(s.size() > 255 ? 255 : s.size());
    for (int i = 0; i < len; ++i) data[i] = s[i];
  }
  Str str() const { return Str(data, len); }
  std::string_view view() const { return std::string_view(data, len); }
};

}  // namespace velt::containers
