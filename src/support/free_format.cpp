#include "support/free_format.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "support/text.h"

namespace flowpack {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The position of the first character at or after pos that is not a blank.
// Fields of model output are padded with runs of spaces: those are passed
// over eight at a time, the first other byte found from the lowest set bit.
std::size_t skip_blanks(std::string_view text, std::size_t pos) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t k_spaces = 0x2020202020202020ull;
    while (pos + 8 <= text.size()) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data() + pos, sizeof word);
      if (word != k_spaces) {
        pos += static_cast<std::size_t>(std::countr_zero(word ^ k_spaces) / 8);
        break;
      }
      pos += 8;
    }
  }
  while (pos < text.size() && is_blank(text[pos])) {
    ++pos;
  }
  return pos;
}

// Whether the text is the word, in any letter case; the word is lower case.
bool is_word(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) {
    return false;
  }
  for (std::size_t k = 0; k < text.size(); ++k) {
    char x = text[k];
    if (x >= 'A' && x <= 'Z') {
      x = static_cast<char>(x + 32);
    }
    if (x != word[k]) {
      return false;
    }
  }
  return true;
}

// Characters put into a buffer of `cap`, counted beyond it too, so that a
// rewrite too long for the buffer is known.
struct Rewrite {
  char* out;
  std::size_t cap;
  std::size_t n = 0;
  void put(char c) {
    if (n < cap) {
      out[n] = c;
    }
    ++n;
  }
  std::size_t length() const { return n <= cap ? n : 0; }
};

// The exponent from field[i] on, a letter (E, D or Q) or a bare sign first,
// rewritten as "e", its sign and digits; false when it is none.
bool rewrite_exponent(std::string_view field, std::size_t i, Rewrite& to) {
  char c = field[i];
  if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q') {
    ++i;
  } else if (c != '+' && c != '-') {
    return false;
  }
  to.put('e');
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    to.put(field[i++]);
  }
  bool digits = false;
  while (i < field.size() && is_digit(field[i])) {
    to.put(field[i++]);
    digits = true;
  }
  return digits && i == field.size();
}

// Rewrites an old-style real ("1.5d3", "1.5+3", "+2.") into the form
// from_chars takes ("1.5e3", "1.5e+3", "2."). Returns the length, or 0 when the
// field is not a real at all.
std::size_t normalise_real(std::string_view field, char* out, std::size_t cap) {
  Rewrite to{out, cap};
  std::size_t i = 0;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    if (field[i] == '-') {
      to.put('-');
    }
    ++i;
  }
  // Infinities and not-a-number, any letter case.
  std::string_view rest = field.substr(i);
  if (is_word(rest, "inf") || is_word(rest, "infinity") || is_word(rest, "nan")) {
    for (char c : rest) {
      to.put(c);
    }
    return to.length();
  }
  bool digits = false;
  while (i < field.size() && is_digit(field[i])) {
    to.put(field[i++]);
    digits = true;
  }
  if (i < field.size() && field[i] == '.') {
    to.put(field[i++]);
    while (i < field.size() && is_digit(field[i])) {
      to.put(field[i++]);
      digits = true;
    }
  }
  if (!digits || (i < field.size() && !rewrite_exponent(field, i, to))) {
    return 0;
  }
  return to.length();
}

// A plain decimal of up to seven digits ("1455.0", "-0.057"), the bulk of
// every model's output, starting at text[pos] and ending at a blank or the
// end of the text. The digits are an exact float and the power of ten too,
// so one float division would be the correctly rounded value; a double
// multiplication by the power's reciprocal gives the same float for every
// such field (it is off by far less than the distance of any quotient of
// seven digits from a rounding boundary of a float) and costs a fraction of
// a division. Read in the same pass that finds the field's end; pos moves
// past it. False, with pos unchanged, for any other field.
inline bool scan_plain_float(std::string_view text, std::size_t& pos, float& value) {
  static constexpr double k_tenths[] = {1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7};
  if (pos >= text.size()) {
    return false;
  }
  const char* p = text.data() + pos;
  const char* const end = text.data() + text.size();
  const bool negative = p < end && *p == '-';
  p += negative ? 1 : 0;
  // The digits before and after the point in two tight loops; too many of
  // them is found once they are counted (the mantissa may wrap by then, but
  // is not used).
  std::uint32_t mantissa = 0;
  const char* digits_start = p;
  while (p < end && is_digit(*p)) {
    mantissa = mantissa * 10 + static_cast<std::uint32_t>(*p - '0');
    ++p;
  }
  long decimals = 0;
  long digits = p - digits_start;
  if (p < end && *p == '.') {
    const char* point = ++p;
    while (p < end && is_digit(*p)) {
      mantissa = mantissa * 10 + static_cast<std::uint32_t>(*p - '0');
      ++p;
    }
    decimals = p - point;
    digits += decimals;
  }
  if (digits == 0 || digits > 7 || (p < end && !is_blank(*p))) {
    return false;
  }
  const auto v = static_cast<float>(static_cast<double>(mantissa) * k_tenths[decimals]);
  value = negative ? -v : v;
  pos = static_cast<std::size_t>(p - text.data());
  return true;
}

