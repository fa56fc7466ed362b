#include "engine/resources/json_value.hpp"

#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/keyed_hash.hpp"

namespace eng {

namespace dom = simdjson::dom;

namespace {

template <class T>
T load(const json_detail::Handle& h) {
  static_assert(sizeof(T) <= sizeof(json_detail::Handle), "simdjson handle grew; enlarge Handle");
  static_assert(alignof(T) <= alignof(json_detail::Handle));
  static_assert(std::is_trivially_copyable_v<T>);
  alignas(T) unsigned char buf[sizeof(T)];
  std::memcpy(buf, h.bytes, sizeof(T));
  return *std::launder(reinterpret_cast<T*>(buf));
}

template <class T>
void store(json_detail::Handle& h, const T& value) {
  static_assert(sizeof(T) <= sizeof(json_detail::Handle), "simdjson handle grew; enlarge Handle");
  static_assert(std::is_trivially_copyable_v<T>);
  std::memset(h.bytes, 0, sizeof(h.bytes));
  std::memcpy(h.bytes, static_cast<const void*>(&value), sizeof(T));
}

JsonValue makeValue(const dom::element& el, uint32_t gen);

// Every parse gets its own number; 0 is never handed out. The top bit marks
// a parse that holds numbers of any size.
constexpr uint32_t kBigNumbersBit = 0x80000000u;
std::atomic<uint32_t> gParseCount{0};
uint32_t nextGeneration() {
  for (;;) {
    const uint32_t g = (gParseCount.fetch_add(1, std::memory_order_relaxed) + 1) & ~kBigNumbersBit;
    if (g) return g;
  }
}

// A number too big for the parser stands in its document as a string: this
// prefix, then the number as written. The prefix is drawn per process, so no
// text can hold a string that reads as one.
const std::string& bigNumberPrefix() {
  static const std::string prefix = [] {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string p = "\x01";
    uint64_t secret = keyedHash("big number");
    for (int i = 0; i < 16; ++i, secret >>= 4) p += kHex[secret & 15];
    return p + ":";
  }();
  return prefix;
}

bool isBigNumber(std::string_view text) {
  const std::string& prefix = bigNumberPrefix();
  return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The length of the JSON number at the start of `s`, or 0 when none is.
size_t numberLength(std::string_view s) {
  size_t i = 0;
  const auto digits = [&] {
    const size_t from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - from;
  };
  if (i < s.size() && s[i] == '-') ++i;
  if (i < s.size() && s[i] == '0') {
    ++i;
  } else if (digits() == 0) {
    return 0;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (digits() == 0) return 0;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) return 0;
  }
  // A number runs on to a delimiter; "01" or "1x" are malformed, left to the
  // parser to refuse.
  if (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.' || s[i] == 'e' || s[i] == 'E' ||
                       s[i] == '-' || s[i] == '+'))
    return 0;
  return i;
}

// Whether the compact form gives `number` back as written: a plain integer
// of at most 18 digits always does; anything else (a sign on zero, a
// fraction, an exponent, a longer integer) is asked of the parser.
bool keptAsWritten(dom::parser& single, std::string_view number) {
  const size_t sign = number.front() == '-';
  const std::string_view digits = number.substr(sign);
  if (digits.size() <= 18 && (digits[0] != '0' || (digits.size() == 1 && !sign)) &&
      digits.find_first_not_of("0123456789") == std::string_view::npos)
    return true;
  dom::element el;
  return !single.parse(number.data(), number.size(), true).get(el) && simdjson::minify(el) == number;
}

// The text with every number that would not come back as written (too big
// for the parser, or another form of its value: -0, 1e-400, 1.50) written as
// a marked string instead; nothing when there was none.
std::optional<std::string> bigNumbersMarked(std::string_view text) {
  dom::parser single;
  std::string out;
  bool any = false;
  size_t copied = 0;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      // To the closing quote: the next quote not escaped (an odd run of
      // backslashes before it escapes it).
      for (++i;;) {
        const void* quote = std::memchr(text.data() + i, '"', text.size() - i);
        if (!quote) return std::nullopt;  // unterminated: the parser refuses it
        size_t at = static_cast<size_t>(static_cast<const char*>(quote) - text.data());
        size_t backslashes = 0;
        while (at - backslashes > i && text[at - backslashes - 1] == '\\') ++backslashes;
        i = at + 1;
        if (backslashes % 2 == 0) break;
      }
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) {
      ++i;
      continue;
    }
    const size_t length = numberLength(text.substr(i));
    if (length == 0) {
      ++i;
      continue;
    }
    const std::string_view number = text.substr(i, length);
    if (!keptAsWritten(single, number)) {
      out.append(text.data() + copied, i - copied);
      out += "\"\\u0001";
      out.append(bigNumberPrefix(), 1);
      out += number;
      out += '"';
      copied = i + length;
      any = true;
    }
    i += length;
  }
  if (!any) return std::nullopt;
  out.append(text.data() + copied, text.size() - copied);
  return out;
}

}  // namespace

