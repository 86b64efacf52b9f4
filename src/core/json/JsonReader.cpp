// Reading the project's JSON text: a strict reader of our own (the library's
// reader spent most of the time of opening a project) that builds
// nlohmann/json trees, of a whole text or of a file a design at a time.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json/JsonText.h"
#include "json/RecordTable.h"
#include "util/Encoding.h"

namespace tovrane {

namespace {

// A number the parser reads as a float although it was written as an
// integer: one too large for 64 bits, which must not pass as a float.
bool OverflowingInteger(const TJson::string_t& literal) {
  return literal.find_first_of(".eE") == TJson::string_t::npos;
}

// Builds the tree of a document from the reader's calls, and notes an
// integer literal too large for 64 bits, which would otherwise be kept as a
// float although it was not written as one. A key given twice keeps its
// last value. The keys of our own files come in ascending order, so each new
// key goes in at the end of its object without a search of the keys before.
class TDomBuilder {
 public:
  using TString = TJson::string_t;

  explicit TDomBuilder(TJson& root) : FRoot(root) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(TJson::number_integer_t v) { return Put(v); }
  bool number_unsigned(TJson::number_unsigned_t v) { return Put(v); }
  bool number_float(TJson::number_float_t v, const TString& literal) {
    if (OverflowingInteger(literal)) {
      FOverflowingInteger = true;
      return false;
    }
    return Put(v);
  }
  bool string(TString& v) { return Put(v); }
  bool key(TString& k) {
    TJson::object_t& members = *FOpen.back()->get_ptr<TJson::object_t*>();
    if (members.empty() || std::prev(members.end())->first < k) {
      FMember = &members.emplace_hint(members.end(), k, nullptr)->second;
    } else {
      FMember = &members[k];
    }
    return true;
  }
  bool start_object(std::size_t) {
    FOpen.push_back(Put(TJson::object()));
    return true;
  }
  bool start_array(std::size_t) {
    FOpen.push_back(Put(TJson::array()));
    return true;
  }
  bool end_object() {
    FOpen.pop_back();
    return true;
  }
  bool end_array() {
    FOpen.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    FErrored = true;
    return false;
  }

  bool Errored() const { return FErrored || FOverflowingInteger; }

 private:
  // Where a value goes: the root, the end of the open array, or the member
  // whose key came last.
  template <typename T>
  TJson* Put(T&& v) {
    if (FOpen.empty()) {
      FRoot = TJson(std::forward<T>(v));
      return &FRoot;
    }
    if (FOpen.back()->is_array()) {
      TJson::array_t& elements = *FOpen.back()->get_ptr<TJson::array_t*>();
      elements.emplace_back(std::forward<T>(v));
      return &elements.back();
    }
    *FMember = TJson(std::forward<T>(v));
    return FMember;
  }

  TJson& FRoot;
  std::vector<TJson*> FOpen;  // the containers open, innermost last
  TJson* FMember = nullptr;
  bool FErrored = false;
  bool FOverflowingInteger = false;
};

// The bytes of a document, from a text held whole or from a file read in
// blocks, noting the first byte of a file that is not blank.
class TJsonSource {
 public:
  explicit TJsonSource(std::string_view text) : FNext(text.data()), FEnd(text.data() + text.size()) {}
  TJsonSource(std::FILE* file, int& firstByte)
      : FFile(file), FBuffer(std::make_unique<char[]>(BlockSize)), FFirstByte(&firstByte) {}

  static constexpr int End = -1;

  // The next byte (End at the end) without taking it.
  int Peek() {
    if (FNext == FEnd && !Refill()) {
      return End;
    }
    return static_cast<unsigned char>(*FNext);
  }
  int Get() {
    const int c = Peek();
    if (c != End) {
      ++FNext;
    }
    return c;
  }
  void Skip() { ++FNext; }  // after a Peek that was not End
  // The bytes at hand (at least one unless at the end).
  bool Available() { return FNext != FEnd || Refill(); }
  const char* FNext = nullptr;
  const char* FEnd = nullptr;

