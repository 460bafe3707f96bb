/*
 * Decodes a SWMM 5 results file read through SwmmBytes. read_swmm_layout walks the opening, names,
 * properties and variable lists with a LayoutWalk that refuses any count the remaining bytes
 * cannot hold, then sizes one period and reads the closing record to settle how many periods are
 * read. swmm_pick and swmm_system_pick turn the layout into an offset, stride and count within a
 * period, and read_swmm_period reads each period's date and those values. The layout must be read
 * first, since every period's position is derived from it.
 */
#include "xpint/swmm5_out.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "support/platform.h"
#include "xpint/xp_records.h"

namespace flowpack {

namespace {

// The opening record is 7 INT4 (28 bytes), the closing record 6 INT4 (24 bytes); the opening size
// is also the names' position the closing record states.
constexpr std::int64_t k_opening_bytes = 28;
constexpr std::int64_t k_closing_bytes = 24;

// Built byte by byte so the result does not depend on the host's byte order: bytes 01 00 00 00
// give 1.
std::uint32_t le32(const unsigned char* b) {
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// Walks the sections before the periods, keeping the position in 8 bytes.
// Every count taken from the file is checked against the bytes left before
// it is multiplied, so no product can overflow.
class LayoutWalk {
 public:
  explicit LayoutWalk(SwmmBytes& in) : in_(in) {}

  std::int64_t position() const { return position_; }
  std::int64_t left() const { return in_.size() - position_; }

  // The position moves only when all 4 bytes were read, so a failed take leaves the walk where it
  // was.
  bool take_int(std::int32_t& value) {
    if (!in_.int_at(position_, value)) {
      return false;
    }
    position_ += 4;
    return true;
  }
  // A count of items of `width` bytes each that must still fit in the file.
  bool take_count(std::int32_t& count, std::int64_t width) {
    // Dividing what is left by the width, rather than multiplying the count, keeps the test from
    // overflowing: with 100 bytes left and width 4, at most 25 is accepted.
    return take_int(count) && count >= 0 && count <= left() / width;
  }
  // A negative or past-the-end skip fails without moving the position.
  bool skip(std::int64_t bytes) {
    if (bytes < 0 || bytes > left()) {
      return false;
    }
    position_ += bytes;
    return true;
  }
  // The length has already passed take_count, so it is never negative; read_at still fails if the
  // bytes are not all there.
  bool take_text(std::string& text, std::int32_t length) {
    text.resize(static_cast<std::size_t>(length));
    if (!in_.read_at(position_, text.data(), text.size())) {
      return false;
    }
    position_ += length;
    return true;
  }
  bool take_double(double& value) {
    unsigned char b[8];
    if (!in_.read_at(position_, b, 8)) {
      return false;
    }
    position_ += 8;
    // The REAL8 is put together from its two little-endian halves, low word first.
    value = std::bit_cast<double>(static_cast<std::uint64_t>(le32(b)) |
                                  static_cast<std::uint64_t>(le32(b + 4)) << 32);
    return true;
  }

 private:
  SwmmBytes& in_;
  std::int64_t position_ = 0;
};

// Goes through the four name groups in file order: subcatchments, nodes and links from
// count[0..2], then the pollutants from npollut, since count[3] is the system's single object.
bool read_names(LayoutWalk& walk, SwmmKind kind, SwmmLayout& layout,
                std::vector<std::string>& names) {
  std::string name;
  for (int k = 0; k < 4; ++k) {
    const std::int32_t count = k < 3 ? layout.count[k] : layout.npollut;
    // The group whose index equals `kind` is kept in `names`, otherwise the pollutant group is
    // kept in the layout; every other group is passed over by its lengths.
    std::vector<std::string>* wanted = k == static_cast<int>(kind) ? &names
                                       : k == 3                    ? &layout.pollutants
                                                                   : nullptr;
    if (wanted != nullptr) {
      wanted->reserve(static_cast<std::size_t>(count));
    }
    for (std::int32_t i = 0; i < count; ++i) {
      std::int32_t length = 0;
      // Each name's length is a count of 1-byte items, so take_text and skip are never asked for
      // more than the file holds.
      if (!walk.take_count(length, 1)) {
        return false;
      }
      if (wanted != nullptr) {
        if (!walk.take_text(name, length)) {
          return false;
        }
        wanted->push_back(name);
      } else if (!walk.skip(length)) {
        return false;
      }
    }
  }
  // After the names come one INT4 concentration units code per pollutant.
  layout.pollutant_units.resize(static_cast<std::size_t>(layout.npollut));
  for (std::int32_t& units : layout.pollutant_units) {
    if (!walk.take_int(units)) {
      return false;
    }
  }
  return true;
}

// For each of the three object kinds: a count c of property codes, the c codes, then c REAL4 for
// every object of the kind.
bool skip_properties(LayoutWalk& walk, const SwmmLayout& layout) {
  for (int k = 0; k < 3; ++k) {
    const std::int32_t objects = layout.count[k];
    std::int32_t codes = 0;
    if (!walk.take_count(codes, 4) || !walk.skip(4 * static_cast<std::int64_t>(codes))) {
      return false;
    }
    // Checked before multiplying: with c = 2 and 80 bytes left, at most 10 objects fit (8 bytes
    // each).
    if (codes > 0 && objects > walk.left() / (4 * static_cast<std::int64_t>(codes))) {
      return false;
    }
    if (!walk.skip(4 * static_cast<std::int64_t>(codes) * objects)) {
      return false;
    }
  }
  return true;
}

// Four lists, the system's last, each count checked at 4 bytes per code before the codes are read.
bool read_variables(LayoutWalk& walk, SwmmLayout& layout) {
  for (auto& codes : layout.variables) {
    std::int32_t n = 0;
    if (!walk.take_count(n, 4)) {
      return false;
    }
    codes.resize(static_cast<std::size_t>(n));
    for (std::int32_t& code : codes) {
      if (!walk.take_int(code)) {
        return false;
      }
    }
  }
  return true;
}

// Bytes of one period; false when it cannot fit in the file at all, which a
// period count of zero would hide.
bool size_period(SwmmLayout& layout, std::int64_t file_size) {
  // Every value is a REAL4, so no period can hold more than a quarter of the file's bytes; each
  // kind's product is checked against that before it is added.
  const std::int64_t room = file_size / 4;
  std::int64_t values = 0;
  for (int k = 0; k < 4; ++k) {
    const auto per_object = static_cast<std::int64_t>(layout.variables[k].size());
    if (per_object > 0 && layout.count[k] > room / per_object) {
      return false;
    }
    values += per_object * layout.count[k];
    if (values > room) {
      return false;
    }
  }
  // Example: 2 nodes of 3 variables, 1 link of 5 and 4 system variables give 6 + 5 + 4 = 15 values
  // and 8 + 60 = 68 bytes; the system counts once because count[3] is 1. The result is at least 8,
  // so the divisions by period_bytes below never divide by zero.
  layout.period_bytes = 8 + 4 * values;
  return true;
}

// Reads the closing record, if the file ends with one, and settles how
// many periods are read.
void read_closing(SwmmBytes& in, SwmmLayout& layout) {
  const std::int64_t size = in.size();
  std::int32_t closing[6] = {};
  // A closing record is taken as present only when 24 bytes follow the periods' start and its last
  // INT4 is the file mark.
  bool present = size - layout.results_position >= k_closing_bytes;
  for (int k = 0; present && k < 6; ++k) {
    present = in.int_at(size - k_closing_bytes + 4 * k, closing[k]);
  }
  present = present && closing[5] == k_swmm_magic;
  if (present) {
    layout.error_code = closing[4];
    // The positions wrap past 4 GB (and turn negative past 2 GB), so only
    // their low 32 bits can agree.
    auto low = [](std::int64_t position) { return static_cast<std::uint32_t>(position); };
    const std::int64_t stated = closing[3];
    const std::int64_t held = size - layout.results_position - k_closing_bytes;
    // Closed only when all three positions agree in their low 32 bits and the bytes between the
    // periods and the closing record are exactly the stated number of periods: 680 bytes of
    // 68-byte periods with 10 stated agree.
    layout.closed = low(k_opening_bytes) == static_cast<std::uint32_t>(closing[0]) &&
                    low(layout.properties_position) == static_cast<std::uint32_t>(closing[1]) &&
                    low(layout.results_position) == static_cast<std::uint32_t>(closing[2]) &&
                    held % layout.period_bytes == 0 && held / layout.period_bytes == stated;
    if (layout.closed) {
      layout.periods = stated;
      return;
    }
  }
  // Otherwise the periods held in full are read, a partial last period dropped by the division:
  // 700 bytes of 68-byte periods give 10, the last 20 bytes unread.
  const std::int64_t held = size - layout.results_position - (present ? k_closing_bytes : 0);
  layout.periods = held > 0 ? held / layout.period_bytes : 0;
}

}  // namespace

// Reads come only from these bytes: data_ points at the caller's storage, which must outlive the
// object, and with no file a read outside them fails.
SwmmBytes::SwmmBytes(std::string_view bytes)
    : size_(static_cast<std::int64_t>(bytes.size())),
      data_(reinterpret_cast<const unsigned char*>(bytes.data())),
      data_size_(bytes.size()) {}

SwmmBytes::~SwmmBytes() {
  if (file_ != nullptr) {
    std::fclose(file_);
  }
}

// A directory is refused before opening; the size is taken once here and any held bytes are
// dropped so the first read fills a block.
bool SwmmBytes::open(const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path_of(path), ignored)) {
    return false;
  }
  file_ = open_file(path, "rb");
  if (file_ == nullptr) {
    return false;
  }
  size_ = file_end(file_);
  file_position_ = -1;
  data_ = nullptr;
  data_size_ = 0;
  return size_ >= 0;
}

