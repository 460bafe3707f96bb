/*
 * Reads the header of an XP-SWMM file and works out its layout. detect_xp_layout tries each layout
 * from the start of the file, reading H1-H6, and keeps the first whose values pass
 * xp_header_plausible. read_xp_header then reads again from the start in that layout and adds the
 * node names, the pollutant records and the tail value. XpFile holds the layout and a per-record
 * success flag, so a failed field skips the rest of its record while later records are still
 * tried. Names are kept in blank-padded 16-character slots.
 */
#include "readers/binary/xp_layout.h"

#include <cstring>

#include "support/text.h"

namespace flowpack {

namespace {

// The first plausible layout wins, so this order decides between layouts that could all read a
// header.
constexpr XpFileLayout k_layouts_in_order[] = {
    XpFileLayout::stream_double, XpFileLayout::stream_single, XpFileLayout::record_double,
    XpFileLayout::record_single, XpFileLayout::stream_marked};

// The single-precision constants of the plausibility test, as doubles.
constexpr double k_tiny = static_cast<double>(1.0e-10f);
constexpr double k_huge_layout_value = static_cast<double>(2.0e30f);

// `markers` is the number of 4-byte fields skipped before the record in layout 5; the result is
// false when the text or the record's framing failed.
bool read_text_record(XpFile& file, int markers, char* out, std::size_t width) {
  file.begin_record(markers);
  file.read_text(out, width);
  return file.end_record();
}

// H1-H6 from the start of the file; true when H6 was read completely.
bool read_first_records(XpFile& file, XpHeader& header) {
  // H1 has one marker in layout 5 and every later record has two, because nothing comes before the
  // first record.
  read_text_record(file, 1, header.titles[0].data(), 80);
  read_text_record(file, 2, header.titles[1].data(), 80);
  file.begin_record(2);
  // After a field that fails, the rest of the record is not read.
  file.read_int(header.startdate);
  file.read_real(header.starttime);
  file.end_record();
  read_text_record(file, 2, header.titles[2].data(), 80);
  read_text_record(file, 2, header.titles[3].data(), 80);
  file.begin_record(2);
  file.read_text(header.source.data(), header.source.size());
  file.read_int(header.nnode);
  file.read_int(header.npollut);
  file.read_real(header.layoutvalue);
  return file.end_record();
}

void read_node_names(XpFile& file, XpHeader& header) {
  // A negative count is treated as zero, so `names` ends up empty rather than sized from a wrapped
  // value.
  const auto nnode = static_cast<std::size_t>(header.nnode > 0 ? header.nnode : 0);
  // Slots start as blanks, so a name that fails to read stays blank, and a 10-character name
  // leaves the last 6 characters of its slot blank.
  header.names.assign(nnode * k_xp_name_width, ' ');
  if (xp_whole_step_names(header)) {
    // Layouts 2, 4 and 5 keep 10 characters of each name.
    const std::size_t width = file.doubles() ? k_xp_name_width : 10;
    // Three markers, because layout 5 has one more 4-byte field in front of this record.
    file.begin_record(3);
    for (std::size_t i = 0; i < nnode; ++i) {
      // After a failed name the record is ended without reading further, and the remaining slots
      // stay blank.
      if (!file.read_text(&header.names[i * k_xp_name_width], width)) {
        break;
      }
    }
    file.end_record();
    return;
  }
  for (std::size_t i = 0; i < nnode; ++i) {
    read_text_record(file, 2, &header.names[i * k_xp_name_width], k_xp_name_width);
  }
}

void read_pollutants(XpFile& file, XpHeader& header) {
  const auto npollut = static_cast<std::size_t>(header.npollut > 0 ? header.npollut : 0);
  header.pollutant_names.assign(npollut * k_xp_name_width, ' ');
  header.pollutant_units.assign(npollut * k_xp_name_width, ' ');
  header.ndim.assign(npollut, 0);
  if (npollut == 0) {
    return;
  }
  // Names first, then units: two records, each of npollut 16-character fields.
  for (std::string* texts : {&header.pollutant_names, &header.pollutant_units}) {
    file.begin_record(2);
    for (std::size_t j = 0; j < npollut; ++j) {
      if (!file.read_text(&(*texts)[j * k_xp_name_width], k_xp_name_width)) {
        break;
      }
    }
    file.end_record();
  }
  file.begin_record(2);
  for (std::size_t j = 0; j < npollut; ++j) {
    if (!file.read_int(header.ndim[j])) {
      break;
    }
  }
  file.end_record();
}

}  // namespace

bool xp_source_is_rafts(const XpHeader& header) {
  return rtrim(std::string_view(header.source.data(), header.source.size())) == "rafts";
}

bool xp_whole_step_names(const XpHeader& header) {
  return header.layoutvalue > 0.0 || xp_source_is_rafts(header);
}

bool xp_header_plausible(bool h6_read, std::int32_t nnode, std::int32_t npollut,
                         std::int32_t startdate, double starttime, double layoutvalue) {
  if (!h6_read) {
    return false;
  }
  // A header read in the wrong width shifts every later field, so counts and dates often come out
  // negative or far too large and are rejected here.
  if (nnode < 0 || npollut < 0 || startdate < 0) {
    return false;
  }
  if (nnode > 100000 || npollut > 1000 || startdate > 20000000) {
    return false;
  }
  if (starttime > 2.0e10 || starttime < 0.0) {
    return false;
  }
  // Reals read in the wrong width come out as tiny or huge numbers; a
  // not-a-number fails none of these comparisons and passes.
  if (starttime > 0.0 && starttime < k_tiny) {
    return false;
  }
  if (layoutvalue > k_huge_layout_value) {
    return false;
  }
  // Only the magnitude is tested against the tiny band, so a layout value of exactly 0 passes, as
  // does a negative one.
  double magnitude = layoutvalue < 0.0 ? -layoutvalue : layoutvalue;
  return !(magnitude > 0.0 && magnitude < k_tiny);
}

XpFileLayout detect_xp_layout(XpFile& file, XpHeader& header) {
  for (XpFileLayout layout : k_layouts_in_order) {
    // start goes back to byte 0 and clears the record state, so each try reads the same bytes
    // fresh.
    file.start(layout);
    bool h6_read = read_first_records(file, header);
    if (xp_header_plausible(h6_read, header.nnode, header.npollut, header.startdate,
                            header.starttime, header.layoutvalue)) {
      header.layout = layout;
      return layout;
    }
  }
  header.layout = XpFileLayout::none;
  return XpFileLayout::none;
}

XpFileLayout detect_xp_layout(const std::string& path, XpHeader& header) {
  XpFile file;
  if (!file.open(path)) {
    header.layout = XpFileLayout::none;
    return XpFileLayout::none;
  }
  return detect_xp_layout(file, header);
}

void read_xp_header(XpFile& file, XpHeader& header) {
  // Go back to the start, since detection may have left the file anywhere.
  file.start(header.layout);
  read_first_records(file, header);
  read_node_names(file, header);
  read_pollutants(file, header);
  // The tail record has two markers in layout 5, like every record after the first.
  file.begin_record(2);
  file.read_real(header.tailvalue);
  file.end_record();
}

}  // namespace flowpack
