#pragma once
// Writes small XP interface files for the tests, in any of the five
// layouts: 1 and 2 plain streams (8- and 4-byte reals), 3 and 4 records
// framed by their lengths, 5 a stream with a 4-byte marker field (zero,
// which no record layout accepts as a length) before each record, two
// between records. Written independently of the reader, from the layout
// as documented in readers/binary/xp_layout.h and xp_steps.h.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../../run_flowpack.h"

namespace flowpack_test {

class XpBuilder {
 public:
  explicit XpBuilder(int layout) : layout_(layout) {}

  bool doubles() const { return layout_ == 1 || layout_ == 3; }

  // A record; layout 5 puts `markers` marker fields before it.
  XpBuilder& begin(int markers = 2) {
    if (layout_ == 5) {
      for (int m = 0; m < markers; ++m) {
        i4_to(bytes_, 0);
      }
    }
    record_.clear();
    return *this;
  }
  XpBuilder& end() {
    if (layout_ == 3 || layout_ == 4) {
      i4_to(bytes_, static_cast<std::int32_t>(record_.size()));
      bytes_ += record_;
      i4_to(bytes_, static_cast<std::int32_t>(record_.size()));
    } else {
      bytes_ += record_;
    }
    record_.clear();
    return *this;
  }

  XpBuilder& i4(std::int32_t v) {
    i4_to(record_, v);
    return *this;
  }
  XpBuilder& r8(double v) {
    std::uint64_t u = 0;
    std::memcpy(&u, &v, 8);
    for (int k = 0; k < 8; ++k) {
      record_.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
    }
    return *this;
  }
  XpBuilder& r4(float v) {
    std::uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    i4_to(record_, static_cast<std::int32_t>(u));
    return *this;
  }
  // A REAL of the layout: 8 bytes in layouts 1 and 3, else 4.
  XpBuilder& r(double v) { return doubles() ? r8(v) : r4(static_cast<float>(v)); }
  XpBuilder& text(const std::string& s, std::size_t width) {
    std::string field = s.substr(0, width);
    field.resize(width, ' ');
    record_ += field;
    return *this;
  }

  const std::string& bytes() const { return bytes_; }

 private:
  static void i4_to(std::string& out, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) {
      out.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
    }
  }

  int layout_;
  std::string bytes_;
  std::string record_;
};

struct XpStepContent {
  std::int32_t julianday;
  double seconds;
  std::vector<double> flows;  // one per node
};

struct XpFileContent {
  int layout = 1;
  std::string source = "Runoff Layer";
  double layoutvalue = -1.0;  // > 0: whole-step records
  std::int32_t startdate = 1993001;
  double starttime = 0.0;
  std::vector<std::string> nodes;
  std::vector<std::string> pollutants;
  std::vector<XpStepContent> steps;
};

// Pollutant value j of a node's flow: something that is never a flow.
inline double pollutant_value(double flow, std::size_t j) {
  return 1000.0 + flow + static_cast<double>(j);
}

inline void xp_header(XpBuilder& b, const XpFileContent& f) {
  b.begin(1).text("Title one", 80).end();
  b.begin().text("Title two", 80).end();
  b.begin().i4(f.startdate).r(f.starttime).end();
  b.begin().text("", 80).end();
  b.begin().text("", 80).end();
  b.begin()
      .text(f.source, 20)
      .i4(static_cast<std::int32_t>(f.nodes.size()))
      .i4(static_cast<std::int32_t>(f.pollutants.size()))
      .r(f.layoutvalue)
      .end();
}

inline bool xp_whole_step(const XpFileContent& f) {
  return f.layoutvalue > 0 || f.source == "rafts";
}

inline void xp_names(XpBuilder& b, const XpFileContent& f) {
  if (xp_whole_step(f)) {
    b.begin(3);
    for (const auto& name : f.nodes) {
      b.text(name, b.doubles() ? 16 : 10);
    }
    b.end();
  } else {
    for (const auto& name : f.nodes) {
      b.begin().text(name, 16).end();
    }
  }
  if (!f.pollutants.empty()) {
    b.begin();
    for (const auto& p : f.pollutants) {
      b.text(p, 16);
    }
    b.end().begin();
    for (std::size_t j = 0; j < f.pollutants.size(); ++j) {
      b.text("mg/l", 16);
    }
    b.end().begin();
    for (std::size_t j = 0; j < f.pollutants.size(); ++j) {
      b.i4(0);
    }
    b.end();
  }
  b.begin().r(1.0).end();
}

// One step in the file's form. Whole-step records of the record layouts
// carry the pollutant values after the flows, which the reader passes over.
inline void xp_step(XpBuilder& b, const XpFileContent& f, const XpStepContent& s, bool whole_step) {
  if (whole_step) {
    b.begin().i4(s.julianday).r(s.seconds);
    if (b.doubles() || f.layout != 5) {
      b.r8(300.0);
    } else {
      b.r4(300.0f);
    }
    for (double q : s.flows) {
      b.r(q);
    }
    if (f.layout == 3 || f.layout == 4) {
      for (double q : s.flows) {
        for (std::size_t j = 0; j < f.pollutants.size(); ++j) {
          b.r(pollutant_value(q, j));
        }
      }
    }
    b.end();
    return;
  }
  b.begin().i4(s.julianday).r(s.seconds).r(300.0).end();
  for (double q : s.flows) {
    b.begin().r(q).end();
    for (std::size_t j = 0; j < f.pollutants.size(); ++j) {
      b.begin().r(pollutant_value(q, j)).end();
    }
  }
}

inline std::string xp_file(const XpFileContent& f) {
  XpBuilder b(f.layout);
  xp_header(b, f);
  xp_names(b, f);
  for (const auto& s : f.steps) {
    xp_step(b, f, s, xp_whole_step(f));
  }
  return b.bytes();
}

// The file written into the folder, returning its path.
inline std::string write_xp(const std::filesystem::path& folder, const std::string& name,
                            const std::string& bytes) {
  write_file(folder / name, bytes);
  return (folder / name).string();
}

}  // namespace flowpack_test