 private:
  static constexpr std::size_t BlockSize = 1 << 16;

  bool Refill() {
    if (FFile == nullptr) {
      return false;
    }
    const std::size_t n = std::fread(FBuffer.get(), 1, BlockSize, FFile);
    FNext = FBuffer.get();
    FEnd = FNext + n;
    if (*FFirstByte < 0) {
      for (const char* p = FNext; p != FEnd; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
          *FFirstByte = static_cast<unsigned char>(*p);
          break;
        }
      }
    }
    return n != 0;
  }

  std::FILE* FFile = nullptr;
  std::unique_ptr<char[]> FBuffer;
  int* FFirstByte = nullptr;
};

// A strict JSON reader (RFC 8259: no comments, no trailing commas, no
// leading zeros, only the four blanks; strings of well-formed UTF-8 without
// control characters, surrogate escapes only in pairs) that hands what it
// reads to a builder with the calls of the library's SAX interface, and
// keeps its own stack of open containers, so no depth of nesting recurses.
// A number is read as the library reads it: an integer that fits 64 bits as
// a signed (negative) or an unsigned one, every other number as a double
// with its literal, which must be finite; an optional byte order mark at the
// start is passed over.
template <typename TBuilder>
class TStrictJsonReader {
 public:
  TStrictJsonReader(TJsonSource& source, TBuilder& builder) : FSource(source), FBuilder(builder) {}

  bool Read() {
    if (FSource.Peek() == 0xEF) {
      FSource.Skip();
      if (FSource.Get() != 0xBB || FSource.Get() != 0xBF) {
        return Fail();
      }
    }
    enum class TState { Value, AfterValue, Key };
    TState state = TState::Value;
    for (;;) {
      const int c = SkipBlanks();
      switch (state) {
        case TState::Value:
          switch (c) {
            case '{':
              FSource.Skip();
              if (!FBuilder.start_object(Unknown)) return false;
              if (SkipBlanks() == '}') {
                FSource.Skip();
                if (!FBuilder.end_object()) return false;
                state = TState::AfterValue;
              } else {
                FOpen.push_back('{');
                state = TState::Key;
              }
              continue;
            case '[':
              FSource.Skip();
              if (!FBuilder.start_array(Unknown)) return false;
              if (SkipBlanks() == ']') {
                FSource.Skip();
                if (!FBuilder.end_array()) return false;
                state = TState::AfterValue;
              } else {
                FOpen.push_back('[');
              }
              continue;
            case '"':
              FSource.Skip();
              if (!ReadString()) return Fail();
              if (!FBuilder.string(FString)) return false;
              break;
            case 't':
              if (!ReadWord("true")) return Fail();
              if (!FBuilder.boolean(true)) return false;
              break;
            case 'f':
              if (!ReadWord("false")) return Fail();
              if (!FBuilder.boolean(false)) return false;
              break;
            case 'n':
              if (!ReadWord("null")) return Fail();
              if (!FBuilder.null()) return false;
              break;
            default:
              if (c != '-' && (c < '0' || c > '9')) return Fail();
              if (!ReadNumber()) return false;
              break;
          }
          state = TState::AfterValue;
          continue;
        case TState::AfterValue:
          if (FOpen.empty()) {
            return c == TJsonSource::End || Fail();  // nothing after the document
          }
          if (c == ',') {
            FSource.Skip();
            state = FOpen.back() == '{' ? TState::Key : TState::Value;
          } else if (c == (FOpen.back() == '{' ? '}' : ']')) {
            FSource.Skip();
            const bool object = FOpen.back() == '{';
            FOpen.pop_back();
            if (!(object ? FBuilder.end_object() : FBuilder.end_array())) return false;
          } else {
            return Fail();
          }
          continue;
        case TState::Key:
          if (c != '"') return Fail();
          FSource.Skip();
          if (!ReadString()) return Fail();
          if (!FBuilder.key(FString)) return false;
          if (SkipBlanks() != ':') return Fail();
          FSource.Skip();
          state = TState::Value;
          continue;
      }
    }
  }

