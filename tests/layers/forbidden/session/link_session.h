#pragma once
// A layer check fixture: the link session reaching up into the screen's words and effects.
#include "window/window_effect.h"
#include "i18n/text_lookup.h"
#include "client/unit_client.h"