bool SwmmBytes::fill(std::int64_t position, std::size_t n) {
  // The stream is sought only when it does not already stand at `position`, so blocks that follow
  // each other are read without a seek; a failed seek leaves the stream's position unknown.
  if (file_position_ != position && !seek_file(file_, position)) {
    file_position_ = -1;
    return false;
  }
  block_.resize(n);
  std::size_t got = std::fread(block_.data(), 1, n, file_);
  file_position_ = position + static_cast<std::int64_t>(got);
  data_ = block_.data();
  data_position_ = position;
  data_size_ = got;
  // A short read keeps what arrived as the held block but reports failure.
  return got == n;
}

bool SwmmBytes::read_at(std::int64_t position, void* out, std::size_t n) {
  // The position is checked to lie within the file before size_ - position is taken, so that
  // difference is never negative when compared with n.
  if (position < 0 || position > size_ || static_cast<std::uint64_t>(size_ - position) < n) {
    return false;
  }
  if (n == 0) {
    return true;
  }
  // Served from the held bytes when the whole range lies inside them: a block of 500 bytes at 1000
  // serves 100 bytes at 1200 (offset 200, 300 held past it).
  const std::int64_t offset = position - data_position_;
  if (data_ != nullptr && offset >= 0 && static_cast<std::uint64_t>(offset) <= data_size_ &&
      data_size_ - static_cast<std::size_t>(offset) >= n) {
    std::memcpy(out, data_ + offset, n);
    return true;
  }
  if (file_ == nullptr) {
    return false;
  }
  // The block read is at least n bytes, otherwise the read ahead, and never past the end of the
  // file.
  const auto to_end = static_cast<std::uint64_t>(size_ - position);
  const std::size_t block =
      static_cast<std::size_t>(std::min<std::uint64_t>(std::max(n, read_ahead_), to_end));
  if (!fill(position, block)) {
    return false;
  }
  std::memcpy(out, data_, n);
  return true;
}