 private:
  static constexpr std::size_t Unknown = static_cast<std::size_t>(-1);

  bool Fail() {
    return FBuilder.parse_error(0, std::string(),
                                nlohmann::detail::parse_error::create(101, 0, "syntax error", nullptr));
  }

  // (Most of a file's bytes are the blanks of its indentation: passed over
  // in the buffer without a call a byte.)
  int SkipBlanks() {
    while (FSource.Available()) {
      const char* p = FSource.FNext;
      while (p != FSource.FEnd && (*p == ' ' || *p == '\r' || *p == '\n' || *p == '\t')) {
        ++p;
      }
      FSource.FNext = p;
      if (p != FSource.FEnd) {
        return static_cast<unsigned char>(*p);
      }
    }
    return TJsonSource::End;
  }

  bool ReadWord(std::string_view word) {
    for (const char w : word) {
      if (FSource.Get() != static_cast<unsigned char>(w)) {
        return false;
      }
    }
    return true;
  }

  // A byte that stands for itself in a string.
  static bool Plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

  bool Continuation(unsigned char low = 0x80, unsigned char high = 0xBF) {
    const int c = FSource.Get();
    if (c < low || c > high) {
      return false;
    }
    FString += static_cast<char>(c);
    return true;
  }

  // The bytes of one character of two to four, well-formed UTF-8 only (no
  // overlong forms, no surrogates, nothing beyond U+10FFFF).
  bool ReadMultiByte(unsigned char lead) {
    FString += static_cast<char>(lead);
    if (lead >= 0xC2 && lead <= 0xDF) return Continuation();
    if (lead == 0xE0) return Continuation(0xA0) && Continuation();
    if (lead == 0xED) return Continuation(0x80, 0x9F) && Continuation();
    if (lead >= 0xE1 && lead <= 0xEF) return Continuation() && Continuation();
    if (lead == 0xF0) return Continuation(0x90) && Continuation() && Continuation();
    if (lead >= 0xF1 && lead <= 0xF3) return Continuation() && Continuation() && Continuation();
    if (lead == 0xF4) return Continuation(0x80, 0x8F) && Continuation() && Continuation();
    return false;
  }

  // Four hex digits of a \u escape; -1 when they are not.
  int ReadHex4() {
    int value = 0;
    for (int i = 0; i < 4; ++i) {
      const int c = FSource.Get();
      int digit = 0;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        return -1;
      }
      value = value * 16 + digit;
    }
    return value;
  }

  bool ReadEscape() {
    switch (FSource.Get()) {
      case '"': FString += '"'; return true;
      case '\\': FString += '\\'; return true;
      case '/': FString += '/'; return true;
      case 'b': FString += '\b'; return true;
      case 'f': FString += '\f'; return true;
      case 'n': FString += '\n'; return true;
      case 'r': FString += '\r'; return true;
      case 't': FString += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    const int unit = ReadHex4();
    if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) {
      return false;  // a low surrogate on its own
    }
    if (unit < 0xD800 || unit > 0xDBFF) {
      AppendUtf8(FString, static_cast<char32_t>(unit));
      return true;
    }
    // A high surrogate: its low one must follow.
    if (FSource.Get() != '\\' || FSource.Get() != 'u') {
      return false;
    }
    const int low = ReadHex4();
    if (low < 0xDC00 || low > 0xDFFF) {
      return false;
    }
    const char32_t high = static_cast<char32_t>(unit) - 0xD800;
    AppendUtf8(FString, 0x10000 + (high << 10) + (static_cast<char32_t>(low) - 0xDC00));
    return true;
  }

