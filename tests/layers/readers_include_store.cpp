// Built with the readers' include path by the layers test, which expects it
// to build: the store is below the readers.
#include "store/hydrograph_store.h"
