/*
 * Tests the URBS reader at three levels. First it checks the parameter line parser, where -1 marks
 * a count that was not found and readable turns false when a value after a marker is not an
 * integer. It then checks the date parser, which returns hours since the start of 1900 and ends
 * the run on a date it cannot read. Last it runs the whole reader through run_reader on small
 * tables, wrapped rows, very wide rows and each refusal. Times in the store are in minutes.
 */
#include "readers/urbs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "reader_harness.h"
#include "support/console.h"
#include "support/units.h"

namespace flowpack {
namespace {

using flowpack_test::run_reader;
using flowpack_test::values_of;

// A marker that is missing leaves -1 and still counts as readable. A marker followed by "x",
// "12.5" or nothing sets readable to false, but keeps any count that was already read.
TEST(UrbsParameters, LocationsAndValues) {
  const struct {
    std::string_view line;
    std::int32_t locations;
    std::int32_t values;
    bool readable;
  } cases[] = {
      {"DATA PARAMETERS : Locations = 3  Values = 120", 3, 120, true},
      {"DATA PARAMETERS : Locations=3 Values=120", 3, 120, true},
      {"DATA PARAMETERS : Locations = 3", 3, -1, true},
      {"DATA PARAMETERS : Values = 2, Locations = 4,", 4, 2, true},
      // The spelling further right wins.
      {"DATA PARAMETERS : Locations= 2 Locations = 5 Values=7", 5, 7, true},
      {"DATA PARAMETERS : Locations = 2 Values = 7 Locations= 9", 9, 7, true},
      {"DATA PARAMETERS : locations = 2 values = 7", -1, -1, true},  // markers keep their case
      {"DATA PARAMETERS : Locations = x  Values = 120", -1, 120, false},
      {"DATA PARAMETERS : Locations = 3  Values = 12.5", 3, -1, false},
      {"DATA PARAMETERS : Values = 9 Locations =", -1, 9, false},
  };
  for (const auto& c : cases) {
    UrbsParameters p = urbs_parameters(c.line);
    EXPECT_EQ(p.locations, c.locations) << c.line;
    EXPECT_EQ(p.values, c.values) << c.line;
    EXPECT_EQ(p.readable, c.readable) << c.line;
  }
}

TEST(UrbsDateHours, HoursSince1900FromTheDateColumns) {
  const struct {
    std::string_view text;
    double hours;
  } cases[] = {
      {"Mon Jan 01 1900 00:00", 0.0},
      {"Thu Mar 01 1900 06:30", 1422.5},
      {"Tue Jan 01 1901 00:00:00 ", 8760.0},
      {"Mon Jan 01 2001 09:00", (101 * 365 + 25) * 24.0 + 9.0},
      {"xxx JAN 01 2001 10:30", (101 * 365 + 25) * 24.0 + 10.5},  // month in any case
      {"    feb 01 2001  0: 0", (101 * 365 + 25 + 31) * 24.0},
      {"Fri Feb 29 2008 01:00", (108 * 365 + 26 + 31 + 28) * 24.0 + 1.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(urbs_date_hours(c.text), c.hours) << c.text;
  }
}

// Each date fails in a different place: the year before 1900, a misspelt month, a missing day, an
// hour with a letter in it, missing minutes, or a letter O in the year.
TEST(UrbsDateHours, UnreadableDatesEndTheRun) {
  const struct {
    std::string_view text;
    std::string_view message;
  } cases[] = {
      {"Sun Dec 31 1899 23:00",
       "ERROR - Date outside expected range, earlier than 1900. Contact "
       "support@flowpack.invalid\n"},
      {"Mon Jnu 01 2001 09:00", "ERROR - Unable to extract month from URBS date:Mon Jnu 01 2001 09:00\n"},
      {"Mon Jan    2001 09:00", "ERROR - Reading argument value: Mon Jan    2001 09:00\n"},
      {"Mon Jan 01 2001 9h:00", "ERROR - Reading argument value: Mon Jan 01 2001 9h:00\n"},
      {"Mon Jan 01 2001 09", "ERROR - Reading argument value: Mon Jan 01 2001 09\n"},
      {"Mon Jan 01 20O1 09:00", "ERROR - Reading argument value: Mon Jan 01 20O1 09:00\n"},
  };
  for (const auto& c : cases) {
    // While the call runs, console output goes to a string and console input to an empty script.
    // Both are put back before the checks, so the next case starts from the normal console.
    std::string console;
    console_capture(&console);
    console_script_input("");
    // run_to_end gives the status the run ends with; 1 is expected for every bad date.
    const int status = flowpack_test::run_to_end([&] { urbs_date_hours(c.text); });
    console_capture(nullptr);
    console_use_stdin();
    EXPECT_EQ(status, 1) << c.text;
    // rfind with a position of 0 only matches at the start, so the console must begin with the
    // message.
    EXPECT_EQ(console.rfind(c.message, 0), 0u) << c.text << "\n" << console;
  }
}

// When date is set, the first column is read as a date, and times count in minutes from the first
// row.
RunOptions urbs_options(bool date) {
  RunOptions options;
  options.input_format = FileKind::urbs;
  options.date = date;
  return options;
}

// The header declares two locations and two values, followed by a rule line.
const std::string k_head = "DATA PARAMETERS : Locations = 2  Values = 2\n ------------------------\n";

TEST(UrbsReader, NamesValuesAndTimes) {
  const struct {
    const char* label;
    std::string text;
    bool date;
    std::vector<std::string> names;
    std::vector<std::vector<float>> values;
    std::vector<float> times;
  } cases[] = {
      {"without a type line the line after the names is still passed over",
       k_head + "                   Outlet   Dam\n      0.0   1 2\n      0.5   3 4\n      1.0   5 6\n",
       false,
       {"Outlet", "Dam"},
       {{3, 5}, {4, 6}},
       {30, 60}},
      {"types in capitals count no hydrograph: the locations stay as read",
       k_head + "                   Outlet   Dam\n                   CALC     CALC\n 0 1 2\n 1 3 4\n",
       false,
       {"Outlet", "Dam"},
       {{1, 3}, {2, 4}},
       {0, 60}},
      {"with dates, notes above the table are passed over and times count from the first row",
       k_head +
           "Date                     Outlet   Dam\n"
           "                         Calc     Calc\n"
           " Catchment average     12.5\n"
           " Urbanised fraction    0.15\n"
           "Mon Jan 01 2001 09:00       1.5      2.5\n"
           "Mon Jan 01 2001 10:30       3.5      4.5\n",
       true,
       {"Outlet", "Dam"},
       {{1.5f, 3.5f}, {2.5f, 4.5f}},
       {0, 90}},
      {"a recorded hydrograph is named after its location and type, read from column 20",
       "DATA PARAMETERS : Locations = 1  Values = 1\n ------------\n"
       "                   Outlet   Outlet\n"
       "                   Calc      Recd\n"
       "  0.0  1.25  2.5\n",
       false,
       {"Outlet", "Outlet - Recd"},
       {{1.25f}, {2.5f}},
       {0}},
  };
  for (const auto& c : cases) {
    auto outcome = run_reader(read_urbs, c.text, urbs_options(c.date));
    ASSERT_EQ(outcome.exit_status, -1) << c.label << "\n" << outcome.console;
    ASSERT_EQ(outcome.store.series_count, static_cast<std::int32_t>(c.names.size())) << c.label;
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      auto n = static_cast<std::int32_t>(i + 1);
      EXPECT_EQ(outcome.store.at(n).id, c.names[i]) << c.label;
      EXPECT_EQ(values_of(outcome.store, n), c.values[i]) << c.label << " series " << n;
      // Every series of a case is expected to share the first and last time.
      EXPECT_EQ(outcome.store.at(n).first_time, c.times.front()) << c.label;
      EXPECT_EQ(outcome.store.at(n).last_time, c.times.back()) << c.label;
    }
  }
}

// Rows wrapped onto a second line, one continuation opening with a comma
// (which only separates), and more rows than the reader gathers at once
// before handing them to the series.
TEST(UrbsReader, WrappedRowsReachTheirSeriesInOrder) {
  // Each row is split over two lines: the time and A's flow, then B's flow. Rows run from 0 to 17
  // hours.
  constexpr int k_rows = 18;
  std::string text = "DATA PARAMETERS : Locations = 2  Values = 18\n ------------\n"
                     "                   A        B\n                   Calc     Calc\n";
  std::vector<float> a;
  std::vector<float> b;
  for (int r = 0; r < k_rows; ++r) {
    // At r = 5, the continuation line opens with a comma; the expected B value is still 11.
    text += " " + std::to_string(r) + " " + std::to_string(2 * r) + "\n" + (r == 5 ? " ," : " ") +
            std::to_string(2 * r + 1) + "\n";
    a.push_back(static_cast<float>(2 * r));
    b.push_back(static_cast<float>(2 * r + 1));
  }
  auto outcome = run_reader(read_urbs, text, urbs_options(false));
  ASSERT_EQ(outcome.exit_status, -1) << outcome.console;
  EXPECT_EQ(values_of(outcome.store, 1), a);
  EXPECT_EQ(values_of(outcome.store, 2), b);
  // The last row is at 17 hours, which gives 60 × 17 = 1020 minutes.
  EXPECT_EQ(outcome.store.at(2).last_time, 60.0f * (k_rows - 1));
}

TEST(UrbsReader, RowsOfOverTenThousandCharactersAreReadWhole) {
  // A large basin: 1200 locations give rows of about 11,000 characters.
  constexpr int k_locations = 1200;
  constexpr int k_rows = 3;
  std::string names = std::string(19, ' ');
  std::string types = names;
  for (int i = 1; i <= k_locations; ++i) {
    std::string name = "L" + std::to_string(i);
    // Padding each name to nine characters keeps it lined up with the nine-character "Calc" cells.
    name.resize(9, ' ');
    names += name;
    types += "Calc     ";
  }
  std::string text = "DATA PARAMETERS : Locations = " + std::to_string(k_locations) +
                     "  Values = " + std::to_string(k_rows) + "\n ------------------------\n" +
                     names + "\n" + types + "\n";
  char cell[32];
  for (int r = 0; r < k_rows; ++r) {
    std::snprintf(cell, sizeof cell, "%10.2f", 0.5 * r);
    text += cell;
    for (int i = 1; i <= k_locations; ++i) {
      // Even "1200.250" is only eight characters, so a blank still separates every cell. The
      // quarters and eighths are exact in a float.
      std::snprintf(cell, sizeof cell, "%9.3f", i + 0.125 * r);
      text += cell;
    }
    text += "\n";
  }
  auto outcome = run_reader(read_urbs, text, urbs_options(false));
  ASSERT_EQ(outcome.exit_status, -1) << outcome.console.substr(0, 2000);
  ASSERT_EQ(outcome.store.series_count, k_locations);
  for (int i = 1; i <= k_locations; ++i) {
    const auto f = static_cast<float>(i);
    ASSERT_EQ(values_of(outcome.store, i), (std::vector<float>{f, f + 0.125f, f + 0.25f}))
        << "location " << i;
  }
  EXPECT_EQ(outcome.store.at(k_locations).id, "L1200");
  // The rows are at 0, 0.5 and 1.0 hours, so the last time is 60 minutes.
  EXPECT_EQ(outcome.store.at(k_locations).last_time, 60.0f);
}

TEST(UrbsReader, EveryRefusalHasItsMessage) {
  const std::string names = "                   Outlet   Dam\n                   Calc     Calc\n";
  const struct {
    const char* label;
    std::string text;
    bool date;
    std::string message;
  } cases[] = {
      {"no parameter line", "  DATA PARAMETERS : Locations = 2  Values = 2\n",
       false, "URBS hydrograph table: no \"DATA PARAMETERS :\" line"},
      {"no Values", "DATA PARAMETERS : Locations = 2\n", false,
       "ERROR - Could not read number of locations and/or values from URBS .q file.\n"},
      {"unreadable count", "DATA PARAMETERS : Locations = two Values = 2\n", false,
       "ERROR - Reading number of locations and/or values from URBS .q file.\n"},
      {"too many locations", "DATA PARAMETERS : Locations = 10001 Values = 2\n", false,
       "\nNumber of Hydrographs: 10001\nNumber of Values:      2\n"
       "\nERROR - Exceeded maximum number of 10000 URBS time-series allowed.\n"},
      {"too many values", "DATA PARAMETERS : Locations = 2 Values = 10001\n", false,
       "\nERROR - Exceeded maximum number of 10000 points in a URBS time-series.\n"},
      {"no rule line", "DATA PARAMETERS : Locations = 2 Values = 2\n-----\n", false,
       "\nERROR - Could not find \"---------------\" line above hydrograph locations\n"},
      {"no rows", k_head + names + " Time  Flows\n ---  ---\n", false,
       "\nERROR - Failed to find any hydrograph data in URBS .q file\n"},
      {"the file ends inside a row", k_head + names + " 0 1 2\n 1 3\n", false,
       "\nRnVal = 2\nERROR - Reading input file at line           6\n"},
      {"a dated row short of flows", k_head + names +
           "Mon Jan 01 2001 09:00       1.5      2.5\nMon Jan 01 2001 10:00       1.5\n",
       true, "j = 1 datestr = Mon Jan 01 2001 09:00\nERROR - Reading input file at line           6\n"},
      {"a dated row before 1900", k_head + names + "Mon Jan 01 1899 09:00       1.5      2.5\n",
       true, "\nRnVal = 2\nERROR - Date outside expected range, earlier than 1900."},
  };
  for (const auto& c : cases) {
    auto outcome = run_reader(read_urbs, c.text, urbs_options(c.date));
    EXPECT_EQ(outcome.exit_status, 1) << c.label;
    // The "no parameter line" message comes in nothing_of_kind and the others in the console, so
    // the find searches both texts together.
    EXPECT_NE((outcome.console + outcome.nothing_of_kind).find(c.message), std::string::npos)
        << c.label << "\n" << outcome.console;
  }
}

}  // namespace
}  // namespace flowpack
