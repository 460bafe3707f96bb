#pragma once

namespace flowpack {

// Thrown where a worker thread would need what only the main thread may do:
// read an answer from the console. The main thread then converts that file
// itself.
struct NeedsMainThread {};

}  // namespace flowpack
