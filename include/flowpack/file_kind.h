#pragma once
// The kinds of input and the SWMM 5 objects read, shared by the library's
// callers, the program's switches and the readers: one name for each.

namespace flowpack {

// The input kinds; detect (the library's default) takes the kind from the
// file's own markers or header: WBNM, XP and SWMM 5 files say theirs.
enum class FileKind { detect, wbnm, rafts, rorb, urbs, kolva, rows, xp, swmm };

// Which objects of a SWMM 5 results file give series: nodes (the default),
// links (-links), subcatchments (-runoff) or the system (-system).
enum class SwmmObjectKind { nodes, links, subcatchments, system };

}  // namespace flowpack
