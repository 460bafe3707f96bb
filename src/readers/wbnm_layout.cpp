#include "readers/wbnm_layout.h"

#include <charconv>
#include <vector>

#include "support/text.h"

namespace flowpack {

namespace {

constexpr std::string_view k_plain_peak_summary = "#####START_PEAK_SUMMARY";
constexpr std::string_view k_peak_summary = "START_PEAK_SUMMARY";
constexpr std::string_view k_model_word = "WBNM";


// Letter case ignored; compared in place, as marker lines are many.
bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (to_upper(a[i]) != to_upper(b[i])) {
      return false;
    }
  }
  return true;
}

// `text` begins with `word`, letter case ignored.
bool starts_with_word(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && same_word(text.substr(0, word.size()), word);
}

std::string_view skip_blanks(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string_view{} : text.substr(i);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  for (;;) {
    std::size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string_view::npos ? text.npos : at - from));
    if (at == std::string_view::npos) {
      return parts;
    }
    from = at + 1;
  }
}

// A decimal number as it may stand in a file name: "p" for the point, no
// leading zeros before the units, no trailing zeros after the point, and no
// point left without decimals ("1.00" gives "1", "0.50" gives "0p5", "63.2"
// gives "63p2"). Empty when the text is not such a number.
std::string decimal_name(std::string_view text) {
  std::size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) {
    return {};
  }
  for (char c : whole) {
    if (!is_digit(c)) {
      return {};
    }
  }
  for (char c : fraction) {
    if (!is_digit(c)) {
      return {};
    }
  }
  while (whole.size() > 1 && whole.front() == '0') {
    whole.remove_prefix(1);
  }
  while (!fraction.empty() && fraction.back() == '0') {
    fraction.remove_suffix(1);
  }
  std::string name = whole.empty() ? std::string("0") : std::string(whole);
  if (!fraction.empty()) {
    name += 'p';
    name += fraction;
  }
  return name;
}

// A pattern number with at least two digits ("1" gives "01"), so that the
// names of one ensemble sort in pattern order. Empty unless all digits.
std::string pattern_name(std::string_view digits) {
  unsigned value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
    return {};
  }
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

// The tag's parts before the bracket, split at '-', and its kind (the word in
// the bracket, closing bracket optional).
struct TagParts {
  std::vector<std::string_view> parts;
  std::string_view kind;
};

TagParts tag_parts(std::string_view tag) {
  TagParts result;
  std::size_t open = tag.find('(');
  std::string_view body = rtrim(tag.substr(0, open));
  if (open != std::string_view::npos) {
    std::string_view kind = tag.substr(open + 1);
    if (std::size_t close = kind.find(')'); close != std::string_view::npos) {
      kind = kind.substr(0, close);
    }
    result.kind = trim(kind);
  }
  result.parts = split(body, '-');
  return result;
}

// The storm number that leads every tag.
bool storm_part(std::string_view part) {
  return !pattern_name(part).empty();
}

// "1PTP" gives "TP01" (point temporal pattern 1); another kind of pattern
// keeps its letters before the number ("1ATP" gives "ATP01").
std::string des16_pattern(std::string_view part) {
  std::size_t letters = 0;
  while (letters < part.size() && is_digit(part[letters])) {
    ++letters;
  }
  std::string number = pattern_name(part.substr(0, letters));
  std::string_view kind = part.substr(letters);
  if (number.empty() || kind.empty()) {
    return {};
  }
  for (char c : kind) {
    if (!is_letter(c)) {
      return {};
    }
  }
  return (same_word(kind, "PTP") ? std::string("TP") : uppercase(kind)) + number;
}

}  // namespace

bool is_peak_summary_marker(std::string_view line) {
  if (has_flag(line, k_plain_peak_summary)) {
    return true;
  }
  std::size_t hashes = line.find_first_not_of('#');
  if (hashes == std::string_view::npos || hashes < 5) {
    return false;
  }
  std::string_view rest = skip_blanks(line.substr(hashes));
  if (starts_with_word(rest, k_model_word)) {
    rest = skip_blanks(rest.substr(k_model_word.size()));
    if (rest.empty() || rest.front() != '-') {
      return false;
    }
    rest = skip_blanks(rest.substr(1));
  }
  return starts_with_word(rest, k_peak_summary);
}

bool is_simulation_marker(std::string_view line) {
  return has_flag(line, "#####START_SIMULATION");
}

bool is_hydrograph_end_marker(std::string_view line) {
  return has_flag(line, "#####END_HYDROGRAPHS_");
}

bool is_meta_file_start(std::string_view line) {
  return has_flag(line, "#####START_META_FILE");
}

bool is_meta_file_end(std::string_view line) {
  return has_flag(line, "#####END_META_FILE");
}

std::int32_t storm_marker_number(std::string_view line) {
  constexpr std::string_view marker = "#####START_STORM#";
  if (!starts_with_word(line, marker)) {
    return 0;
  }
  std::string_view rest = line.substr(marker.size());
  std::size_t digits = 0;
  while (digits < rest.size() && is_digit(rest[digits])) {
    ++digits;
  }
  std::int32_t k = 0;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + digits, k);
  return error == std::errc{} && end == rest.data() + digits ? k : 0;
}

std::string_view name_before_tag(std::string_view text) {
  return rtrim(text.substr(0, text.find("::")));
}

std::string_view tag_of(std::string_view line) {
  std::size_t at = line.find("::");
  return at == std::string_view::npos ? std::string_view{} : trim(line.substr(at + 2));
}

bool is_design_tag(std::string_view tag) {
  std::string_view kind = tag_parts(tag).kind;
  return same_word(kind, "DES16") || same_word(kind, "DES87");
}

std::string design_event_name(std::string_view tag) {
  TagParts t = tag_parts(tag);
  if (t.parts.size() != 4 || !storm_part(t.parts[0])) {
    return {};
  }
  std::string probability = decimal_name(t.parts[1]);
  std::string duration = decimal_name(t.parts[2]);
  if (probability.empty() || duration.empty()) {
    return {};
  }
  if (same_word(t.kind, "DES16")) {
    std::string pattern = des16_pattern(t.parts[3]);
    return pattern.empty() ? std::string{} : probability + "pcAEP_" + duration + "min_" + pattern;
  }
  if (same_word(t.kind, "DES87")) {
    std::string pattern = pattern_name(t.parts[3]);
    return pattern.empty() ? std::string{} : probability + "yrARI_" + duration + "min_TP" + pattern;
  }
  return {};
}

std::string safe_tag_name(std::string_view tag) {
  std::string name;
  bool gap = false;
  for (char c : tag) {
    if (is_letter(c) || is_digit(c) || c == '-' || c == '.') {
      if (gap && !name.empty()) {
        name += '_';
      }
      gap = false;
      name += c == '.' ? 'p' : c;
    } else {
      gap = true;
    }
  }
  return name;
}

}  // namespace flowpack