// The one place that turns simdjson handles into JsonValues and back.
namespace {
[[gnu::always_inline]] inline int64_t int64Of(const dom::element& el) {
  int64_t v = 0;
  if (el.get_int64().get(v)) return 0;
  return v;
}

}  // namespace

struct JsonValueAccess {
  // A number kept as written: what the parser makes of it where it can
  // (-0 is the integer 0, 1.50 the real 1.5), BigNumber where it cannot.
  static JsonKind markedKind(const dom::element& marked, JsonValue& v) {
    static thread_local dom::parser single;
    const std::string_view number = std::string_view(marked).substr(bigNumberPrefix().size());
    dom::element el;
    if (single.parse(number.data(), number.size(), true).get(el)) return JsonKind::BigNumber;
    const JsonValue parsed = make(el, 0);
    v.number_ = parsed.number_;
    return parsed.kind();
  }

  static JsonValue make(const dom::element& el, uint32_t gen) {
    JsonValue v;
    store(v.el_, el);
    JsonKind kind = JsonKind::Null;
    switch (el.type()) {
      case dom::element_type::ARRAY:
        kind = JsonKind::Array;
        break;
      case dom::element_type::OBJECT:
        kind = JsonKind::Object;
        break;
      case dom::element_type::INT64: {
        int64_t i = int64Of(el);
        v.number_.i = i;
        kind = (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                   ? JsonKind::Int32
                   : JsonKind::Int64;
        break;
      }
      case dom::element_type::UINT64: {
        uint64_t u = 0;
        if (!el.get_uint64().get(u)) v.number_.u = u;
        kind = JsonKind::UInt64;
        break;
      }
      case dom::element_type::DOUBLE: {
        double d = 0;
        if (!el.get_double().get(d)) v.number_.d = d;
        kind = JsonKind::Real;
        break;
      }
      case dom::element_type::STRING:
        kind = (gen & kBigNumbersBit) && isBigNumber(std::string_view(el)) ? markedKind(el, v)
                                                                           : JsonKind::String;
        break;
      case dom::element_type::BOOL:
        kind = JsonKind::Bool;
        break;
      case dom::element_type::NULL_VALUE:
        kind = JsonKind::Null;
        break;
    }
    v.meta_ = uint64_t{static_cast<uint8_t>(kind)} | (uint64_t{1} << 8) | (uint64_t{gen} << 32);
    return v;
  }
  static dom::element get(const JsonValue& v) { return load<dom::element>(v.el_); }
  static std::optional<JsonValue> findSlow(const JsonValue& v, std::string_view key);
};

namespace {
JsonValue makeValue(const dom::element& el, uint32_t gen) { return JsonValueAccess::make(el, gen); }

// Readers look up many keys of one object, usually in the order the rows are
// written, and then move on to the next row of the same shape. Walking the
// members for every key costs O(k^2) a row, so find() indexes an object's
// members in one pass, keeps the last few objects indexed per thread, and
// tries each key first at the position it had in the previous row.
struct IndexedMember {
  std::string_view key;
  dom::element value;
  uint64_t head;  // length and first bytes: a cheap inequality test
};

uint64_t keyHead(std::string_view key) {
  if (key.empty()) return 0;
  auto front = static_cast<unsigned char>(key.front());
  auto back = static_cast<unsigned char>(key.back());
  return (uint64_t{front} << 40) | (uint64_t{back} << 32) | key.size();
}

bool sameHandle(const json_detail::Handle& a, const json_detail::Handle& b) {
  uint64_t a0, a1, b0, b1;
  std::memcpy(&a0, a.bytes, 8);
  std::memcpy(&a1, a.bytes + 8, 8);
  std::memcpy(&b0, b.bytes, 8);
  std::memcpy(&b1, b.bytes + 8, 8);
  return a0 == b0 && a1 == b1;
}

// Keyed per process: the keys come from files anyone can write, and with a
// known hash they could all be made to land on one slot.
uint64_t keyHash(std::string_view key) { return keyedHash(key); }

thread_local uint64_t tSlotsProbed = 0;

struct ObjectIndex {
  json_detail::Handle object{};
  uint32_t gen = 0;  // 0: empty slot
  uint64_t lastUse = 0;
  bool hasDuplicates = false;
  std::vector<IndexedMember> members;
  // Objects of many members are also hashed (open addressing, member
  // position + 1, 0 free), so that neither the duplicate check nor a lookup
  // walks them: an object of n keys costs O(n), never O(n^2).
  std::vector<uint32_t> table;

