/*
 * Tests the HTML study page and its helpers. xml_fault is a one-pass well-formedness checker that
 * keeps a stack of open element names. Each page test renders a page with study_page, runs it
 * through xml_fault first, and then searches the output for expected fragments: escaped names, no
 * outside references, plot and marker counts, and AEP chart ticks. The last test checks html_text
 * escaping and duration_label wording directly.
 */
#include "analysis/critical_page.h"
#include "analysis/study_page.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <vector>

namespace flowpack {
namespace {

// A small well-formedness check, enough for what an XML parser demands of
// the page: every element closed in order, attribute values quoted, only
// known entities, no bare '<' or '&' in text. Returns "" or what is wrong.
std::string xml_fault(std::string_view xml) {
  // Names of elements opened and not yet closed, innermost last; a closing tag must match
  // open.back().
  std::vector<std::string> open;
  std::size_t i = 0;
  // Advances k past name characters and returns them; an empty result means no name starts at k,
  // as with "< y".
  auto name_at = [&](std::size_t& k) {
    std::size_t from = k;
    while (k < xml.size() && (std::isalnum(static_cast<unsigned char>(xml[k])) || xml[k] == '-' ||
                              xml[k] == ':' || xml[k] == '_')) {
      ++k;
    }
    return std::string(xml.substr(from, k - from));
  };
  // Takes k at a '&'. Only the five named entities and hex character references pass; "R&D</a>"
  // fails because no ';' follows.
  auto entity_ok = [&](std::size_t k) {
    std::size_t end = xml.find(';', k);
    if (end == std::string_view::npos || end - k > 10) {
      return false;
    }
    std::string_view e = xml.substr(k + 1, end - k - 1);
    if (e == "amp" || e == "lt" || e == "gt" || e == "quot" || e == "apos") {
      return true;
    }
    // The size check needs at least one digit after "#x"; decimal references like "&#233;" are
    // rejected.
    if (e.size() > 2 && e.substr(0, 2) == "#x") {
      return e.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string_view::npos;
    }
    return false;
  };
  // The doctype is skipped only at the very start; anywhere else "<!" has no name and is reported
  // as a bare '<'.
  if (xml.substr(0, 15) == "<!DOCTYPE html>") {
    i = 15;
  }
  while (i < xml.size()) {
    char c = xml[i];
    if (c == '&') {
      if (!entity_ok(i)) {
        return "bad entity at " + std::to_string(i);
      }
      // Only the '&' is stepped over; the rest of the entity is scanned as plain text.
      ++i;
      continue;
    }
    if (c != '<') {
      ++i;
      continue;
    }
    ++i;
    bool closing = i < xml.size() && xml[i] == '/';
    if (closing) {
      ++i;
    }
    std::string name = name_at(i);
    if (name.empty()) {
      return "bare '<' at " + std::to_string(i);
    }
    if (closing) {
      // The name must be followed directly by '>', so "</a >" is rejected.
      if (open.empty() || open.back() != name || i >= xml.size() || xml[i] != '>') {
        return "</" + name + "> does not close the open element";
      }
      open.pop_back();
      ++i;
      continue;
    }
    // Reads attributes until "/>", which opens nothing, or '>', which pushes the element.
    while (true) {
      while (i < xml.size() && std::isspace(static_cast<unsigned char>(xml[i]))) {
        ++i;
      }
      if (i >= xml.size()) {
        return "unended tag " + name;
      }
      if (xml.substr(i, 2) == "/>") {
        i += 2;
        break;
      }
      if (xml[i] == '>') {
        open.push_back(name);
        ++i;
        break;
      }
      std::string attribute = name_at(i);
      if (attribute.empty() || i + 1 >= xml.size() || xml[i] != '=' || xml[i + 1] != '"') {
        return "unquoted attribute in " + name;
      }
      i += 2;
      // A value with no closing quote runs to the end, and the next pass of the loop reports an
      // unended tag.
      while (i < xml.size() && xml[i] != '"') {
        if (xml[i] == '<' || (xml[i] == '&' && !entity_ok(i))) {
          return "bad attribute value in " + name;
        }
        ++i;
      }
      ++i;
    }
  }
  // With elements still open, the innermost one is named.
  return open.empty() ? "" : "unclosed " + open.back();
}

TEST(CriticalPage, CheckerFindsFaults) {
  EXPECT_EQ(xml_fault("<a><b x=\"1\"/>t &amp; u</a>"), "");
  // Each string breaks a different rule: misnesting, an unquoted value, a bare '<', an unknown
  // entity, and an unclosed element.
  for (const char* bad : {"<a><b></a></b>", "<a x=1></a>", "<a>x < y</a>", "<a>R&D</a>", "<a>"}) {
    EXPECT_NE(xml_fault(bad), "") << bad;
  }
}

TEST(CriticalPage, WellFormedSelfContainedPage) {
  auto cell = [](float q) { return PeakCell{q, 1}; };
  StudyGroup group;
  group.name = "Q100";
  group.storms = {
      {"30m_tp01", 30, {cell(4), cell(1)}},
      {"60m_tp01", 60, {cell(5), PeakCell{}}},
      {"60m_tp02", 60, {cell(6), PeakCell{}}},
      {"2h <b>&", 120, {cell(3)}},
  };
  group.storm_files = {{"30m_tp01.ts1"}, {"60m_tp01.ts1"}, {"60m_tp02.ts1"}, {"2h <b>&.ts1"}};
  // Three locations; "Nowhere" (index 2) has no peak in any storm.
  group.results = critical_of_group(group.storms, 3);
  // Names with markup characters and a Windows-1252 en dash.
  const std::vector<std::string> ids = {"Creek & <Dam>", "Bridge \x96 east", "Nowhere"};
  const std::string page = study_page(
      ids, {group},
      StudyFiles{
          "Critical storm duration: Q100*.out (runs)", {}, "m3/s", Statistic::median, {}});
  EXPECT_EQ(xml_fault(page), "");
  // No script, no src and no http link: the page must work offline as a single file.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("src="), std::string::npos);
  EXPECT_EQ(page.find("href=\"http"), std::string::npos);
  EXPECT_NE(page.find("<h4>Creek &amp; &lt;Dam&gt;</h4>"), std::string::npos);
  // Byte 0x96 is not valid UTF-8, so it is read as Windows-1252 and written as a character
  // reference.
  EXPECT_NE(page.find("Bridge &#x2013; east"), std::string::npos);
  EXPECT_NE(page.find("No storm has a peak at: Nowhere."), std::string::npos);
  EXPECT_NE(page.find("Peak flow (m3/s)"), std::string::npos);
  EXPECT_EQ(page.find("input units"), std::string::npos);
  // The storms to run name their files.
  EXPECT_NE(page.find("<td class=\"wrap\">60m_tp02.ts1</td>"), std::string::npos);
  // One plot per location with peaks; the critical box and the
  // representative dot marked once each per plot.
  auto count = [&](std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = page.find(what); at != std::string::npos; at = page.find(what, at + 1)) {
      ++n;
    }
    return n;
  };
  EXPECT_EQ(count("<svg "), 2u);
  EXPECT_EQ(count("class=\"box critical\""), 2u);
  EXPECT_EQ(count("class=\"dot representative\""), 2u);
  EXPECT_EQ(count("class=\"dot"), 5u);  // every member: four storms, then one
  // Printed, no card is cut across a page.
  EXPECT_NE(page.find(".card{"), std::string::npos);
  EXPECT_NE(page.find("break-inside:avoid"), std::string::npos);
}

// The chart of the critical figure against AEP: round ticks from zero, the
// peak axis in the input's units, the AEP axis in percent, AEPs as people
// write them.
TEST(CriticalPage, AepChartAxes) {
  auto group = [](std::string name, double aep, float peak) {
    StudyGroup g;
    g.name = std::move(name);
    g.aep_percent = aep;
    g.storms = {{g.name + "_60m", 60, {PeakCell{peak, 1}}}};
    g.results = critical_of_group(g.storms, 1);
    return g;
  };
  // 100 * -expm1(-0.5) is the percent for 0.5EY, which is expected to print as 39.35%.
  const std::vector<StudyGroup> groups = {group("0.5EY", 100 * -std::expm1(-0.5), 7.3f),
                                          group("1pc", 1, 13.2f)};
  const std::string page =
      study_page({"Outlet"}, groups,
                 StudyFiles{"Flood study: runs", {}, "m3/s", Statistic::median, {}});
  EXPECT_EQ(xml_fault(page), "");
  const std::size_t chart = page.find("<div class=\"chart\">");
  ASSERT_NE(chart, std::string::npos);
  // Only the chart's own svg is searched, so tick labels from the location plots cannot match.
  const std::string svg = page.substr(chart, page.find("</svg>", chart) - chart);
  // Peaks of 7.3 and 13.2 are expected to give ticks 0 to 15 in steps of 5, with no 20 tick above
  // the largest peak.
  for (const char* tick : {">0</text>", ">5</text>", ">10</text>", ">15</text>"}) {
    EXPECT_NE(svg.find(tick), std::string::npos) << tick;
  }
  EXPECT_EQ(svg.find(">20</text>"), std::string::npos);
  EXPECT_NE(svg.find(">39.35%</text>"), std::string::npos);
  EXPECT_NE(svg.find("AEP (%, logarithmic)"), std::string::npos);
  EXPECT_NE(svg.find("Critical median (m3/s)"), std::string::npos);
}

TEST(CriticalPage, TextAndLabels) {
  EXPECT_EQ(html_text("a&b<c>\"d\""), "a&amp;b&lt;c&gt;&quot;d&quot;");
  EXPECT_EQ(html_text("caf\xC3\xA9"), "caf\xC3\xA9");  // UTF-8 kept
  // A lone 0xE9 is not UTF-8, so it becomes a reference; the two-byte form above passes through
  // unchanged.
  EXPECT_EQ(html_text("caf\xE9"), "caf&#xe9;");        // else Windows-1252
  EXPECT_EQ(html_text("a\x01"
                      "b"),
            "a&#xfffd;b");  // no control characters in XML
  // 30 and 100 stay in minutes while 90 and 4320 are shown in hours.
  EXPECT_EQ(duration_label(30), "30 min");
  EXPECT_EQ(duration_label(90), "1.5 h");
  EXPECT_EQ(duration_label(100), "100 min");
  EXPECT_EQ(duration_label(4320), "72 h");
}

}  // namespace
}  // namespace flowpack