bool SwmmBytes::int_at(std::int64_t position, std::int32_t& value) {
  unsigned char b[4];
  if (!read_at(position, b, 4)) {
    return false;
  }
  value = static_cast<std::int32_t>(le32(b));
  return true;
}

SwmmFault read_swmm_layout(SwmmBytes& in, SwmmKind kind, SwmmLayout& layout,
                           std::vector<std::string>& names) {
  // Both outputs are reset first so a failure leaves nothing from an earlier file.
  layout = SwmmLayout{};
  names.clear();
  LayoutWalk walk(in);
  std::int32_t magic = 0;
  if (!walk.take_int(magic) || magic != k_swmm_magic) {
    return SwmmFault::not_results;
  }
  std::int32_t counts[4] = {};
  if (!walk.take_int(layout.version) || !walk.take_int(layout.flow_units) ||
      !walk.take_int(counts[0]) || !walk.take_int(counts[1]) || !walk.take_int(counts[2]) ||
      !walk.take_int(counts[3])) {
    return SwmmFault::damaged;
  }
  // Each name takes at least its 4-byte length.
  std::int64_t objects = 0;
  // Summed in 64 bits so four INT4 counts cannot overflow; each name takes at least its 4-byte
  // length, so the total must fit in a quarter of the bytes left.
  for (std::int32_t count : counts) {
    if (count < 0) {
      return SwmmFault::damaged;
    }
    objects += count;
  }
  if (objects > walk.left() / 4) {
    return SwmmFault::damaged;
  }
  // count[3] becomes the system's one object; the pollutant count is kept apart in npollut.
  std::copy(counts, counts + 3, layout.count);
  layout.count[3] = 1;
  layout.npollut = counts[3];
  if (!read_names(walk, kind, layout, names)) {
    return SwmmFault::damaged;
  }
  // Kept to be compared with the closing record's properties position.
  layout.properties_position = walk.position();
  if (!skip_properties(walk, layout) || !read_variables(walk, layout) ||
      !walk.take_double(layout.start_date) || !walk.take_int(layout.step_seconds)) {
    return SwmmFault::damaged;
  }
  layout.results_position = walk.position();
  if (!size_period(layout, in.size())) {
    return SwmmFault::damaged;
  }
  // The error code comes only from a closing record; a file without one keeps error_code 0 and is
  // converted.
  read_closing(in, layout);
  if (layout.error_code != 0) {
    return SwmmFault::run_failed;
  }
  return SwmmFault::none;
}

