#pragma once
// How a SerializableDictionary is read and written: its stored form, two parallel lists
// {"m_Keys": [...], "m_Values": [...]}, described once. Include where a record holding a
// dictionary is described.
//
// A stored form that breaks its rules (lists of unequal length, a repeated key) is an
// error at the dictionary's path; the pairs before the fault are kept.
#include <string>
#include <vector>

#include "game/meta/purchases/SerializableDictionary.h"
#include "platform/serial/Serial.h"

namespace game {

template <class K, class V>
struct SerializableDictionaryStored {
  std::vector<K> m_Keys;
  std::vector<V> m_Values;
  static void Describe(platform::serial::Fields<SerializableDictionaryStored>& f) {
    f("m_Keys", &SerializableDictionaryStored::m_Keys);
    f("m_Values", &SerializableDictionaryStored::m_Values);
  }
};

}  // namespace game

template <class K, class V>
struct platform::serial::Converter<game::SerializableDictionary<K, V>> {
  using Dictionary = game::SerializableDictionary<K, V>;
  using Stored = game::SerializableDictionaryStored<K, V>;

  static void Write(const Dictionary& value, Json& out, WriteContext& context) {
    Stored stored;
    stored.m_Keys = value.Keys();
    stored.m_Values = value.Values();
    Converter<Stored>::Write(stored, out, context);
  }
  static void Read(const Json& in, Dictionary& value, ReadContext& context) {
    Stored stored;
    const std::size_t before = context.ErrorCount();
    Converter<Stored>::Read(in, stored, context);
    if (context.ErrorCount() != before) return;
    value.Clear();
    const std::size_t pairs = std::min(stored.m_Keys.size(), stored.m_Values.size());
    for (std::size_t i = 0; i < pairs; ++i) {
      if (value.ContainsKey(stored.m_Keys[i])) {
        context.Error("dictionary: key at m_Keys[" + std::to_string(i) + "] repeats an earlier key; " +
                      std::to_string(i) + " pairs loaded");
        return;
      }
      value.Add(stored.m_Keys[i], std::move(stored.m_Values[i]));
    }
    if (stored.m_Keys.size() != stored.m_Values.size())
      context.Error("dictionary: " + std::to_string(stored.m_Keys.size()) + " keys but " +
                    std::to_string(stored.m_Values.size()) + " values; " + std::to_string(pairs) + " pairs loaded");
  }
  static void Reset(Dictionary& value) { value.Clear(); }
};
