// Typed access to the plain records that the toolkit keeps in RecordLists.
// Records are copied in and out byte for byte (the list's storage makes no
// promise about alignment), so the types must be trivially copyable.
#pragma once

#include <cstdint>
#include <type_traits>

#include "containers/lists.h"

namespace velt::toolkit {

template <class T>
T readRecord(const containers::RecordList& list, uint16_t index) {
  static_assert(std::is_trivially_copyable_v<T>);
  T record{};
  if (list.recordSize(index) == sizeof(T)) list.getRecord(index, &record);
  return record;
}

template <class T>
void addTypedRecord(containers::RecordList& list, const T& record) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= 0xFFFF);
  list.addRecord(&record, static_cast<uint16_t>(sizeof(T)));
}

template <class T>
void writeRecord(containers::RecordList& list, uint16_t index, const T& record) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= 0xFFFF);
  list.replaceRecord(index, &record, static_cast<uint16_t>(sizeof(T)));
}

}  // namespace velt::toolkit
