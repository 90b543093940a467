-- Help page 7 of 10, drawn over the help panel; it takes no input, so the help window's buttons
-- stay reachable.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts

local lines = {
	"Some bricks cannot be broken at all:",
	"the level ends without them.",
	"Portals send the ball elsewhere on the field.",
	"Shooting bricks fire back at the bat.",
	"Hidden bricks appear when the ball first touches them.",
}

function FillWindow(wnd)
	wnd:SetActive(false)
	P.title(wnd, "Special bricks", 470)
	for i, line in ipairs(lines) do
		P.label(wnd, "line" .. i, line, 110, 400 - i * 36, 580)
	end
end
