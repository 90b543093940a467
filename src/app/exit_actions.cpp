#include "app/exit_actions.h"

#include "app/internet_shortcut.h"
#include "core/log.h"

void RunExitActions()
{
    // The log is closed by now: these lines go to standard error.
    OpenShortcut("play.url", "Exit");
    orv::LogText("Exit", "Not starting fscommand/veroz.exe: no program is run on exit on this platform\n");
}
