#pragma once
// The one JSON reader of the project: a thin layer over simdjson's DOM.
//
// Why a layer: no game file includes simdjson, and every reader needs the same
// distinctions that plain "number" hides:
//   - integers written without fraction or exponent are Int32 when they fit
//     32 signed bits, Int64 when they fit 64 signed bits, UInt64 above that
//     (up to 2^64 - 1); larger integer literals are a parse error, unless the
//     parse is told to keep numbers of any size: then they, and a Real beyond
//     a double's range, are BigNumber, which no getter answers, and toJson()
//     gives every number back as written (-0, 1e-400 and 1.50 too, which the
//     getters read as 0, 0.0 and 1.5);
//   - a number written with a fraction or an exponent is Real, even 5.0 or 1e2;
//   - arrays keep element order, objects keep member order (duplicate keys are
//     kept too; find() answers the first).
//
// Usage:
//   eng::JsonDocument doc;
//   if (!doc.parse(text)) { eng::Log::error("bad json: " + doc.error()); ... }
//   for (eng::JsonValue row : doc.root().elements()) {
//     if (auto id = row.find("id"); id && id->isInt32()) use(*id->getInt32());
//     for (const eng::JsonMember& m : row.members()) use(m.key, m.value);
//   }
//
// Lifetime: every JsonValue, and every string_view it hands out, points into
// its document. They stay valid while the document lives and until its next
// parse(). A document can be reused for many texts; reuse keeps its buffers.
//
// Trailing NUL characters of the text are not part of the JSON: parse() strips
// them first (block-cipher padding of stored texts ends that way).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class JsonKind : uint8_t { Null, Bool, Int32, Int64, UInt64, Real, String, Array, Object, BigNumber };

// "null", "bool", "int32", "int64", "uint64", "real", "string", "array", "object",
// "big number".
const char* jsonKindName(JsonKind kind);

// The slots the member index of large objects has looked at in this thread,
// building it and looking keys up: a read of n keys costs O(n) of them only
// while the index's hash spreads keys it did not choose.
uint64_t jsonIndexSlotsProbed();

namespace json_detail {
// Room for one simdjson handle (an element or an iterator: a pointer and an
// index). The .cpp checks the size; game code never looks inside.
struct alignas(8) Handle {
  unsigned char bytes[16];
};
}  // namespace json_detail

class JsonValue;
struct JsonMember;
struct JsonValueAccess;

class JsonArrayIterator {
 public:
  using value_type = JsonValue;
  using difference_type = std::ptrdiff_t;
  JsonValue operator*() const;
  JsonArrayIterator& operator++();
  bool operator==(const JsonArrayIterator& other) const;
  bool operator!=(const JsonArrayIterator& other) const { return !(*this == other); }

 private:
  friend class JsonValue;
  friend struct JsonValueAccess;
  json_detail::Handle it_{};
  uint32_t gen_ = 0;
};

class JsonObjectIterator {
 public:
  using value_type = JsonMember;
  using difference_type = std::ptrdiff_t;
  JsonMember operator*() const;
  JsonObjectIterator& operator++();
  bool operator==(const JsonObjectIterator& other) const;
  bool operator!=(const JsonObjectIterator& other) const { return !(*this == other); }

 private:
  friend class JsonValue;
  friend struct JsonValueAccess;
  json_detail::Handle it_{};
  uint32_t gen_ = 0;
};

template <class It>
class JsonRange {
 public:
  JsonRange(It b, It e) : begin_(b), end_(e) {}
  It begin() const { return begin_; }
  It end() const { return end_; }

 private:
  It begin_, end_;
};

// A read-only view of one value of a parsed document. A default-constructed
// value belongs to no document and reads as null.
class JsonValue {
 public:
  JsonValue() = default;

  JsonKind kind() const { return static_cast<JsonKind>(meta_ & 0xff); }
  bool isNull() const { return kind() == JsonKind::Null; }
  bool isBool() const { return kind() == JsonKind::Bool; }
  bool isInt32() const { return kind() == JsonKind::Int32; }
  // An integer literal within 64 signed bits (Int32 or Int64).
  bool isInt64() const;
  // Any integer literal (Int32, Int64 or UInt64).
  bool isInteger() const;
  bool isReal() const { return kind() == JsonKind::Real; }
  bool isNumber() const { return isInteger() || isReal(); }
  bool isString() const { return kind() == JsonKind::String; }
  bool isArray() const { return kind() == JsonKind::Array; }
  bool isObject() const { return kind() == JsonKind::Object; }

