-- The escape menu over the paused level: resume, options, end of the level and exit.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts
local button = P.menu_button

function FillWindow(wnd)
	wnd:SetActive(true)

	P.panel(wnd, 260, 140, 280, 320)
	P.sized_label(wnd, "title", "Paused", 280, 400, 240, 36, 16, 22)

	button(wnd, "btResume", "Resume", 300, 340, 200, 40)
	button(wnd, "btOptions", "Options", 300, 290, 200, 40)
	button(wnd, "btEnd", "End level", 300, 240, 200, 40)
	button(wnd, "btExit", "Exit game", 300, 170, 200, 40)
end
