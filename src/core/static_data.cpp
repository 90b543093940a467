// The program-wide objects that exist before the entry function runs and live until the program exits.
// Defined together in this one file, so they are constructed in the order written here and destroyed in
// the reverse order; the objects of later subsystems are added below when those subsystems exist.
#include "core/locale.h"

namespace orv
{

// The engine texts, still valid while the application object is being destroyed.
cLocale g_Locale;

} // namespace orv