// The whole field is a plain decimal.
bool parse_plain_float(std::string_view field, float& value) {
  std::size_t pos = 0;
  float v = 0;
  if (!scan_plain_float(field, pos, v) || pos != field.size()) {
    return false;
  }
  value = v;
  return true;
}

enum class Conversion { done, out_of_range, failed };

// The whole text as a real in the form from_chars takes.
template <typename Real>
Conversion convert(std::string_view text, Real& value) {
  const char* last = text.data() + text.size();
  Real v{};
  auto [ptr, ec] = std::from_chars(text.data(), last, v, std::chars_format::general);
  if (ptr != last) {
    return Conversion::failed;
  }
  if (ec == std::errc{}) {
    value = v;
    return Conversion::done;
  }
  return ec == std::errc::result_out_of_range ? Conversion::out_of_range : Conversion::failed;
}

// A well-formed real beyond the target's range: too large becomes an
// infinity, too small a zero of the right sign. A long double read tells which.
template <typename Real>
void saturate(std::string_view text, Real& value) {
  long double wide = 0;
  auto [ptr, ec] =
      std::from_chars(text.data(), text.data() + text.size(), wide, std::chars_format::general);
  (void)ptr;
  const bool negative = text.front() == '-';
  const Real zero = negative ? -Real(0) : Real(0);
  const Real infinity =
      negative ? -std::numeric_limits<Real>::infinity() : std::numeric_limits<Real>::infinity();
  if (ec == std::errc{} && std::fabs(wide) < 1) {
    value = zero;
  } else if (ec == std::errc{} && std::fabs(wide) <= std::numeric_limits<Real>::max()) {
    value = static_cast<Real>(wide);
  } else {
    // Exponent beyond even the wide type: decide by the exponent's sign.
    auto e = text.find_first_of("eE");
    bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
    value = tiny ? zero : infinity;
  }
}

// A conversion that either holds the value, ends in range handling, or fails.
template <typename Real>
bool finish(Conversion result, std::string_view text, Real& value) {
  if (result == Conversion::out_of_range) {
    saturate(text, value);
  }
  return result != Conversion::failed;
}

template <typename Real>
bool parse_real(std::string_view field, Real& value) {
  if (field.empty()) {
    return false;
  }
  if constexpr (std::is_same_v<Real, float>) {
    if (parse_plain_float(field, value)) {
      return true;
    }
  }
  // A field from_chars may take as it is; a leading '+' or a word such as
  // Infinity needs the plain form first.
  if (is_digit(field[0]) || field[0] == '-' || field[0] == '.') {
    Conversion direct = convert(field, value);
    if (direct != Conversion::failed) {
      return finish(direct, field, value);
    }
  }
  char buf[128];
  std::size_t n = normalise_real(field, buf, sizeof buf);
  if (n == 0) {
    return false;
  }
  std::string_view plain(buf, n);
  return finish(convert(plain, value), plain, value);
}

