// A layer check fixture: the command line reaching into the Qt window.
#include "ui/main_window.h"
#include "client/unit_client.h"
