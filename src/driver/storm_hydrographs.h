#pragma once
// The hydrographs a run keeps of each storm it writes, thinned to the
// charts' pixel columns as the storm is written: for the page of the file
// (-page) and for the group and study pages of -crit, which draw every
// storm of a study without holding its series.

#include <string>
#include <vector>

#include "store/hydrograph_store.h"
#include "store/run_options.h"
#include "writers/page_writer.h"

namespace flowpack {

// Whether the run keeps the storms' hydrographs at all.
bool keeps_hydrographs(const RunOptions& options);

// Keeps the storm just written (named `storm`, empty for a file of one
// storm), before its values are let go.
void keep_storm_hydrographs(const HydrographStore& store, const RunOptions& options,
                            std::string storm, std::vector<PageStorm>& kept);

// The storms kept, as the -crit pages take them: totals only, each storm's
// lines in the order of their keys.
std::vector<PageStorm> hydrographs_for_critical(std::vector<PageStorm> kept);

// The page of a file whose outputs are named from `matched` (its name with
// any output tag): "Q100_Meta.out" gives "Q100_Meta.out.html".
std::string page_output_name(const std::string& matched);

// Writes the file's page of the storms kept.
void write_file_page(const std::string& name, const std::string& input_name,
                     const HydrographStore& store, const std::vector<PageStorm>& storms);

}  // namespace flowpack
