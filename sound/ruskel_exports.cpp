// The RK_ entry points of libruskel.so: thin forwarders to the engine.
#include "sound/ruskel.h"