// One item of a list: a value (possibly repeated), a null, or the end of the
// list (slash) or of the text.
struct Item {
  enum class Kind { value, null, slash, end } kind = Kind::end;
  std::string_view text;
};

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  void reset(std::string_view text) {
    text_ = text;
    pos_ = 0;
    // A comma at the start of a following line may still be the separator
    // of the value that ended the previous line.
  }

  Item next() {
    if (repeat_ > 0) {
      --repeat_;
      return repeated_;
    }
    for (;;) {
      while (pos_ < text_.size() && is_blank(text_[pos_])) {
        ++pos_;
      }
      if (pos_ >= text_.size()) {
        return {Item::Kind::end, {}};
      }
      char c = text_[pos_];
      if (c == ',') {
        ++pos_;
        if (after_value_) {
          after_value_ = false;
          continue;
        }
        return {Item::Kind::null, {}};
      }
      if (c == '/') {
        return {Item::Kind::slash, {}};
      }
      after_value_ = true;
      std::string_view token = take_token();
      // "r*v" and "r*": a repeat count of plain digits before the star.
      std::size_t star = token.find('*');
      if (star != std::string_view::npos && star > 0 && !quoted_) {
        std::int32_t count = 0;
        auto [p, ec] = std::from_chars(token.data(), token.data() + star, count);
        if (ec == std::errc{} && p == token.data() + star && count > 0) {
          std::string_view value = token.substr(star + 1);
          repeated_ = value.empty() ? Item{Item::Kind::null, {}} : Item{Item::Kind::value, value};
          repeat_ = count - 1;
          return repeated_;
        }
      }
      return {Item::Kind::value, token};
    }
  }

  bool quoted() const { return quoted_; }

 private:
  std::string_view take_token() {
    quoted_ = false;
    char c = text_[pos_];
    if (c == '\'' || c == '"') {
      // A quoted text; a doubled quote stands for one.
      quoted_ = true;
      unquoted_.clear();
      ++pos_;
      while (pos_ < text_.size()) {
        if (text_[pos_] == c) {
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == c) {
            unquoted_.push_back(c);
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        unquoted_.push_back(text_[pos_++]);
      }
      return unquoted_;
    }
    std::size_t start = pos_;
    while (pos_ < text_.size()) {
      char d = text_[pos_];
      if (is_blank(d) || d == ',' || d == '/') {
        break;
      }
      ++pos_;
    }
    return text_.substr(start, pos_ - start);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  bool after_value_ = false;
  bool quoted_ = false;
  std::string unquoted_;
  int repeat_ = 0;
  Item repeated_;
};

bool store(const ListTarget& target, std::string_view text, bool quoted) {
  switch (target.kind) {
    case ListTarget::Kind::real4:
      return !quoted && parse_real(text, *static_cast<float*>(target.ptr));
    case ListTarget::Kind::real8:
      return !quoted && parse_real(text, *static_cast<double*>(target.ptr));
    case ListTarget::Kind::int4:
      return !quoted && parse_int4(text, *static_cast<std::int32_t*>(target.ptr));
    case ListTarget::Kind::text:
      static_cast<std::string*>(target.ptr)->assign(text);
      return true;
    case ListTarget::Kind::skip: {
      float ignored = 0;
      return !quoted && parse_real(text, ignored);
    }
  }
  return false;
}

}  // namespace

bool parse_real4(std::string_view field, float& value) { return parse_real(field, value); }
bool parse_real8(std::string_view field, double& value) { return parse_real(field, value); }

bool parse_int4(std::string_view field, std::int32_t& value) {
  if (field.empty()) {
    return false;
  }
  if (field[0] == '+') {
    field.remove_prefix(1);
    if (field.empty() || field[0] == '-') {
      return false;
    }
  }
  std::int32_t v = 0;
  auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  if (ec != std::errc{} || ptr != field.data() + field.size()) {
    return false;
  }
  value = v;
  return true;
}

