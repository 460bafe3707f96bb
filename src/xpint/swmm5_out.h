#pragma once
// The binary results file (.out) of an EPA SWMM 5 run. Little-endian; INT4 a
// 4-byte integer, REAL4 a 4-byte and REAL8 an 8-byte IEEE real:
//
//   opening   7 INT4: 516114522, engine version, flow units code (0 CFS,
//             1 GPM, 2 MGD, 3 CMS, 4 LPS, 5 MLD), subcatchments S, nodes N,
//             links L, pollutants P
//   names     S + N + L + P names, each an INT4 length and that many bytes,
//             then P INT4 concentration units codes
//   properties  for subcatchments, nodes and links in turn: INT4 count c,
//             c INT4 codes, then c REAL4 for every object of the kind
//   variables for subcatchments, nodes, links and the system in turn: INT4
//             count, then that many INT4 variable codes
//   interval  REAL8 start date, INT4 report step in seconds
//   periods   each: REAL8 date, then REAL4 values: every subcatchment's
//             variables, every node's, every link's, the system's
//   closing   6 INT4: positions of names, properties and periods, number of
//             periods, the run's error code, 516114522
//
// Dates are days since 30 December 1899, the fraction the time of day. The
// closing record's positions are 4 bytes and wrap in files over 2 GB, so
// every position here is derived from the sizes of what comes before it
// (8 bytes) and the closing record only checks them. A run that stopped or
// is still going has no closing record; its complete periods are read all
// the same. The value wanted is found by its code in the file's own list of
// variables, since pollutants lengthen the lists and older engines wrote
// fewer variables.
//
// Reading goes through SwmmBytes, over a file read in large blocks or over
// bytes in memory, so that the decoding can be tested without files.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace flowpack {

inline constexpr std::int32_t k_swmm_magic = 516114522;

// The system is a kind of its own with one object, whose variables follow
// every link's in a period.
enum class SwmmKind { subcatchment = 0, node = 1, link = 2, system = 3 };

// Random access to the bytes of a results file. In a file, reads come from a
// block read ahead from the position asked, so that periods following each
// other cost one system read per block; a read ahead of 0 reads exactly what
// is asked, for files whose periods are mostly values that are not wanted.
class SwmmBytes {
 public:
  SwmmBytes() = default;
  explicit SwmmBytes(std::string_view bytes);
  ~SwmmBytes();
  SwmmBytes(const SwmmBytes&) = delete;
  SwmmBytes& operator=(const SwmmBytes&) = delete;

  // False when the file cannot be opened or its size not told.
  bool open(const std::string& path);
  std::int64_t size() const { return size_; }
  void set_read_ahead(std::size_t bytes) { read_ahead_ = bytes; }
  // The n bytes from `position` on; false when they are not all there.
  bool read_at(std::int64_t position, void* out, std::size_t n);
  bool int_at(std::int64_t position, std::int32_t& value);

 private:
  bool fill(std::int64_t position, std::size_t n);

  std::FILE* file_ = nullptr;
  std::int64_t size_ = 0;
  std::int64_t file_position_ = -1;  // where the stream stands; -1 unknown
  std::size_t read_ahead_ = std::size_t{1} << 20;
  std::vector<unsigned char> block_;
  const unsigned char* data_ = nullptr;  // the bytes held: in memory or the block
  std::int64_t data_position_ = 0;
  std::size_t data_size_ = 0;
};

enum class SwmmFault {
  none,
  not_results,  // the identifying number is wrong at the start
  damaged,      // counts or name lengths that cannot fit in the file
  run_failed,   // the closing record gives an error code other than 0
};

struct SwmmLayout {
  std::int32_t version = 0;
  std::int32_t flow_units = 0;
  std::int32_t count[4] = {0, 0, 0, 1};  // subcatchments, nodes, links, the system
  std::int32_t npollut = 0;
  // The pollutants' names and concentration units codes (0 mg/L, 1 ug/L,
  // 2 counts/L), in the order of their variable codes.
  std::vector<std::string> pollutants;
  std::vector<std::int32_t> pollutant_units;
  std::vector<std::int32_t> variables[4];  // codes per kind, in period order
  double start_date = 0.0;
  std::int32_t step_seconds = 0;

  std::int64_t properties_position = 0;
  std::int64_t results_position = 0;
  std::int64_t period_bytes = 0;

  // From the closing record, when there is one.
  bool closed = false;  // present and agreeing with the sizes
  std::int32_t error_code = 0;
  // Periods to read: the closing record's number when it agrees, otherwise
  // the periods the file holds in full.
  std::int64_t periods = 0;
};

// Reads everything before the periods and the closing record, the names of
// the objects of `kind` (the others are passed over; the system has none)
// and the pollutants'.
SwmmFault read_swmm_layout(SwmmBytes& in, SwmmKind kind, SwmmLayout& layout,
                           std::vector<std::string>& names);

// Where the variable `code` stands in the kind's list; -1 when not listed.
std::int32_t swmm_variable_index(const SwmmLayout& layout, SwmmKind kind, std::int32_t code);

// Which values of a period are read: `count` values `stride` bytes apart,
// the first `offset` bytes into the period (past its date).
struct SwmmPick {
  std::int64_t offset = 8;
  std::int64_t stride = 4;
  std::int32_t count = 0;
};

// The variable at `index` of every object of the kind.
SwmmPick swmm_pick(const SwmmLayout& layout, SwmmKind kind, std::int32_t index);
// Every system variable, in the file's order.
SwmmPick swmm_system_pick(const SwmmLayout& layout);

// Period `period` (from 0): its date, and the values picked into `values`.
// `scratch` is reused from period to period. False when the period is not
// all there.
bool read_swmm_period(SwmmBytes& in, const SwmmLayout& layout, std::int64_t period,
                      const SwmmPick& pick, double& date, float* values,
                      std::vector<unsigned char>& scratch);
// The same for the variable at `index` of every object of the kind.
bool read_swmm_period(SwmmBytes& in, const SwmmLayout& layout, std::int64_t period, SwmmKind kind,
                      std::int32_t index, double& date, float* values,
                      std::vector<unsigned char>& scratch);

// Bytes of a period not holding the values wanted; a reader far apart from
// the next wanted value is better off seeking than reading through.
std::int64_t swmm_period_gap(const SwmmLayout& layout, const SwmmPick& pick);

// "CFS", "CMS", ... for a flow units code; empty for a code not known.
std::string_view swmm_flow_units(std::int32_t code);

// The time of a date in minutes from midnight of `first_date`'s day, to the
// millisecond: whole seconds come back from a day fraction a few
// microseconds off.
float swmm_minutes(double date, double first_date);

}  // namespace flowpack