  // The position of the first member named `key`, or members.size().
  size_t lookUp(std::string_view key, uint64_t hash) const {
    const size_t mask = table.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      ++tSlotsProbed;
      const uint32_t slot = table[i];
      if (slot == 0) return members.size();
      if (members[slot - 1].key == key) return slot - 1;
    }
  }
};

struct FindCache {
  static constexpr size_t kSlots = 4;
  static constexpr size_t kHints = 1024;
  static constexpr size_t kWalkedSize = 4;
  static constexpr size_t kHashedFrom = 64;
  ObjectIndex slots[kSlots];
  // Key position hints, by the address of the key's characters (readers pass
  // literals). Only a guess: a hit is always checked against the key.
  uint32_t hints[kHints] = {};
  uint64_t clock = 0;
  // The slot answered last: a row's keys are looked up one after another.
  ObjectIndex* last = &slots[0];
  // A large object is walked for its first few lookups (a reply read for a
  // key or two costs no more than its parse) and indexed once read further.
  static constexpr uint32_t kWalksBeforeIndex = 8;
  json_detail::Handle walked{};
  uint32_t walkedGen = 0;
  uint32_t walks = 0;

  bool indexed(const json_detail::Handle& h, uint32_t gen) const {
    for (const ObjectIndex& s : slots)
      if (s.gen == gen && sameHandle(s.object, h)) return true;
    return false;
  }
  // True while `h` is still to be walked rather than indexed.
  bool walkFirst(const json_detail::Handle& h, uint32_t gen) {
    if (indexed(h, gen)) return false;
    if (walkedGen != gen || !sameHandle(walked, h)) {
      walked = h;
      walkedGen = gen;
      walks = 0;
    }
    return ++walks <= kWalksBeforeIndex;
  }

  ObjectIndex& indexFor(const json_detail::Handle& h, uint32_t gen, const dom::element& el) {
    ++clock;
    if (last->gen == gen && sameHandle(last->object, h)) {
      last->lastUse = clock;
      return *last;
    }
    ObjectIndex* victim = &slots[0];
    for (ObjectIndex& s : slots) {
      if (s.gen == gen && sameHandle(s.object, h)) {
        s.lastUse = clock;
        last = &s;
        return s;
      }
      if (s.lastUse < victim->lastUse) victim = &s;
    }
    ObjectIndex& s = *victim;
    last = &s;
    s.object = h;
    s.gen = gen;
    s.lastUse = clock;
    s.members.clear();
    s.table.clear();
    s.hasDuplicates = false;
    const dom::object object(el);
    const size_t count = object.size();
    s.members.reserve(count);
    if (count > kHashedFrom) {
      size_t size = 16;
      while (size < 2 * count) size *= 2;
      s.table.assign(size, 0);
      const size_t mask = size - 1;
      for (dom::key_value_pair kv : object) {
        const uint64_t hash = keyHash(kv.key);
        size_t i = hash & mask;
        for (; ++tSlotsProbed, s.table[i] != 0; i = (i + 1) & mask)
          if (s.members[s.table[i] - 1].key == kv.key) break;
        // A repeated key keeps the first member's slot.
        if (s.table[i] != 0)
          s.hasDuplicates = true;
        else
          s.table[i] = static_cast<uint32_t>(s.members.size() + 1);
        s.members.push_back({kv.key, kv.value, keyHead(kv.key)});
      }
      return s;
    }
    // A key whose filter bit is new cannot repeat an earlier key; with at
    // most kHashedFrom members the walk behind a set bit stays short.
    uint64_t seen = 0;
    for (dom::key_value_pair kv : object) {
      uint64_t head = keyHead(kv.key);
      uint64_t bit = uint64_t{1} << ((head * 0x9E3779B97F4A7C15ull) >> 58);
      if (seen & bit) {
        for (const IndexedMember& m : s.members)
          if (m.head == head && m.key == kv.key) s.hasDuplicates = true;
      }
      seen |= bit;
      s.members.push_back({kv.key, kv.value, head});
    }
    return s;
  }

  static size_t hintSlot(std::string_view key) {
    auto p = reinterpret_cast<uintptr_t>(key.data());
    return static_cast<size_t>(((p ^ key.size()) * 0x9E3779B97F4A7C15ull) >> 54) % kHints;
  }
};

thread_local FindCache tFindCache;
}  // namespace

