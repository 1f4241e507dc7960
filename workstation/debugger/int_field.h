#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace workstation::debugger {

// One integer member of a settings record under its INI key, whatever the
// member's width: the settings tables read, write and assign through it.
template <typename Record>
struct IntField {
  std::string_view key;
  std::int64_t (*get)(const Record&);
  void (*set)(Record&, std::int64_t);
};

template <typename Pointer>
struct MemberTraits;
template <typename Record, typename Value>
struct MemberTraits<Value Record::*> {
  using RecordType = Record;
  using ValueType = Value;
};

// The field of `Member` under `key`; a value is cut to the member's width
// on the way in, as the page's variables cut what their controls give.
template <auto Member>
constexpr IntField<typename MemberTraits<decltype(Member)>::RecordType> Field(std::string_view key) {
  using Traits = MemberTraits<decltype(Member)>;
  using Record = typename Traits::RecordType;
  return {key, [](const Record& record) -> std::int64_t { return record.*Member; },
          [](Record& record, std::int64_t value) { record.*Member = static_cast<typename Traits::ValueType>(value); }};
}

}  // namespace workstation::debugger
