#pragma once
// The header of an XP-SWMM interface (.int) or external (.ext) file, read in
// whichever of the five physical layouts of xp_records.h the file has. The
// records, in this order (REAL is REAL8 in layouts 1 and 3, REAL4 otherwise):
//
//   H1  TITLE(1) CHAR*80
//   H2  TITLE(2) CHAR*80
//   H3  STARTDATE INTEGER (year × 1000 + day of year), STARTTIME REAL
//   H4  TITLE(3) CHAR*80
//   H5  TITLE(4) CHAR*80
//   H6  SOURCE CHAR*20, NNODE INTEGER, NPOLLUT INTEGER, LAYOUTVALUE REAL
//   node names, in one of two forms chosen by H6:
//     whole-step (LAYOUTVALUE > 0, or SOURCE is exactly "rafts"): one record
//       of NNODE names, CHAR*16 in layouts 1 and 3, CHAR*10 in 2, 4 and 5
//       (in layout 5 behind one more 4-byte field that carries nothing used);
//     per-value (otherwise): NNODE records of one CHAR*16 name each
//   with NPOLLUT ≥ 1: pollutant names CHAR*16, their units CHAR*16 and
//     NDIM INTEGER, one record each
//   TAILVALUE REAL
//
// The time steps follow (xp_steps.h). In layout 5 two markers (the end of
// the previous record and the start of the next) stand before every record
// but the first, which has one, and three 4-byte fields before the
// whole-step name record.
//
// Which layout a file has is not written anywhere: each is tried from the
// start of the file in the order 1 to 5 and the first whose H1-H6 pass a
// plausibility test wins.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "readers/binary/xp_records.h"

namespace flowpack {

inline constexpr std::size_t k_xp_name_width = 16;

struct XpHeader {
  XpFileLayout layout = XpFileLayout::none;
  std::array<std::array<char, 80>, 4> titles{};
  std::int32_t startdate = 0;
  double starttime = 0.0;
  std::array<char, 20> source{};
  std::int32_t nnode = 0;
  std::int32_t npollut = 0;
  double layoutvalue = 0.0;
  std::string names;            // KJN: 16 characters per node, in file order
  std::string pollutant_names;  // 16 characters per pollutant
  std::string pollutant_units;  // 16 characters per pollutant
  std::vector<std::int32_t> ndim;
  double tailvalue = 0.0;

  // The 16-character name of node i (0-based).
  std::string_view node_name(std::int32_t i) const {
    return std::string_view(names).substr(static_cast<std::size_t>(i) * k_xp_name_width,
                                          k_xp_name_width);
  }
};

// SOURCE up to its last non-blank character is exactly "rafts" (letter case
// and leading blanks count).
bool xp_source_is_rafts(const XpHeader& header);

// The node names come in one whole-step record rather than one per node.
bool xp_whole_step_names(const XpHeader& header);

// Whether H1-H6 as read look like a real header: `h6_read` is false when
// the H6 record could not be read completely.
bool xp_header_plausible(bool h6_read, std::int32_t nnode, std::int32_t npollut,
                         std::int32_t startdate, double starttime, double layoutvalue);

// Tries the layouts in order on the open file and returns the first whose
// header is plausible, or none. The header keeps H1-H6 of the last try; a
// field that could not be read keeps the value of the try before.
XpFileLayout detect_xp_layout(XpFile& file, XpHeader& header);
// The same for a named file; none when it cannot be opened.
XpFileLayout detect_xp_layout(const std::string& path, XpHeader& header);

// Reads the whole header again from the start of the file in the detected
// layout: H1-H6, the node names, the pollutant records and the tail record,
// leaving the file at the first time step. A record that fails to read does
// not stop the others.
void read_xp_header(XpFile& file, XpHeader& header);

}  // namespace flowpack