  // Each getter answers only for its own kinds; anything else is nullopt.
  // Numbers are read from the text once, when the view is made, so that the
  // number getters are answered here.
  std::optional<bool> getBool() const;
  std::optional<int32_t> getInt32() const {  // Int32 only
    if (!isInt32()) return std::nullopt;
    return static_cast<int32_t>(number_.i);
  }
  std::optional<int64_t> getInt64() const {  // Int32 or Int64
    if (!isInt64()) return std::nullopt;
    return number_.i;
  }
  std::optional<uint64_t> getUInt64() const {  // a non-negative integer literal
    if (kind() == JsonKind::UInt64) return number_.u;
    if (isInt64() && number_.i >= 0) return static_cast<uint64_t>(number_.i);
    return std::nullopt;
  }
  std::optional<double> getDouble() const {  // any number (integers converted)
    switch (kind()) {
      case JsonKind::Real:
        return number_.d;
      case JsonKind::Int32:
      case JsonKind::Int64:
        return static_cast<double>(number_.i);
      case JsonKind::UInt64:
        return static_cast<double>(number_.u);
      default:
        return std::nullopt;
    }
  }
  std::optional<std::string_view> getString() const;

  // Elements of an array or members of an object; 0 for other kinds.
  size_t size() const;
  // Array element by position (walks the array); nullopt when out of range or
  // not an array.
  std::optional<JsonValue> at(size_t index) const;
  // First member of that name; nullopt when absent or not an object.
  std::optional<JsonValue> find(std::string_view key) const;

  // Empty ranges for other kinds.
  JsonRange<JsonArrayIterator> elements() const;
  JsonRange<JsonObjectIterator> members() const;

  // Compact JSON text of this value (for messages and tests).
  std::string toJson() const;

 private:
  friend struct JsonValueAccess;
  bool valid() const { return (meta_ >> 8) & 1; }
  // Which parse the value comes from, so that find()'s member index of an
  // object never outlives the text it was built over.
  uint32_t gen() const { return static_cast<uint32_t>(meta_ >> 32); }

  json_detail::Handle el_{};
  // One word, written at once when the view is made: the kind (bits 0-7,
  // worked out then), whether the value belongs to a document (bit 8) and
  // the parse's number (bits 32-63).
  uint64_t meta_ = 0;
  // A number's value by its kind (Int32 and Int64 in i); 0 for the others.
  union Number {
    int64_t i;
    uint64_t u;
    double d;
  } number_{0};
};

struct JsonMember {
  std::string_view key;
  JsonValue value;
};

class JsonDocument {
 public:
  JsonDocument();
  ~JsonDocument();
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  // Parses a whole text; trailing NUL characters are dropped first. Returns
  // false on malformed JSON (error() then says why and root() is null). Values
  // from an earlier parse of this document are invalid afterwards.
  // With AnySize, a number beyond what a double or 64 bits hold is kept as
  // its text (BigNumber) instead of failing the parse, and toJson() writes
  // each number as the text wrote it.
  enum class Numbers { Bounded, AnySize };
  bool parse(std::string_view text, Numbers numbers = Numbers::Bounded);
  // The same parse without the parser's own copy of the text: `text` loses
  // its trailing NULs and lends the parser kJsonPadding bytes past its end
  // (room a text read by Resources already has). The values do not point
  // into it.
  bool parseInPlace(std::string& text);

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  JsonValue root() const;

 private:
  bool parseText(const char* data, size_t size, bool copy);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool ok_ = false;
  std::string error_;
};

// Drops trailing NUL characters (what parse() does before parsing).
std::string_view stripTrailingNuls(std::string_view text);

// The bytes past a text's end that parseInPlace() reads.
inline constexpr size_t kJsonPadding = 64;

}  // namespace eng