  // The rest of a string after its opening quote, into FString.
  bool ReadString() {
    FString.clear();
    for (;;) {
      if (!FSource.Available()) {
        return false;
      }
      const char* p = FSource.FNext;
      while (p != FSource.FEnd && Plain(static_cast<unsigned char>(*p))) {
        ++p;
      }
      FString.append(FSource.FNext, static_cast<std::size_t>(p - FSource.FNext));
      FSource.FNext = p;
      if (p == FSource.FEnd) {
        continue;
      }
      const unsigned char c = static_cast<unsigned char>(*p);
      FSource.Skip();
      if (c == '"') {
        return true;
      }
      if (c == '\\' ? !ReadEscape() : (c < 0x20 || !ReadMultiByte(c))) {
        return false;
      }
    }
  }

  // Moves the digits at hand into FNumber; false when there are none.
  bool Digits() {
    const std::size_t before = FNumber.size();
    while (FSource.Available()) {
      const char* p = FSource.FNext;
      while (p != FSource.FEnd && *p >= '0' && *p <= '9') {
        ++p;
      }
      FNumber.append(FSource.FNext, static_cast<std::size_t>(p - FSource.FNext));
      FSource.FNext = p;
      if (p != FSource.FEnd) {
        break;
      }
    }
    return FNumber.size() != before;
  }

  bool ReadNumber() {
    FNumber.clear();
    if (FSource.Peek() == '-') {
      FNumber += '-';
      FSource.Skip();
    }
    if (FSource.Peek() == '0') {
      FNumber += '0';
      FSource.Skip();
    } else if (!Digits()) {
      return Fail();
    }
    bool integer = true;
    if (FSource.Peek() == '.') {
      FNumber += '.';
      FSource.Skip();
      if (!Digits()) return Fail();
      integer = false;
    }
    if (const int e = FSource.Peek(); e == 'e' || e == 'E') {
      FNumber += static_cast<char>(e);
      FSource.Skip();
      if (const int sign = FSource.Peek(); sign == '+' || sign == '-') {
        FNumber += static_cast<char>(sign);
        FSource.Skip();
      }
      if (!Digits()) return Fail();
      integer = false;
    }
    const char* const first = FNumber.data();
    const char* const last = first + FNumber.size();
    if (integer) {
      if (FNumber[0] == '-') {
        std::int64_t v = 0;
        if (std::from_chars(first, last, v).ec == std::errc()) return FBuilder.number_integer(v);
      } else {
        std::uint64_t v = 0;
        if (std::from_chars(first, last, v).ec == std::errc()) return FBuilder.number_unsigned(v);
      }
      // Beyond 64 bits: handed on as a float with its literal, as the
      // library does; the builders refuse it.
    }
    double v = 0.0;
    if (std::from_chars(first, last, v).ec != std::errc()) {
      // Out of range: the nearest double as the C library reads it (zero or
      // a denormal when too small, infinite when too large), with the "."
      // of the C locale whatever the user's.
      static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t());
      v = strtod_l(FNumber.c_str(), nullptr, c);
    }
    if (!std::isfinite(v)) {
      return Fail();  // beyond the range of a double
    }
    return FBuilder.number_float(v, FNumber);
  }

  TJsonSource& FSource;
  TBuilder& FBuilder;
  std::vector<char> FOpen;  // '{' or '[' of each open container
  TJson::string_t FString;
  TJson::string_t FNumber;
};

}  // namespace

std::optional<TJson> ParseJsonText(std::string_view text) {
  TJson value;
  TDomBuilder builder(value);
  TJsonSource source(text);
  const bool ok = TStrictJsonReader<TDomBuilder>(source, builder).Read();
  if (!ok || builder.Errored()) {
    return std::nullopt;
  }
  return value;
}

namespace {

// Reads one element straight into a record, as long as the element holds
// exactly what the record's table describes: every field once, in ascending
// key order (as the program writes them), each value of its field's own
// JSON type (an integer within 32 bits, a number written with a fraction or
// an exponent, ...), fixed arrays at their full length. Anything else stops
// the reading and sets the flag given: such a document is read again as
// trees, checked and loaded the long way, which names a fault or takes what
// it can exactly as it always has.
class TRecordBuilder {
 public:
  using TString = TJson::string_t;

