-- Help page 10 of 10, drawn over the help panel; it takes no input, so the help window's buttons
-- stay reachable.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts

local lines = {
	"In scrolling levels the field moves toward you.",
	"Bricks that reach the bottom line cost a life.",
	"Break them before they get there,",
	"and collect the bonuses on the way.",
	"Good luck, and have fun!",
}

function FillWindow(wnd)
	wnd:SetActive(false)
	P.title(wnd, "Scrolling levels", 470)
	for i, line in ipairs(lines) do
		P.label(wnd, "line" .. i, line, 110, 400 - i * 36, 580)
	end
end
