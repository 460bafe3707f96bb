// The usage text, README.md and the user guide tell engineers which switches
// there are and what the outputs are called; they must say what the program
// does. The switches each lists are compared with the usage text, and every
// output name they show is checked against the names the end-to-end cases
// produce: from its kind's word on ("_critical.out.csv" of
// "Q1p_Meta_critical.out.csv") it must end some file a case writes.

#include <gtest/gtest.h>

#include <set>

#include "driver/command_line.h"
#include "run_flowpack.h"

namespace fs = std::filesystem;

namespace {

const fs::path k_source = FLOWPACK_SOURCE_DIR;

// "-dt<min>", "-mr EVENTS", "-j<n>" name the switches -dt, -mr, -j.
std::string switch_name(std::string_view shown) {
  std::size_t end = shown.find_first_not_of('-');
  while (end < shown.size() &&
         (std::isalnum(static_cast<unsigned char>(shown[end])) != 0 || shown[end] == '?')) {
    ++end;
  }
  return std::string(shown.substr(0, end));
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Every switch the usage text gives a line of its own.
std::set<std::string> usage_switches() {
  std::set<std::string> names;
  for (const std::string& line : lines_of(flowpack::usage_text())) {
    if ((line.starts_with("    -") || line.starts_with("or  -")) && line.size() > 4) {
      names.insert(switch_name(std::string_view(line).substr(4)));
    }
  }
  return names;
}

// The switches in the first cells of a Markdown file's tables: every
// `-name` between backquotes there.
std::set<std::string> table_switches(const fs::path& file) {
  std::set<std::string> names;
  for (const std::string& line : lines_of(flowpack_test::read_file(file))) {
    if (!line.starts_with("| `-")) {
      continue;
    }
    const std::string cell = line.substr(1, line.find('|', 1) - 1);
    for (std::size_t at = cell.find("`-"); at != std::string::npos; at = cell.find("`-", at + 1)) {
      names.insert(switch_name(std::string_view(cell).substr(at + 1)));
      at = cell.find('`', at + 1);
      if (at == std::string::npos) {
        break;
      }
    }
  }
  return names;
}

TEST(Docs, TheSwitchTablesListWhatTheUsageTextLists) {
  const std::set<std::string> usage = usage_switches();
  ASSERT_GT(usage.size(), 20u);
  EXPECT_EQ(table_switches(k_source / "README.md"), usage);
  // The guide leaves out the switch kept for old command lines only, and
  // shows the help switch with its short forms.
  std::set<std::string> taught = usage;
  taught.erase("-dss");
  taught.insert({"-h", "-?"});
  EXPECT_EQ(table_switches(k_source / "docs" / "user-guide.md"), taught);
}

// The words an output name is known by, each up to the end of the name.
constexpr std::string_view k_output_words[] = {"_critical", "_peak_Q", "_tot", "_loc"};

bool name_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.' || c == '-' ||
         c == '*' || c == '?' || c == '%';
}

// The output names a text shows, as the part from their kind's word on.
std::set<std::string> shown_output_ends(const std::string& text) {
  std::set<std::string> ends;
  for (std::size_t i = 0; i < text.size();) {
    if (!name_character(text[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && name_character(text[j])) {
      ++j;
    }
    std::string name = text.substr(i, j - i);
    i = j;
    while (!name.empty() && name.back() == '.') {
      name.pop_back();  // the end of a sentence
    }
    if (name == "flowpack_study.csv" || name == "flowpack_study.html") {
      ends.insert(name);
      continue;
    }
    for (std::string_view word : k_output_words) {
      const std::size_t at = name.find(word);
      // A word alone ("_critical in place of _peak_Q") is no name.
      if (at != std::string::npos && name.find('.', at) != std::string::npos) {
        ends.insert(name.substr(at));
        break;
      }
    }
  }
  return ends;
}

std::vector<std::string> golden_output_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(k_source / "tests" / "golden")) {
    if (entry.is_regular_file() && entry.path().parent_path().filename() == "expected") {
      names.push_back(entry.path().filename().string());
    }
  }
  return names;
}

TEST(Docs, EveryOutputNameShownEndsLikeAFileTheProgramWrites) {
  const std::vector<std::string> written = golden_output_names();
  const struct {
    const char* where;
    std::string text;
  } texts[] = {
      {"usage text", flowpack::usage_text()},
      {"README.md", flowpack_test::read_file(k_source / "README.md")},
      {"docs/user-guide.md", flowpack_test::read_file(k_source / "docs" / "user-guide.md")},
  };
  for (const auto& t : texts) {
    const std::set<std::string> ends = shown_output_ends(t.text);
    EXPECT_GT(ends.size(), 3u) << t.where;
    for (const std::string& end : ends) {
      const bool found = std::any_of(written.begin(), written.end(),
                                     [&](const std::string& name) { return name.ends_with(end); });
      EXPECT_TRUE(found) << t.where << " shows an output ending in " << end
                         << ", which no end-to-end case writes";
    }
  }
}

}  // namespace