  TRecordBuilder(void* record, const TRecordTable& table, bool& deviated)
      : FRecord(record), FTable(&table), FDeviated(deviated) {}

  bool null() { return Deviate(); }
  bool boolean(bool v) { return Put<bool>(TFieldKind::Bool, v); }
  bool number_integer(TJson::number_integer_t v) {
    return v >= INT32_MIN && v <= INT32_MAX ? Put<int>(TFieldKind::Int, static_cast<int>(v)) : Deviate();
  }
  bool number_unsigned(TJson::number_unsigned_t v) {
    return v <= static_cast<TJson::number_unsigned_t>(INT32_MAX) ? Put<int>(TFieldKind::Int, static_cast<int>(v))
                                                                  : Deviate();
  }
  bool number_float(TJson::number_float_t v, const TString& literal) {
    if (OverflowingInteger(literal) || !std::isfinite(v) || FOpen.empty()) {
      return Deviate();
    }
    TFrame& top = FOpen.back();
    if (top.Kind == TFieldKind::DoubleArray) {
      if (top.Count >= top.Field->Count) {
        return Deviate();
      }
      *static_cast<double*>(top.Field->At(top.Target, top.Count++)) = v;
      return true;
    }
    return Put<double>(TFieldKind::Double, v);
  }
  // (Copied, not moved: a moved text would keep the capacity of the reader's
  // buffer, grown by the longest text so far, in every record.)
  bool string(TString& v) { return Put<std::string>(TFieldKind::String, std::as_const(v)); }
  bool key(TString& k) {
    // (Keys come only within objects, and every object open is a record.)
    TFrame& top = FOpen.back();
    const auto& sorted = top.Table->Sorted();
    if (top.Count >= sorted.size() || k != sorted[top.Count]->Name) {
      return Deviate();
    }
    FField = sorted[top.Count++];
    return true;
  }
  bool start_object(std::size_t) {
    if (FOpen.empty()) {
      FOpen.push_back({FRecord, FTable, nullptr, TFieldKind::Record, 0});
      return true;
    }
    TFrame& top = FOpen.back();
    void* target = nullptr;
    const TFieldSpec* field = nullptr;
    if (top.Kind == TFieldKind::Record && FField != nullptr && FField->Kind == TFieldKind::Record) {
      field = FField;
      target = field->Member(top.Target);
      FField = nullptr;
    } else if (top.Kind == TFieldKind::RecordList) {
      field = top.Field;
      target = field->Append(top.Target);
    } else if (top.Kind == TFieldKind::RecordArray && top.Count < top.Field->Count) {
      field = top.Field;
      target = field->At(top.Target, top.Count++);
    } else {
      return Deviate();
    }
    FOpen.push_back({target, &field->Nested(), nullptr, TFieldKind::Record, 0});
    return true;
  }
  bool end_object() {
    if (FOpen.back().Count != FOpen.back().Table->Sorted().size()) {
      return Deviate();  // a field is missing
    }
    FOpen.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    if (FOpen.empty() || FOpen.back().Kind != TFieldKind::Record || FField == nullptr ||
        (FField->Kind != TFieldKind::RecordList && FField->Kind != TFieldKind::DoubleArray &&
         FField->Kind != TFieldKind::RecordArray)) {
      return Deviate();
    }
    void* list = FField->Member(FOpen.back().Target);
    if (FField->Kind == TFieldKind::RecordList) {
      FField->Clear(list);
    }
    FOpen.push_back({list, nullptr, FField, FField->Kind, 0});
    FField = nullptr;
    return true;
  }
  bool end_array() {
    const TFrame& top = FOpen.back();
    if (top.Kind != TFieldKind::RecordList && top.Count != top.Field->Count) {
      return Deviate();  // a fixed array too short
    }
    FOpen.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  bool Errored() const { return false; }

 private:
  // A record, list or array open: Count is the fields read of a record (its
  // next key in order) or the elements read of a list or array.
  struct TFrame {
    void* Target;
    const TRecordTable* Table;  // of a record
    const TFieldSpec* Field;    // of a list or array
    TFieldKind Kind;
    std::size_t Count;
  };

  bool Deviate() {
    FDeviated = true;
    return false;
  }

  template <typename T, typename V>
  bool Put(TFieldKind kind, V&& v) {
    if (FOpen.empty() || FOpen.back().Kind != TFieldKind::Record || FField == nullptr || FField->Kind != kind) {
      return Deviate();
    }
    *static_cast<T*>(FField->Member(FOpen.back().Target)) = std::forward<V>(v);
    FField = nullptr;
    return true;
  }

  void* FRecord;
  const TRecordTable* FTable;
  bool& FDeviated;
  std::vector<TFrame> FOpen;
  const TFieldSpec* FField = nullptr;  // the field whose key came last
};

// Builds the tree of a document but for the elements of the root's array
// under one key: each of those is built on its own (a tree, or a record read
// straight) and handed to the reader as soon as it is complete. Counts the
// values of the tree and of each element against a budget, so that a
// hostile file cannot make a tree that costs memory out of proportion to any
// project.
template <typename TElementBuilder>
class TStreamingBuilder {
 public:
  using TString = TJson::string_t;

