/*
 * Tests the low-level decoding of SWMM 5 results one call at a time. decode shows the order the
 * calls need: read_swmm_layout checks the header and fills a SwmmLayout and one kind's object
 * names, swmm_variable_index turns a variable code into its place in that layout's list, and
 * read_swmm_period then reads each period's date and values through a reused scratch buffer. Other
 * tests cover the faults the header check reports, swmm_minutes turning dates into minutes, and
 * SwmmBytes reading a file with any read-ahead.
 */
#include "readers/binary/swmm5_out.h"

#include <gtest/gtest.h>

#include "../../run_flowpack.h"
#include "swmm5_builder.h"

namespace flowpack {
namespace {

using flowpack_test::swmm_file;
using flowpack_test::swmm_value;
using flowpack_test::SwmmContent;

// Pollutant codes follow each kind's fixed codes, one per pollutant: from 8 for subcatchments,
// from 6 for nodes and from 5 for links.
SwmmContent small_model(std::size_t pollutants) {
  SwmmContent c;
  c.subcatchments = {"S1", "S2"};
  c.nodes = {"J1", "Junction-2", "OUT"};
  c.links = {"C1", "C2"};
  for (std::size_t p = 0; p < pollutants; ++p) {
    const auto code = static_cast<std::int32_t>(p);
    c.pollutants.push_back("P" + std::to_string(p));
    c.subcatchment_vars.push_back(8 + code);
    c.node_vars.push_back(6 + code);
    c.link_vars.push_back(5 + code);
  }
  flowpack_test::swmm_add_periods(c, 3);
  return c;
}

struct Decoded {
  SwmmFault fault = SwmmFault::none;
  SwmmLayout layout;
  std::vector<std::string> names;
  std::vector<std::vector<float>> values;  // values[period][object]
  std::vector<double> dates;
};

// On a header fault only fault is set; otherwise there is one row of values per period, with
// object i of period p at values[p][i].
Decoded decode(const std::string& bytes, SwmmKind kind, std::int32_t code) {
  Decoded d;
  SwmmBytes in(bytes);
  d.fault = read_swmm_layout(in, kind, d.layout, d.names);
  if (d.fault != SwmmFault::none) {
    return d;
  }
  // index is the place of code in this kind's list in the file, not the code itself.
  const std::int32_t index = swmm_variable_index(d.layout, kind, code);
  EXPECT_GE(index, 0);
  std::vector<unsigned char> scratch;
  for (std::int64_t p = 0; p < d.layout.periods; ++p) {
    std::vector<float> values(d.names.size());
    double date = 0.0;
    EXPECT_TRUE(read_swmm_period(in, d.layout, p, kind, index, date, values.data(), scratch));
    d.values.push_back(values);
    d.dates.push_back(date);
  }
  return d;
}

TEST(Swmm5Out, EachKindGivesItsNamesAndTheValueOfItsCodeWithOrWithoutPollutants) {
  const struct {
    SwmmKind kind;
    std::int32_t code;
    std::vector<std::string> names;
  } kinds[] = {
      {SwmmKind::subcatchment, 4, {"S1", "S2"}},
      {SwmmKind::node, 4, {"J1", "Junction-2", "OUT"}},
      {SwmmKind::link, 0, {"C1", "C2"}},
  };
  for (std::size_t pollutants : {0u, 2u}) {
    const SwmmContent c = small_model(pollutants);
    for (const auto& k : kinds) {
      Decoded d = decode(swmm_file(c), k.kind, k.code);
      ASSERT_EQ(d.fault, SwmmFault::none);
      EXPECT_TRUE(d.layout.closed);
      EXPECT_EQ(d.names, k.names);
      ASSERT_EQ(d.layout.periods, 3);
      for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(d.dates[p], c.periods[p].date);
        for (std::size_t i = 0; i < k.names.size(); ++i) {
          // The reader's kind plus one is the kind number swmm_value uses, so the expected value
          // is made the same way the file's was.
          EXPECT_EQ(d.values[p][i], swmm_value(static_cast<int>(k.kind) + 1, i, k.code, p))
              << "pollutants " << pollutants << ", kind " << static_cast<int>(k.kind) << ", object "
              << i << ", period " << p;
        }
      }
    }
  }
}

TEST(Swmm5Out, TheValueIsFoundByItsCodeWhereverTheListHasIt) {
  SwmmContent c = small_model(0);
  c.node_vars = {5, 4, 0};  // an engine listing fewer variables, in another order
  c.link_vars = {1};
  c.periods.clear();
  flowpack_test::swmm_add_periods(c, 2);
  Decoded d = decode(swmm_file(c), SwmmKind::node, 4);
  ASSERT_EQ(d.fault, SwmmFault::none);
  // Code 4 is second in {5, 4, 0}, so its index is 1; values[1][2] is OUT in the second period.
  EXPECT_EQ(swmm_variable_index(d.layout, SwmmKind::node, 4), 1);
  EXPECT_EQ(d.values[1][2], swmm_value(2, 2, 4, 1));
  EXPECT_EQ(swmm_variable_index(d.layout, SwmmKind::link, 0), -1) << "link flow not listed";
}

TEST(Swmm5Out, FaultsAndRunsThatDidNotFinish) {
  const SwmmContent good = small_model(1);
  const std::string whole = swmm_file(good);
  // A period: its date, 2 subcatchments × 9, 3 nodes × 7, 2 links × 6, 15 system values.
  const std::size_t period_bytes = 8 + 4 * (2 * 9 + 3 * 7 + 2 * 6 + 15);

  SwmmContent wrong_magic = good;
  wrong_magic.magic = 516114521;
  SwmmContent failed = good;
  failed.error_code = 207;
  SwmmContent no_closing = good;
  no_closing.closing = false;
  SwmmContent stated_more = good;
  // A closing record that claims five periods while three are present makes the file count as not
  // closed, with the three read.
  stated_more.stated_periods = 5;
  // A name whose length runs past the end of the file.
  std::string long_name = whole;
  long_name[28] = '\x7f';
  long_name[29] = '\x7f';
  // More objects than the file has bytes for, and a negative count.
  std::string many_nodes = whole;
  many_nodes[16] = '\xff';
  many_nodes[17] = '\xff';
  many_nodes[18] = '\xff';
  many_nodes[19] = '\x0f';
  std::string negative = whole;
  negative[23] = '\x80';
  // Taking off the last 24 bytes and half of a period of 8 + 4 × 66 = 272 bytes leaves two whole
  // periods and part of the third.
  std::string cut_in_period = whole.substr(0, whole.size() - 24 - period_bytes / 2);

  const struct {
    const char* what;
    std::string bytes;
    SwmmFault fault;
    bool closed;
    std::int64_t periods;
  } cases[] = {
      {"whole file", whole, SwmmFault::none, true, 3},
      {"wrong identifying number", swmm_file(wrong_magic), SwmmFault::not_results, false, 0},
      {"too short for a number", "\x5a\x91", SwmmFault::not_results, false, 0},
      {"text file", "Time,Flow\n0,1\n", SwmmFault::not_results, false, 0},
      {"error code", swmm_file(failed), SwmmFault::run_failed, false, 0},
      {"no closing record", swmm_file(no_closing), SwmmFault::none, false, 3},
      {"closing record states more periods", swmm_file(stated_more), SwmmFault::none, false, 3},
      {"cut inside the third period", cut_in_period, SwmmFault::none, false, 2},
      {"cut in the header", whole.substr(0, 60), SwmmFault::damaged, false, 0},
      {"name length past the end", long_name, SwmmFault::damaged, false, 0},
      {"node count past the end", many_nodes, SwmmFault::damaged, false, 0},
      {"negative link count", negative, SwmmFault::damaged, false, 0},
  };
  // closed and periods mean something only without a fault, so they are checked only then.
  for (const auto& c : cases) {
    SwmmBytes in(c.bytes);
    SwmmLayout layout;
    std::vector<std::string> names;
    EXPECT_EQ(read_swmm_layout(in, SwmmKind::node, layout, names), c.fault) << c.what;
    if (c.fault == SwmmFault::none) {
      EXPECT_EQ(layout.closed, c.closed) << c.what;
      EXPECT_EQ(layout.periods, c.periods) << c.what;
    }
  }
}

TEST(Swmm5Out, PeriodDatesAsMinutesFromMidnightOfTheFirstDay) {
  const double day = 36526.0;
  // Minutes count from midnight of the first date's day, not from the first date: day + 300 s
  // against the same date gives 5, and 600 s into the next day gives 1440 + 10 = 1450.
  const struct {
    double date;
    double first;
    float minutes;
  } cases[] = {
      {day + 300.0 / 86400.0, day + 300.0 / 86400.0, 5.0f},
      {day + 1.0 + 600.0 / 86400.0, day + 300.0 / 86400.0, 1450.0f},  // the next day
      {day + 0.5, day + 0.25, 720.0f},
      {day + 30.5 / 86400.0, day, 0.5083333f},  // seconds are kept
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(swmm_minutes(c.date, c.first), c.minutes) << c.date;
  }
  EXPECT_EQ(swmm_minutes(day + 300.0 / 86400.0, day), 5.0f) << "exactly, not a hair off";
}

TEST(Swmm5Out, FileReadsGiveTheFileBytesWhateverTheReadAhead) {
  std::string bytes;
  // Each byte is made from its index, so the expected content of any read is a slice of the same
  // string.
  for (int i = 0; i < 5000; ++i) {
    bytes.push_back(static_cast<char>(i * 7 % 251));
  }
  flowpack_test::TempFolder work;
  const auto path = work.path() / "bytes.out";
  flowpack_test::write_file(path, bytes);
  const struct {
    std::int64_t position;
    std::size_t n;
  } reads[] = {{0, 4}, {4, 8}, {4990, 10}, {100, 3000}, {50, 10}, {4000, 1000}, {0, 5000}};
  // No read-ahead, one smaller than most reads, a moderate one and one larger than the file; jumps
  // back and overlapping reads must give the same bytes in each case.
  for (std::size_t ahead :
       {std::size_t{0}, std::size_t{7}, std::size_t{64}, std::size_t{1} << 20}) {
    SwmmBytes in;
    ASSERT_TRUE(in.open(path.string()));
    EXPECT_EQ(in.size(), 5000);
    in.set_read_ahead(ahead);
    for (const auto& r : reads) {
      std::string got(r.n, '\0');
      ASSERT_TRUE(in.read_at(r.position, got.data(), r.n)) << ahead << " " << r.position;
      EXPECT_EQ(got, bytes.substr(static_cast<std::size_t>(r.position), r.n))
          << "read ahead " << ahead << ", position " << r.position;
    }
    char b[4];
    // 4998 + 4 runs past the 5000-byte end, so the read must fail rather than return part.
    EXPECT_FALSE(in.read_at(4998, b, 4)) << "past the end";
    EXPECT_FALSE(in.read_at(-1, b, 1));
  }
  SwmmBytes folder;
  // A folder opened as a file must fail.
  EXPECT_FALSE(folder.open(work.path().string()));
}

}  // namespace
}  // namespace flowpack
