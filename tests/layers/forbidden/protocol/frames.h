#pragma once
// A layer check fixture: the protocol reaching up into the window.
#include "window/control_id.h"
