// Stand-ins for the managers whose issues are still to come (see core/engine_managers.h). Each
// creation says that the manager does not exist, so the log shows what the program runs without;
// the callers cope with a missing manager.
#include "core/engine_managers.h"

#include "core/input.h"
#include "core/log.h"

namespace orv
{

namespace
{
bool Missing(const char* sender)
{
    LogWarn(sender, "Manager does not exist\n");
    return false;
}
} // namespace

bool HasConsole()
{
    return false;
}
void DrawConsole(int, int, int, float) {}
bool ConsoleKeyDown(int)
{
    return false;
}
bool ConsoleChar(int)
{
    return false;
}

void TakeScreenShot()
{
    LogWarn("COM", "Screenshots are not available\n");
}

cInput* g_pInput = nullptr;
bool CreateInput()
{
    return Missing("CreateInput");
}
bool DestroyInput()
{
    return g_pInput == nullptr;
}

} // namespace orv
