-- Help page 1 of 10, drawn over the help panel; it takes no input, so the help window's buttons
-- stay reachable.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts

local lines = {
	"Move the mouse to steer the bat left and right.",
	"Click the left button to launch the ball",
	"and to fire the bat's gun, laser or cannon.",
	"Escape opens the menu and pauses the game.",
	"Clear every breakable brick to finish a level.",
}

function FillWindow(wnd)
	wnd:SetActive(false)
	P.title(wnd, "Controls", 470)
	for i, line in ipairs(lines) do
		P.label(wnd, "line" .. i, line, 110, 400 - i * 36, 580)
	end
end
