#pragma once
// Everything the touch toolkit offers the till's screens.
#include "OrvUtil/Dlgcustommessageunit.h"
#include "OrvUtil/Dlggeluidenunit.h"
#include "OrvUtil/Dlggeluidsinstellingenunit.h"
#include "OrvUtil/GridScrollKnoppen.h"
#include "OrvUtil/KnopTekenen.h"
#include "OrvUtil/NumKeys.h"
