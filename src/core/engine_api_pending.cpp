// Binders of subsystems that are not built yet. The issue that builds one defines it in its own
// binding file and deletes its line here (a duplicate definition fails the link, so none is missed).
#include "core/engine_api.h"

namespace orv
{

} // namespace orv