ListStatus read_list(std::string_view text, std::span<const ListTarget> targets,
                     LineSource* more) {
  // Nearly every line is plain fields separated by blanks: they are read
  // here directly. A comma, slash, repeat count or quote hands the line, from
  // its start, to the general reader, in the state the plain fields left
  // (after a value, so a comma opening the line only separates).
  std::size_t filled = 0;
  bool after_value = false;
  for (;;) {
    const std::size_t line_filled = filled;
    const bool line_after_value = after_value;
    std::size_t pos = 0;
    bool plain = true;
    while (plain && filled < targets.size()) {
      pos = skip_blanks(text, pos);
      if (pos == text.size()) {
        break;
      }
      if (targets[filled].kind == ListTarget::Kind::real4 &&
          scan_plain_float(text, pos, *static_cast<float*>(targets[filled].ptr))) {
        ++filled;
        after_value = true;
        continue;
      }
      const std::size_t start = pos;
      while (pos < text.size() && !is_blank(text[pos])) {
        char c = text[pos];
        if (c == ',' || c == '/' || c == '*' || c == '\'' || c == '"') {
          plain = false;
          break;
        }
        ++pos;
      }
      if (!plain) {
        break;
      }
      if (!store(targets[filled], text.substr(start, pos - start), false)) {
        return ListStatus::bad_value;
      }
      ++filled;
      after_value = true;
    }
    if (!plain) {
      std::string_view rest = text;
      std::size_t first = rest.find_first_not_of(" \t");
      if (line_after_value && first != std::string_view::npos && rest[first] == ',') {
        rest.remove_prefix(first + 1);
      }
      return read_list_general(rest, targets.subspan(line_filled), more);
    }
    if (filled == targets.size()) {
      return ListStatus::ok;
    }
    if (more == nullptr || !more->next_line(text)) {
      return ListStatus::short_line;
    }
  }
}

namespace {

// read_reals from a line that is not plain fields: the rest of the targets
// by read_list, from the line's start. Values read before this line make a
// comma opening it only a separator, as read_list takes it.
ListStatus read_reals_by_list(std::string_view line, float* values, int n, bool after_value,
                              LineSource* more) {
  if (after_value) {
    std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos && line[first] == ',') {
      line.remove_prefix(first + 1);
    }
  }
  constexpr int k_on_stack = 32;
  ListTarget stack_targets[k_on_stack];
  std::vector<ListTarget> heap_targets;
  ListTarget* targets = stack_targets;
  if (n > k_on_stack) {
    heap_targets.resize(static_cast<std::size_t>(n));
    targets = heap_targets.data();
  }
  for (int k = 0; k < n; ++k) {
    targets[k] = real4_target(values[k]);
  }
  return read_list(line, std::span<const ListTarget>(targets, static_cast<std::size_t>(n)), more);
}

}  // namespace

ListStatus read_reals(std::string_view text, float* values, int n, LineSource* more) {
  // Lines of plain decimals go straight into the values; the first line
  // with anything else is read again from its start by read_list.
  int filled = 0;
  for (;;) {
    const int line_filled = filled;
    std::size_t pos = 0;
    while (filled < n) {
      pos = skip_blanks(text, pos);
      if (pos == text.size()) {
        break;
      }
      if (!scan_plain_float(text, pos, values[filled])) {
        return read_reals_by_list(text, values + line_filled, n - line_filled, line_filled > 0,
                                  more);
      }
      ++filled;
    }
    if (filled == n) {
      return ListStatus::ok;
    }
    if (more == nullptr || !more->next_line(text)) {
      return ListStatus::short_line;
    }
  }
}

int read_plain_reals(std::string_view text, float* values, int capacity) {
  int count = 0;
  std::size_t pos = 0;
  for (;;) {
    pos = skip_blanks(text, pos);
    if (pos == text.size()) {
      return count;
    }
    if (count == capacity || !scan_plain_float(text, pos, values[count])) {
      return -1;
    }
    ++count;
  }
}

// Every rule of list-directed input: nulls, repeats, slashes, quoted text.
ListStatus read_list_general(std::string_view text, std::span<const ListTarget> targets,
                             LineSource* more) {
  Scanner scanner(text);
  std::size_t filled = 0;
  while (filled < targets.size()) {
    Item item = scanner.next();
    switch (item.kind) {
      case Item::Kind::value:
        if (!store(targets[filled], item.text, scanner.quoted())) {
          return ListStatus::bad_value;
        }
        ++filled;
        break;
      case Item::Kind::null:
        ++filled;
        break;
      case Item::Kind::slash:
        return ListStatus::ok;
      case Item::Kind::end: {
        std::string_view line;
        if (more == nullptr || !more->next_line(line)) {
          return ListStatus::short_line;
        }
        scanner.reset(line);
        break;
      }
    }
  }
  return ListStatus::ok;
}

}  // namespace flowpack