  TStreamingBuilder(TJson& root, std::string_view arrayKey, const TJsonArrayReader& reader, std::size_t budget)
      : FRootBuilder(root), FArrayKey(arrayKey), FReader(reader), FBudget(budget) {}

  bool null() { return Value([](auto& b) { return b.null(); }); }
  bool boolean(bool v) { return Value([v](auto& b) { return b.boolean(v); }); }
  bool number_integer(TJson::number_integer_t v) { return Value([v](auto& b) { return b.number_integer(v); }); }
  bool number_unsigned(TJson::number_unsigned_t v) { return Value([v](auto& b) { return b.number_unsigned(v); }); }
  bool number_float(TJson::number_float_t v, const TString& literal) {
    return Value([&](auto& b) { return b.number_float(v, literal); });
  }
  bool string(TString& v) { return Value([&](auto& b) { return b.string(v); }); }
  bool key(TString& k) {
    if (FDepth == 1) {
      FKeyIsArray = k == FArrayKey;
    }
    return Count() && Forward([&](auto& b) { return b.key(k); });
  }
  bool start_object(std::size_t n) {
    return Open([n](auto& b) { return b.start_object(n); });
  }
  bool start_array(std::size_t n) {
    if (FDepth == 1 && FKeyIsArray) {
      // The array itself stays in the tree, empty; its elements go to the reader.
      FKeyIsArray = false;
      FInArray = true;
      if (FReader.Start) {
        FReader.Start();
      }
      FIndex = 0;
      ++FDepth;
      return FRootBuilder.start_array(n);
    }
    return Open([n](auto& b) { return b.start_array(n); });
  }
  bool end_object() { return Close([](auto& b) { return b.end_object(); }); }
  bool end_array() {
    if (FInArray && FDepth == 2) {
      FInArray = false;
      --FDepth;
      return FRootBuilder.end_array();
    }
    return Close([](auto& b) { return b.end_array(); });
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    // (Not handed on: between two elements there is no element builder.)
    FErrored = true;
    return false;
  }

  bool Errored() const { return FErrored || FRootBuilder.Errored(); }
  bool OverBudget() const { return FOverBudget; }
  bool Deviated() const { return FDeviated; }

 private:
  using TDom = TDomBuilder;
  static constexpr bool IntoRecords = std::is_same_v<TElementBuilder, TRecordBuilder>;