[[gnu::noinline]] std::optional<JsonValue> JsonValueAccess::findSlow(const JsonValue& v,
                                                                     std::string_view key) {
  dom::object obj(get(v));
  // A few members are found faster by walking them than by indexing them.
  if (obj.size() <= FindCache::kWalkedSize) {
    for (dom::key_value_pair kv : obj)
      if (kv.key == key) return makeValue(kv.value, v.gen());
    return std::nullopt;
  }
  FindCache& cache = tFindCache;
  if (obj.size() > FindCache::kHashedFrom && cache.walkFirst(v.el_, v.gen())) {
    for (dom::key_value_pair kv : obj)
      if (kv.key == key) return makeValue(kv.value, v.gen());
    return std::nullopt;
  }
  const ObjectIndex& index = cache.indexFor(v.el_, v.gen(), get(v));
  const std::vector<IndexedMember>& members = index.members;
  uint32_t& hint = cache.hints[FindCache::hintSlot(key)];
  // With duplicate keys only the search in order finds the first one.
  if (!index.hasDuplicates && hint < members.size() && members[hint].key == key)
    return makeValue(members[hint].value, v.gen());
  if (!index.table.empty()) {
    const size_t i = index.lookUp(key, keyHash(key));
    if (i == members.size()) return std::nullopt;
    hint = static_cast<uint32_t>(i);
    return makeValue(members[i].value, v.gen());
  }
  for (size_t i = 0; i < members.size(); ++i) {
    if (members[i].key == key) {
      hint = static_cast<uint32_t>(i);
      return makeValue(members[i].value, v.gen());
    }
  }
  return std::nullopt;
}

uint64_t jsonIndexSlotsProbed() { return tSlotsProbed; }

const char* jsonKindName(JsonKind kind) {
  switch (kind) {
    case JsonKind::Null:
      return "null";
    case JsonKind::Bool:
      return "bool";
    case JsonKind::Int32:
      return "int32";
    case JsonKind::Int64:
      return "int64";
    case JsonKind::UInt64:
      return "uint64";
    case JsonKind::Real:
      return "real";
    case JsonKind::String:
      return "string";
    case JsonKind::Array:
      return "array";
    case JsonKind::Object:
      return "object";
    case JsonKind::BigNumber:
      return "big number";
  }
  return "null";
}

std::string_view stripTrailingNuls(std::string_view text) {
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  return text;
}

// ---- JsonValue ----

bool JsonValue::isInt64() const {
  JsonKind k = kind();
  return k == JsonKind::Int32 || k == JsonKind::Int64;
}

bool JsonValue::isInteger() const {
  JsonKind k = kind();
  return k == JsonKind::Int32 || k == JsonKind::Int64 || k == JsonKind::UInt64;
}

std::optional<bool> JsonValue::getBool() const {
  if (!isBool()) return std::nullopt;
  return bool(JsonValueAccess::get(*this));
}

std::optional<std::string_view> JsonValue::getString() const {
  if (!isString()) return std::nullopt;
  return std::string_view(JsonValueAccess::get(*this));
}

size_t JsonValue::size() const {
  JsonKind k = kind();
  if (k == JsonKind::Array) return dom::array(JsonValueAccess::get(*this)).size();
  if (k == JsonKind::Object) return dom::object(JsonValueAccess::get(*this)).size();
  return 0;
}

std::optional<JsonValue> JsonValue::at(size_t index) const {
  if (!isArray()) return std::nullopt;
  size_t i = 0;
  for (dom::element el : dom::array(JsonValueAccess::get(*this))) {
    if (i++ == index) return makeValue(el, gen());
  }
  return std::nullopt;
}

std::optional<JsonValue> JsonValue::find(std::string_view key) const {
  if (!isObject()) return std::nullopt;
  // The common case, kept small: the next key of the row looked up last,
  // where the same key sat in the previous row.
  FindCache& cache = tFindCache;
  const ObjectIndex& last = *cache.last;
  if (last.gen == gen() && !last.hasDuplicates && sameHandle(last.object, el_)) {
    const uint32_t hint = cache.hints[FindCache::hintSlot(key)];
    if (hint < last.members.size() && last.members[hint].key == key)
      return makeValue(last.members[hint].value, gen());
  }
  return JsonValueAccess::findSlow(*this, key);
}

JsonRange<JsonArrayIterator> JsonValue::elements() const {
  JsonArrayIterator b, e;
  if (isArray()) {
    dom::array arr(JsonValueAccess::get(*this));
    store(b.it_, arr.begin());
    store(e.it_, arr.end());
    b.gen_ = e.gen_ = gen();
  }
  return {b, e};
}

