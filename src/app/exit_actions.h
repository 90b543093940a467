#pragma once
// What the program does on its way out, after the window, the video system and the engine object
// are gone: the page of "play.url" is opened in the browser; the program "veroz.exe" (working folder
// "fscommand") is a Windows program and is never started here, which is logged.

void RunExitActions();
