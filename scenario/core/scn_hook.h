// TScnHook: a slot through which the scenario player reaches its host. An empty slot is
// skipped, and a slot with a result then answers the default its caller gives.
#pragma once

#include "platform/slot.h"

template <class Signature>
using TScnHook = TSlot<Signature>;
