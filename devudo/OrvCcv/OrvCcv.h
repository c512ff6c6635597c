#pragma once
// The entries of the CCV terminal package.
#include "OrvCcv/ElecBetUnit.h"
#include "Zelto/translation/VertaalForm.h"

// Hands the texts of the status window to the translation tool; always true.
bool ExtractStringEntry_orvccv(t_TaalExtractFunc callback);