std::int32_t swmm_variable_index(const SwmmLayout& layout, SwmmKind kind, std::int32_t code) {
  const auto& codes = layout.variables[static_cast<int>(kind)];
  // The first place the code appears in the list is taken.
  auto found = std::find(codes.begin(), codes.end(), code);
  return found == codes.end() ? -1 : static_cast<std::int32_t>(found - codes.begin());
}

namespace {

// Where the kind's values start in a period.
std::int64_t block_offset(const SwmmLayout& layout, SwmmKind kind) {
  // Past the 8-byte date and every earlier kind's values: for links with 2 subcatchments of 4
  // variables and 3 nodes of 6, 8 + 32 + 72 = 112.
  std::int64_t offset = 8;
  for (int k = 0; k < static_cast<int>(kind); ++k) {
    offset += 4 * static_cast<std::int64_t>(layout.variables[k].size()) * layout.count[k];
  }
  return offset;
}

// The bytes from the first value picked to the end of the last one.
std::int64_t span_bytes(const SwmmPick& pick) {
  // From the first picked value to the end of the last: 3 values 24 bytes apart span 2 × 24 + 4 =
  // 52 bytes.
  return pick.count > 0 ? (pick.count - 1) * pick.stride + 4 : 0;
}

}  // namespace

SwmmPick swmm_pick(const SwmmLayout& layout, SwmmKind kind, std::int32_t index) {
  const auto k = static_cast<int>(kind);
  // The first object's variable at `index`, then one object's whole list further on for each next
  // object: with 6 node variables and index 4, offset is the block plus 16 and stride 24.
  return {block_offset(layout, kind) + 4 * static_cast<std::int64_t>(index),
          4 * static_cast<std::int64_t>(layout.variables[k].size()), layout.count[k]};
}

SwmmPick swmm_system_pick(const SwmmLayout& layout) {
  // The system's variables lie side by side, so the stride is one value.
  return {block_offset(layout, SwmmKind::system), 4,
          static_cast<std::int32_t>(layout.variables[3].size())};
}

std::int64_t swmm_period_gap(const SwmmLayout& layout, const SwmmPick& pick) {
  return layout.period_bytes - 8 - span_bytes(pick);
}

bool read_swmm_period(SwmmBytes& in, const SwmmLayout& layout, std::int64_t period,
                      const SwmmPick& pick, double& date, float* values,
                      std::vector<unsigned char>& scratch) {
  // The period's position comes from the layout's sizes, not from the closing record.
  const std::int64_t start = layout.results_position + period * layout.period_bytes;
  unsigned char b[8];
  if (!in.read_at(start, b, 8)) {
    return false;
  }
  date = std::bit_cast<double>(static_cast<std::uint64_t>(le32(b)) |
                               static_cast<std::uint64_t>(le32(b + 4)) << 32);
  // With nothing picked only the date is read.
  if (pick.count == 0) {
    return true;
  }
  // One read covers the whole span, and every stride-th 4 bytes of it is taken; `values` must have
  // room for pick.count floats.
  scratch.resize(static_cast<std::size_t>(span_bytes(pick)));
  if (!in.read_at(start + pick.offset, scratch.data(), scratch.size())) {
    return false;
  }
  const unsigned char* p = scratch.data();
  const auto stride = static_cast<std::size_t>(pick.stride);
  for (std::int32_t i = 0; i < pick.count; ++i, p += stride) {
    values[i] = std::bit_cast<float>(le32(p));
  }
  return true;
}

bool read_swmm_period(SwmmBytes& in, const SwmmLayout& layout, std::int64_t period, SwmmKind kind,
                      std::int32_t index, double& date, float* values,
                      std::vector<unsigned char>& scratch) {
  return read_swmm_period(in, layout, period, swmm_pick(layout, kind, index), date, values,
                          scratch);
}

std::string_view swmm_flow_units(std::int32_t code) {
  constexpr std::string_view k_units[] = {"CFS", "GPM", "MGD", "CMS", "LPS", "MLD"};
  return code >= 0 && code < 6 ? k_units[code] : std::string_view{};
}

float swmm_minutes(double date, double first_date) {
  // Relative to midnight of the first date's day and rounded to the millisecond: with first_date
  // 45000.25 (06:00), a date at 06:15 gives 22500 seconds and 375 minutes.
  const double seconds = (date - std::floor(first_date)) * 86400.0;
  return narrow(std::round(seconds * 1000.0) / 60000.0);
}

}  // namespace flowpack
