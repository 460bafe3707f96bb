#pragma once
// -swmm input: one series per node (total inflow), link (-links: flow) or
// subcatchment (-runoff: runoff) of a SWMM 5 results file (swmm5_out.h),
// or of the variable -var names (swmm5_variables.h), named by the object's
// ID; with -system one series per system variable, or the one named. Times
// are the start date and whole report steps, in minutes from midnight of
// the first period's day; each series' peak (its maximum) is recorded for
// the current input argument. Values are written as stored, in the run's
// units. Like the XP reader, it opens, reads and closes its file itself.

#include "readers/reader.h"

namespace flowpack {

// The reader of the -swmm input kind: the file is run.path, what it gives
// is run.options.swmm_objects and swmm_variable. Ends the run with an ERROR
// naming the file when it is not a results file, its run failed, it is
// damaged, it holds nothing to convert, or it does not record the variable
// asked for (the ERROR lists those it records). A run that did not finish has its complete periods
// converted; a WARNING says how many and sets the store's input_warning.
void read_swmm(ReaderRun& run);

// What the outputs' names carry and the summary's column of peaks is
// headed, for the objects and variable the run's switches select
// (swmm_output_tag and swmm_summary_header).
std::string swmm_run_output_tag(const ReaderOptions& options);
std::string swmm_run_peak_heading(const ReaderOptions& options);

}  // namespace flowpack
