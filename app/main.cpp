#include "app/QuorvelApp.h"

wxIMPLEMENT_APP(QuorvelApp);