  // Within an element of the array: depth 2 is the array itself.
  bool InElement() const { return FInArray && FDepth >= 2; }

  template <typename F>
  bool Forward(F forward) {
    return InElement() ? forward(*FElementBuilder) : forward(FRootBuilder);
  }

  bool Count() {
    if (++(InElement() ? FElementValues : FRootValues) > FBudget) {
      FOverBudget = true;
      return false;
    }
    return true;
  }

  // An element begins at depth 2: a fresh tree or record of its own.
  bool StartElementIfDue() {
    if (InElement() && FDepth == 2) {
      FElementValues = 0;
      if constexpr (IntoRecords) {
        void* record = FReader.NewRecord(FIndex);
        if (record == nullptr) {
          FDeviated = true;
          return false;
        }
        FElementBuilder.emplace(record, *FReader.Table, FDeviated);
      } else {
        FElement = TJson();
        FElementBuilder.emplace(FElement);
      }
    }
    return true;
  }

  // An element is complete when the depth is back at 2.
  bool EndElementIfDue() {
    if (InElement() && FDepth == 2) {
      const bool ok = !FElementBuilder->Errored();
      FElementBuilder.reset();
      if constexpr (IntoRecords) {
        ++FIndex;
      } else {
        if (ok) {
          FReader.Element(FIndex++, FElement);
        }
        FElement = TJson();
      }
      return ok;
    }
    return true;
  }

  template <typename F>
  bool Value(F forward) {
    return StartElementIfDue() && Count() && Forward(forward) && EndElementIfDue();
  }

  template <typename F>
  bool Open(F forward) {
    if (!StartElementIfDue() || !Count() || !Forward(forward)) {
      return false;
    }
    ++FDepth;
    return true;
  }

  template <typename F>
  bool Close(F forward) {
    if (!Forward(forward)) {
      return false;
    }
    --FDepth;
    return EndElementIfDue();
  }

  TDom FRootBuilder;
  std::string_view FArrayKey;
  const TJsonArrayReader& FReader;
  std::size_t FBudget;
  TJson FElement;
  std::optional<TElementBuilder> FElementBuilder;
  std::size_t FRootValues = 0;     // in the tree outside the array
  std::size_t FElementValues = 0;  // in the element being read
  int FDepth = 0;           // containers open: the root is depth 1
  bool FKeyIsArray = false;
  bool FInArray = false;
  std::size_t FIndex = 0;
  bool FErrored = false;
  bool FOverBudget = false;
  bool FDeviated = false;
};

template <typename TElementBuilder>
std::optional<TJson> ParseJsonFileWith(std::FILE* file, std::string_view arrayKey, const TJsonArrayReader& reader,
                                       std::size_t budget, int& firstByte, bool& overBudget, bool* deviated) {
  firstByte = -1;
  TJson value;
  TStreamingBuilder<TElementBuilder> builder(value, arrayKey, reader, budget);
  TJsonSource source(file, firstByte);
  const bool ok = TStrictJsonReader<TStreamingBuilder<TElementBuilder>>(source, builder).Read();
  overBudget = builder.OverBudget();
  if (deviated != nullptr) {
    *deviated = builder.Deviated();
  }
  if (!ok || builder.Errored()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<TJson> ParseJsonFile(std::FILE* file, std::string_view arrayKey, const TJsonArrayReader& reader,
                                   std::size_t budget, int& firstByte, bool& overBudget) {
  return ParseJsonFileWith<TDomBuilder>(file, arrayKey, reader, budget, firstByte, overBudget, nullptr);
}

std::optional<TJson> ParseJsonFileIntoRecords(std::FILE* file, std::string_view arrayKey,
                                              const TJsonArrayReader& reader, std::size_t budget, int& firstByte,
                                              bool& overBudget, bool& deviated) {
  return ParseJsonFileWith<TRecordBuilder>(file, arrayKey, reader, budget, firstByte, overBudget, &deviated);
}

}  // namespace tovrane
