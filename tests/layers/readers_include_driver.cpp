// Built with the readers' include path by the layers test, which expects it
// to fail: a reader cannot reach the driver above it.
#include "driver/input_loop.h"
