-- Help page 10 of 10, drawn over the help panel; it takes no input, so the help window's buttons
-- stay reachable.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts

local lines = {
	"In scrolling levels bricks come down from above.",
	"The bat has a gun from the start: shoot them.",
	"When a brick reaches the bottom line, the stage fails,",
	"but it costs you no life.",
	"Hold out until the time runs out to complete it.",
}

-- Pictures of what the page describes, under its lines.
local pictures = {"bonus_gun"}

function FillWindow(wnd)
	wnd:SetActive(false)
	P.title(wnd, "Scrolling levels", 470)
	for i, line in ipairs(lines) do
		P.label(wnd, "line" .. i, line, 110, 400 - i * 36, 580)
	end
	P.pictures(wnd, pictures, 140, 56)
end