JsonRange<JsonObjectIterator> JsonValue::members() const {
  JsonObjectIterator b, e;
  if (isObject()) {
    dom::object obj(JsonValueAccess::get(*this));
    store(b.it_, obj.begin());
    store(e.it_, obj.end());
    b.gen_ = e.gen_ = gen();
  }
  return {b, e};
}

namespace {
// Compact JSON as minify gives it, numbers of any size as written.
void appendWithBigNumbers(std::string& out, const dom::element& el) {
  switch (el.type()) {
    case dom::element_type::ARRAY: {
      out += '[';
      bool first = true;
      for (dom::element item : dom::array(el)) {
        if (!first) out += ',';
        first = false;
        appendWithBigNumbers(out, item);
      }
      out += ']';
      return;
    }
    case dom::element_type::OBJECT: {
      out += '{';
      bool first = true;
      for (dom::key_value_pair kv : dom::object(el)) {
        if (!first) out += ',';
        first = false;
        simdjson::internal::mini_formatter key;
        key.key(kv.key);
        out += key.str();
        appendWithBigNumbers(out, kv.value);
      }
      out += '}';
      return;
    }
    case dom::element_type::STRING: {
      const std::string_view text(el);
      if (isBigNumber(text)) {
        out += text.substr(bigNumberPrefix().size());
        return;
      }
      break;
    }
    default:
      break;
  }
  out += simdjson::minify(el);
}
}  // namespace

std::string JsonValue::toJson() const {
  if (!valid()) return "null";
  if (!(gen() & kBigNumbersBit)) return simdjson::minify(JsonValueAccess::get(*this));
  std::string out;
  appendWithBigNumbers(out, JsonValueAccess::get(*this));
  return out;
}

// ---- iterators ----
// A default iterator pair (all-zero handles) compares equal and is never
// dereferenced, which gives the empty ranges above.

JsonValue JsonArrayIterator::operator*() const { return makeValue(*load<dom::array::iterator>(it_), gen_); }

JsonArrayIterator& JsonArrayIterator::operator++() {
  auto it = load<dom::array::iterator>(it_);
  ++it;
  store(it_, it);
  return *this;
}

bool JsonArrayIterator::operator==(const JsonArrayIterator& other) const {
  return std::memcmp(it_.bytes, other.it_.bytes, sizeof(it_.bytes)) == 0;
}

JsonMember JsonObjectIterator::operator*() const {
  auto it = load<dom::object::iterator>(it_);
  return JsonMember{it.key(), makeValue(it.value(), gen_)};
}

JsonObjectIterator& JsonObjectIterator::operator++() {
  auto it = load<dom::object::iterator>(it_);
  ++it;
  store(it_, it);
  return *this;
}

bool JsonObjectIterator::operator==(const JsonObjectIterator& other) const {
  return std::memcmp(it_.bytes, other.it_.bytes, sizeof(it_.bytes)) == 0;
}

// ---- JsonDocument ----

struct JsonDocument::Impl {
  dom::parser parser;
  dom::element root;
  uint32_t gen = 0;
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

bool JsonDocument::parse(std::string_view text, Numbers numbers) {
  const size_t size = stripTrailingNuls(text).size();
  if (numbers != Numbers::AnySize) return parseText(text.data(), size, true);
  const std::optional<std::string> marked = bigNumbersMarked(text.substr(0, size));
  if (!marked) return parseText(text.data(), size, true);
  // A malformed text is refused with the parser's words on the text itself.
  if (!parseText(marked->data(), marked->size(), true)) return parseText(text.data(), size, true);
  impl_->gen |= kBigNumbersBit;
  return true;
}

bool JsonDocument::parseInPlace(std::string& text) {
  static_assert(kJsonPadding >= simdjson::SIMDJSON_PADDING);
  const size_t size = stripTrailingNuls(text).size();
  text.resize(size);
  // Spaces, so that nothing the parser reads there is undefined.
  text.append(kJsonPadding, ' ');
  const bool ok = parseText(text.data(), size, false);
  text.resize(size);
  return ok;
}

bool JsonDocument::parseText(const char* data, size_t size, bool copy) {
  if (!impl_) impl_ = std::make_unique<Impl>();
  ok_ = false;
  error_.clear();
  impl_->gen = nextGeneration();
  auto err = impl_->parser.parse(data, size, copy).get(impl_->root);
  if (err) {
    error_ = simdjson::error_message(err);
    return false;
  }
  ok_ = true;
  return true;
}

JsonValue JsonDocument::root() const {
  if (!ok_ || !impl_) return JsonValue();
  return makeValue(impl_->root, impl_->gen);
}

}  // namespace eng
